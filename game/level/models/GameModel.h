#pragma once
// The model of the level in play: the state the board, the level screen and the popups around
// a level share; the faces of a level and their difficulty step; the face materials from the
// enciphered tile bundle; the unlock progress of the faces; map-to-world positions; booster
// gates. It is also the game's one door to the ad layer (the rules first: ad removal, the
// interstitial show rules, readiness), and it offers the alert, the network check and the
// toast prompt.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/core/EnumRegistry.h"
#include "game/core/Singleton.h"
#include "game/data/language/LanguageType.h"
#include "game/frame/time/DateTime.h"
#include "game/level/board/FaceDeal.h"

class TableTemplateLevelIntegral;

enum class GameStatus : std::int32_t { Default = 0, Start = 1, Failed = 2, Finish = 3 };
GAME_ENUM(GameStatus, Default, Start, Failed, Finish)

enum class AdErrorCode : std::int32_t { ShowAd = 0, NoReady = 1, NoPassLevelUnlock = 2, BuyRemoveAD = 3 };
GAME_ENUM(AdErrorCode, ShowAd, NoReady, NoPassLevelUnlock, BuyRemoveAD)

class GameModel : public Singleton<GameModel> {
public:
    using Action = std::function<void()>;

    // --- level state ---
    TableTemplateLevelIntegral* CurrentLevelData = nullptr;
    GameStatus Status = GameStatus::Default;
    int MahjongPairCount = 0;
    int PickedCount = 0;
    int LeftSeconds = 0;
    int StarCount = 0;
    int StarMultiple = 0;
    bool IsPaused = false;
    int CurrentMapId = 0;
    int CurrentDifficulty = 1;
    int IsRestart = 0;
    bool IsDesktop = false;  // boards are never saved

    // --- board geometry ---
    engine::Vector3 NormalScale{13, 10, 13};
    float ScaleValue = 1;
    float BaseTileWidth = 0;
    engine::Ref<engine::Camera> Camera3D;
    float MinZ = 0, MaxZ = 0, MiddleZ = 0;
    engine::Vector3 MinZPos;
    bool Game3DHaveInited = false;
    engine::Ref<engine::Transform> CoinTransform;
    engine::Vector3 CoinEffectPos;

    // --- faces and materials ---
    bool MaterialLoaded = false;
    int MahjongCount = 0;
    std::vector<int> UnlockCardLevels;
    int UnlockCardLastLevel = 0;
    int UnlockCardNextLevel = 0;
    float UnlockProgressOld = 0;
    float UnlockProgress = 0;
    int UnlockCardCount = 0;

    static constexpr const char* BundleAssetPrefix = "ModelAssets/object/assets_resources_models_object_";
    static constexpr const char* FaceShader = "Unlit/Transparent";

    // The face list of the level, chosen by the level row's type; the faces drawn are forgotten.
    void SetCurrentLevelMjs();
    void ClearCurrentTemplates();
    // The face of the next triple: the level's faces dealt at the difficulty step, in turn.
    int GetNextIndex();
    // The number of distinct faces the level deals at the current difficulty step.
    int CurrentFaceCount() const;
    const board::FaceDealer& Dealer() const { return _dealer; }
    // After a loss by a full tray and a restart from the pause popup.
    void ResetDifficulty();
    void InitMaterials();
    // The bundle of that name, loaded once and kept; null (logged) when it cannot be read.
    std::shared_ptr<engine::AssetBundle> GetBundle(const std::string& name);
    // The grey flag has no effect.
    std::shared_ptr<engine::Material> GetModelMaterial(int faceId, bool grey) const;
    void ResetUnlockCard();
    std::array<int, 4> GetUnlockIDs() const;
    engine::Vector3 GetBlockPos(float x, float y, float z) const;

    bool IsUnlockItemHint() const { return PlayerLevel() > 4; }
    bool IsUnlockItemUndo() const { return PlayerLevel() > 7; }
    bool IsUnlockItemFrozen() const { return PlayerLevel() > 9; }
    bool IsUnlockItemShuffle() const { return PlayerLevel() > 12; }

    // --- ads, alerts and prompts ---
    std::string AdSource;
    bool IsWatchingAd = false;
    bool IsBuying = false;
    bool IsGpPlay = false;
    bool IsClickingAd() const { return isClickingAd; }
    void SetIsClickingAd(bool value);
    DateTime pauseStartTime;  // UTC
    bool isStandardPause = false;
    bool isStartAd = false;
    bool isFirstOpen = true;
    std::string DeviceID;
    bool IsLoadLangAdFinish = false;
    bool IsLoadRemoteConfigFinish = false;

    // The version text that marks a debug build; shared with the developer panel.
    static inline std::string DebugVersion = "6.2.8";
    static constexpr float ReturnCheckDelay = 0.15f;
    static constexpr int ReturnAdIntervalSeconds = 15;

    // The ad layer counts as started; the return-interstitial interval starts now.
    void InitAd();
    // Every pause notification: true going to the background, false coming back.
    void TryShowAd(bool pause);
    void OnAppPause(bool pause) { TryShowAd(pause); }
    void ShowInterstitalAD(const std::string& source, Action success = nullptr);
    void PlayRewardVideo(Action success, Action failure, const std::string& source);
    bool IsVideoReady() const;
    void ShowNative(const std::string& source);
    void HideNative();
    void HideBanner();
    std::string GetSign() const;
    static std::string GetNetworkName();
    void ShowAlert(const std::string& title, const std::string& content, const std::string& confirmLabel,
                   Action confirm, Action cancel, bool closeOnConfirm);
    bool CheckNetAvailable(const std::string& prefix);
    void ShowPopupTip(const std::string& text);
    void ShowPopupTip(LanguageId languageId);
    void InitGameReport();
    bool IsIOSVersion() const { return false; }
    bool IsDebugUser() const;

private:
    friend class Singleton<GameModel>;
    GameModel();

    static int PlayerLevel();

    bool isClickingAd = false;

    std::shared_ptr<engine::AssetBundle> bundle;
    std::map<int, std::shared_ptr<engine::Material>> mats;
    std::array<std::optional<std::vector<int>>, 12> HardLevelList;
    board::FaceDealer _dealer;
};
