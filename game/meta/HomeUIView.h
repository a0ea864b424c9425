#pragma once
// Home, the main screen between levels: the player's level and the play button, the level and
// star chests with their progress, the hearts and coins, and the entries of the offers and
// events. Each show runs the app's one-time start-up duties, fits the 3D board to the screen
// once, shows the first pending tutorial step or else starts the home popup chain. An entry
// whose screen or service is not in the game yet stays hidden.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/level/models/ChestType.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class HomeUIView : public MatchBaseUIView {
public:
    static constexpr const char* SpecialTextCountDownKey = "SpecialTextCountDownKeyHome";
    static constexpr int SaleOff = 300;
    static constexpr int PiggyMaskCoins = 300;

    // Buttons.
    engine::Ref<EventTriggerListener> playBtn, levelChestOpenBtn, starChestOpenBtn, levelChestIcon, starChestIcon;
    engine::Ref<EventTriggerListener> EventBtn, RemoteMessageBtn, specialBtn1, specialBtn2, removeAdBtn, giftRemoveAD;
    engine::Ref<EventTriggerListener> shopBtn, rankBtn, HeartAddButton;
    engine::Ref<EventTriggerListener> settingBtn;
    // Labels.
    engine::Ref<engine::Text> levelText, levelChestSliderTxt, starChestSliderTxt, specialTxt1, specialTxt2;
    engine::Ref<engine::Text> specialSaleTxt1, specialSaleTxt2, HeartValueText, HeartTimeText, CoinValueText;
    engine::Ref<engine::Text> levelChestOpenTxt, starChestOpenTxt;
    // Areas, progress and markers.
    engine::Ref<engine::SceneObject> levelChestBox, starChestBox, SpecialGlowImage1, SpecialGlowImage2;
    engine::Ref<engine::SceneObject> piggyBank, piggyBankMask, EffectPos;
    engine::Ref<engine::Slider> levelChestSlider, starChestSlider;
    engine::Ref<engine::Image> RemoteMessageImage, HeartIcon8;
    engine::Ref<engine::RectTransform> topTrans;

    // Whether this show may start the home popup chain (parameter 0, true without one).
    bool NeedPopup = true;
    bool CanOpenLevelChest = false;
    bool CanOpenStarChest = false;
    // The two icons of removeAdBtn: ad removal not owned, owned.
    engine::Ref<engine::SceneObject> rmADIcon1, rmADIcon2;
    // Cleared by the first show of the run.
    static inline bool isFirstOpen = true;

    void InitAfterShow() override;
    void OnHide() override;

    void CheckLevelChest();
    void CheckStarChest();
    void CheckRemoteMessage();
    void ResetUI(bool needcheckopen);
    void RefreshRemoveAD();
    void RefreshLevel();
    void RefreshLevel(int level);
    // The labels from the language table, again in the player's language.
    void RefreshTexts();
    // hearts: 10000 while infinite; secondsLeft: to the next heart or to the end of the window.
    void HeartTickHandler(int heartvalue, std::int64_t secondsLeft);
    // Fits the board between the bottom marker and the top bar, once per run.
    void PreInitGame3DHandler();
    // A chest was opened: where a chest guide held this show's popups, the guide check runs
    // again once the chest popup is gone (the next guide, or the popup chain).
    void ContinueAfterChestGuide();

    static void InjectFields(AutoUIInjectTable<HomeUIView>& t);
    static void ResetForTests() { isFirstOpen = true; }

protected:
    void OnDestroy() override;

private:
    void CheckGuide();
    void ResetSpecial();
    void ResetPiggy();
    void SpecialTick(int secondsLeft);
    void OnResetHomeUI(bool needcheckopen);
    void ListenResetHomeUI(bool listen);
    void ListenPreInit(bool listen);
    // Pulses the chest icon's parent while the chest can be opened.
    static void Pulse(const engine::Ref<EventTriggerListener>& icon, bool canOpen);

    bool _listensResetHomeUI = false;
    bool _listensPreInit = false;
    bool _chestGuideShown = false;
};
AUTO_UI_INJECT(HomeUIView);

class HomeUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    HomeUIView* View() const { return dynamic_cast<HomeUIView*>(GetView()); }
    void OpenLevelChest();
    void OpenStarChest();
    void OnLevelChestSlider(float value);
    void OnStarChestSlider(float value);
    void OnStarChanged(const std::any& payload);
    void OnLevelChanged(const std::any& payload);
    void OnBuyCompleted(const std::any& payload);
    void OnChestOpened(ChestType type);
    void OnRemoteMessage();
    void OnHeartTick(int hearts, std::int64_t secondsLeft);
    void OnChangeLanguage(const std::any& payload);
};
