/*
 * Holds the state of the level in play and connects it to faces, materials, ads and prompts.
 * InitMaterials must run before ResetUnlockCard can give useful progress, because it collects the
 * unlock levels that method scans. Faces are chosen once per level and then drawn one triple at a
 * time through the dealer. The ad methods share a few flags: the calls that start an ad or leave
 * the app set them, and the return check in TryShowAd reads them to decide whether coming back may
 * show an interstitial.
 */
#include "game/level/models/GameModel.h"

#include <chrono>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "game/core/CompositeFormat.h"
#include "game/core/MathUtils.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/log/LogManager.h"
#include "game/level/leveldata/GameDataManager.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/userreport/HalvexUtils.h"
#include "game/services/report/GameReportManager.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/ads/GameADManager.h"
#include "game/services/ads/GameFeaturesManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "toolkit/Loom.h"

using com::quenn::game::GameADManager;

GameModel::GameModel() = default;

int GameModel::PlayerLevel() { return PlayerModel::Instance()->Level(); }

// --- faces ---

void GameModel::SetCurrentLevelMjs() {
    // Without a level row there is no type to choose by, so the dealer stays as it is.
    if (!CurrentLevelData) return;
    const std::vector<board::FaceRow> faces = board::FaceRowsOf(TableTemplateMahjong::MahjongTemplates);
    if (auto list = board::ChooseLevelFaces(CurrentLevelData->Type, PlayerLevel(), faces, UnlockCardCount, HardLevelList))
        _dealer.SetLevelFaces(std::move(*list));
    else if (_dealer.HasLevelFaces())
        _dealer.SetLevelFaces(_dealer.LevelFaces());  // the list stays; the draws start afresh
}

void GameModel::ClearCurrentTemplates() { _dealer.ClearTemplates(); }

int GameModel::CurrentFaceCount() const {
    const LevelObject* row = GameDataManager::Instance()->CurrentLevelData();
    // A missing catalogue row counts as difficulty 0.
    return board::FaceCountForStep(row ? row->Difficulty : 0, CurrentDifficulty);
}

int GameModel::GetNextIndex() {
    // The face list is chosen on the first draw if nobody called SetCurrentLevelMjs before.
    if (!_dealer.HasLevelFaces()) SetCurrentLevelMjs();
    return _dealer.NextFace(CurrentLevelData ? CurrentLevelData->Type : 0, CurrentFaceCount());
}

// --- materials and unlocks ---

std::shared_ptr<engine::AssetBundle> GameModel::GetBundle(const std::string& name) {
    // Only a successful load is kept, so after a failure the next call reads the asset again.
    if (bundle) return bundle;
    const std::string path = BundleAssetPrefix + name;
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) {
        LogManager::LogError("GetBundle: no tile bundle at ", path);
        return nullptr;
    }
    auto bytes = ThirdInnerSdk::Base::HalvexUtils::findAnotherByte(asset->GetBytes());
    if (!bytes) {
        LogManager::LogError("GetBundle: the tile bundle ", path, " does not decipher");
        return nullptr;
    }
    bundle = engine::AssetBundle::LoadFromMemory(std::move(*bytes), path);
    if (!bundle) LogManager::LogError("GetBundle: the tile bundle ", path, " is no bundle");
    return bundle;
}

void GameModel::InitMaterials() {
    // A null bundle does not stop the setup: the faces then get materials without textures.
    auto faces = GetBundle("tex");
    mats.clear();
    MahjongCount = static_cast<int>(TableTemplateMahjong::MahjongTemplates.size());
    UnlockCardLevels.clear();
    auto shader = engine::Shader::Find(FaceShader);
    int previousUnlock = 0;
    for (const TableTemplateMahjong* face : TableTemplateMahjong::MahjongTemplates) {
        if (mats.count(face->TemplateId())) {
            LogManager::LogError("InitMaterials: face id ", face->TemplateId(), " repeats; the first stays");
        } else {
            auto material = std::make_shared<engine::Material>(face->MahjongImage, shader);
            auto texture = faces ? faces->LoadAsset<engine::Texture2D>(face->MahjongImage) : nullptr;
            // A face without its texture still gets a plain material, so the board can be built.
            if (texture)
                material->SetTexture("_MainTex", texture);
            else
                LogManager::LogError("InitMaterials: no texture ", face->MahjongImage, " for face ", face->TemplateId());
            mats[face->TemplateId()] = material;
        }
        // Records a level only where it differs from the row before: unlock levels 0, 0, 5, 5, 9
        // give {5, 9}. The table therefore has to list faces by rising unlock level, or the scan
        // in ResetUnlockCard stops at the wrong entry.
        if (face->UnlockLevel != previousUnlock) UnlockCardLevels.push_back(face->UnlockLevel);
        previousUnlock = face->UnlockLevel;
    }
    // Runs after the loop because it reads the finished UnlockCardLevels.
    ResetUnlockCard();
    MaterialLoaded = true;
}

std::shared_ptr<engine::Material> GameModel::GetModelMaterial(int faceId, bool /*grey*/) const {
    auto it = mats.find(faceId);
    // An unknown face id gives null, so the caller has to check.
    return it == mats.end() ? nullptr : it->second;
}

// Finds the unlock levels around the player's level. With {5, 9} and level 7, last is 5 and next
// is 9, so progress is 2/4 = 0.5 and the old value, one level earlier, is 0.25. At level 5 itself
// the scan stops at 5, so progress is 1.
void GameModel::ResetUnlockCard() {
    const int level = PlayerLevel();
    std::size_t i = 0;
    while (i < UnlockCardLevels.size() && UnlockCardLevels[i] < level) ++i;
    if (i == UnlockCardLevels.size()) {
        UnlockCardLastLevel = UnlockCardLevels.empty() ? 0 : UnlockCardLevels.back();
        // Past the last unlock there is no real target, so one 50 levels ahead keeps the progress
        // defined.
        UnlockCardNextLevel = MathUtils::SafeAddInt(level, 50);
    } else {
        UnlockCardNextLevel = UnlockCardLevels[i];
        UnlockCardLastLevel = i == 0 ? 0 : UnlockCardLevels[i - 1];
    }
    const int last = UnlockCardLastLevel, next = UnlockCardNextLevel;
    // Guards the divisions below against a zero span.
    if (last == next) {
        UnlockProgress = UnlockProgressOld = 0;
    } else {
        UnlockProgress = static_cast<float>(level - last) / static_cast<float>(next - last);
        UnlockProgressOld = static_cast<float>(level - last - 1) / static_cast<float>(next - last);
    }
    UnlockCardCount =
        board::UnlockCardCount(board::FaceRowsOf(TableTemplateMahjong::MahjongTemplates), level, UnlockCardCount);
    LogManager::LogWarning("ResetUnlockCard: UnlockCardLastLevel = ", last, ", UnlockCardNextLevel = ", next,
                           ", UnlockCardCount = ", UnlockCardCount);
}

// --- level state ---

void GameModel::ResetDifficulty() {
    const int removed = CurrentLevelData ? CurrentLevelData->PairCount - MahjongPairCount : 0;
    // Step 1 rises to 2 unconditionally. From 2 on, at least two triples must be gone: with
    // PairCount 30, 29 left keeps the step and 28 left raises it.
    if (CurrentDifficulty < 2 || removed > 1) ++CurrentDifficulty;
}

std::array<int, 4> GameModel::GetUnlockIDs() const {
    // Starts as zeros, so unused places read 0. Faces beyond the fourth at this level are left
    // out.
    std::array<int, 4> ids{};
    const int level = PlayerLevel();
    std::size_t n = 0;
    for (const TableTemplateMahjong* face : TableTemplateMahjong::MahjongTemplates) {
        if (n == ids.size()) break;
        if (face->UnlockLevel == level) ids[n++] = face->TemplateId();
    }
    return ids;
}

engine::Vector3 GameModel::GetBlockPos(float x, float y, float z) const {
    const float s = ScaleValue;
    // Map units are hundredths of a tile step. At scale 1 a layout's bottom layer, y = 100, sits
    // at 0.27, and each index above adds another 0.27.
    return {x * 0.51f / 100.0f * s, y * 0.27f / 100.0f * s, z * 0.51f / 100.0f * s};
}

// --- ads ---

void GameModel::SetIsClickingAd(bool value) {
    LogManager::LogFormat("TryShowAd IsClickingAd:{0}", value);
    // Holds back the interstitial of the next return; the delayed check in TryShowAd clears it.
    isClickingAd = value;
}

void GameModel::InitAd() {
    pauseStartTime = DateTime::UtcNow();
    isStartAd = true;
}

void GameModel::TryShowAd(bool pause) {
    // Pause notifications before InitAd have no effect.
    if (!isStartAd) return;
    engine::Log::Info(CompositeFormat::Format("TryShowAd {0}  IsWatchingAd:{1}  IsBuying: {2}  IsGpPlay:{3}  IsClickingAd:{4}",
                                              pause, IsWatchingAd, IsBuying, IsGpPlay, isClickingAd));
    if (pause) {
        // Leaving for a purchase, an ad or while IsGpPlay is set is no standard pause, so the
        // matching return shows no interstitial.
        isStandardPause = !(IsBuying || IsWatchingAd) && !IsGpPlay;
        return;
    }
    // The decision waits ReturnCheckDelay after the return and reads the flags when it runs, so
    // changes made in between still count. The lambda holds a plain this, so the model must still
    // exist then.
    Halvex::Loom::QueueOnMainThread(
        [this, pause] {
            engine::Log::Info(CompositeFormat::Format(
                "TryShowAd Loom Wait 0.1f, {0}  IsWatchingAd:{1}  IsBuying: {2}  IsGpPlay:{3}  IsClickingAd:{4}", pause,
                IsWatchingAd, IsBuying, IsGpPlay, isClickingAd));
            if (isStandardPause && !isClickingAd) {
                engine::Log::Info(CompositeFormat::Format("TryShowAd call ! isStandardPause:{0}  IsClickingAd:{1}",
                                                          isStandardPause, isClickingAd));
                const double seconds =
                    static_cast<double>((DateTime::UtcNow() - pauseStartTime).Ticks()) / TimeSpan::TicksPerSecond;
                // Time counts from InitAd or the last return attempt, not from the moment of
                // leaving: coming back 10 s after InitAd shows nothing, after 20 s it tries.
                if (seconds >= ReturnAdIntervalSeconds) {
                    ShowInterstitalAD("returnGame");
                    // The interval restarts even when ShowInterstitalAD finds a reason not to
                    // show.
                    pauseStartTime = DateTime::UtcNow();
                    engine::Log::Info("TryShowAd call ! ShowInterstitalAD");
                } else {
                    engine::Log::Info(CompositeFormat::Format("TryShowAd call ! TotalSeconds:{0}", seconds));
                }
            }
            // Both flags excuse a single return, so they are cleared whether or not an ad was
            // tried.
            IsGpPlay = false;
            isClickingAd = false;
        },
        ReturnCheckDelay);
}

// Tests readiness first, then ad removal, then the show rules; the first that fails sets the
// logged code. Without an ad, success runs before this method returns; with one, it runs from the
// ad layer's callback.
void GameModel::ShowInterstitalAD(const std::string& source, Action success) {
    AdSource = source;
    GameADManager* ads = GameADManager::Instance();
    AdErrorCode code;
    if (!ads->readyInterstitialAd()) {
        code = AdErrorCode::NoReady;
    } else if (ShopManager::Instance()->IsBuyRemoveAD()) {
        code = AdErrorCode::BuyRemoveAD;
    } else if (com::velmora::ChannelSDK::GameFeaturesManager::Instance()->CanShowInterstitialAd()) {
        LogManager::LogWarning("[AD] ShowInterstitalAD start show ");
        IsWatchingAd = true;
        ads->showInterstitialAdNow(
            [this, success] {
                // success runs while IsWatchingAd is still true, so code inside it sees the ad as
                // ongoing.
                if (success) success();
                IsWatchingAd = false;
                LogManager::LogWarning("[AD] ShowInterstitalAD show succeed");
            },
            source);
        return;
    } else {
        code = AdErrorCode::NoPassLevelUnlock;
    }
    LogManager::LogWarningFormat("[AD] ShowInterstitalAD show failed  errCode:{0}", code);
    // The caller goes on without an ad.
    if (success) success();
}

void GameModel::PlayRewardVideo(Action success, Action failure, const std::string& source) {
    AdSource = source;
    GameADManager* ads = GameADManager::Instance();
    // Ad removal is not consulted here, unlike for interstitials and native ads, so reward videos
    // stay available to buyers.
    if (ads->isVideoReady()) {
        IsWatchingAd = true;
        ads->showVideo(
            source,
            [this, success] {
                if (success) success();
                IsWatchingAd = false;
            },
            [failure] {
                if (failure) failure();
            });
        return;
    }
    ShowPopupTip(LanguageId::VideoNotReady);
    // When no video is ready, failure runs at once, before this method returns.
    if (failure) failure();
}

bool GameModel::IsVideoReady() const { return GameADManager::Instance()->isVideoReady(); }

void GameModel::ShowNative(const std::string& source) {
    if (ShopManager::Instance()->IsBuyRemoveAD()) return;
    GameADManager::Instance()->ShowMREC("mrec_mini_dark", ZqSDK::ZqAdType::MREC_Main, source);
}

void GameModel::HideNative() { GameADManager::Instance()->CloseCurrentMRECAd(); }

void GameModel::HideBanner() { GameADManager::Instance()->hideBannerAd(); }

std::string GameModel::GetSign() const {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
    // Plain concatenation: DeviceID "ab" at 1000 ms gives "ab1000". Two calls within one
    // millisecond give the same text.
    return DeviceID + std::to_string(ms);
}

std::string GameModel::GetNetworkName() {
    switch (engine::Application::InternetReachability()) {
        case engine::NetworkReachability::NotReachable: return "NotConnected";
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "MobileNetwork";
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "Wifi";
    }
    // Reached only for a value outside the three cases.
    return "Null";
}

// --- alerts and prompts ---

void GameModel::ShowAlert(const std::string& title, const std::string& content, const std::string& confirmLabel,
                          Action confirm, Action cancel, bool closeOnConfirm) {
    OpenUICommandParam param;
    param.UIName = UIDefine::Name::MatchMessageBox;
    param.ShowParams = {title, content, confirmLabel, confirm, cancel, closeOnConfirm};
    UISignalManager::Instance()->OpenUISignal.Dispatch(param);
}

bool GameModel::CheckNetAvailable(const std::string& prefix) {
    // Tests only the reported reachability; no server is contacted. When it fails, the alert is
    // already requested, so callers just stop.
    if (engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable) return true;
    ShowAlert("System", prefix + LanguageManager::GetText(LanguageId::NetworkFailure), "OK", nullptr, nullptr, false);
    return false;
}

void GameModel::ShowPopupTip(const std::string& text) { UISignalManager::Instance()->ShowPromptSignal.Dispatch(text); }

void GameModel::ShowPopupTip(LanguageId languageId) { ShowPopupTip(LanguageManager::GetText(languageId)); }

void GameModel::InitGameReport() {
    if (!isFirstOpen) return;
    // Cleared before Init, so later calls return early and reporting starts once.
    isFirstOpen = false;
    PlayerModel* player = PlayerModel::Instance();
    // A player at level 2 or above is not reported as a first install, even when the record says
    // so.
    const bool firstInstall = player->GameRecordRole()->isFirstInstall && player->Level() < 2;
    GameReportManager::Instance()->Init(firstInstall);
}

// The whole text must match, so a version that merely starts with DebugVersion does not count.
bool GameModel::IsDebugUser() const { return engine::Application::Version() == DebugVersion; }
