/*
 * Runs the home screen: it fills the widgets from the player, shop and game models and turns taps
 * into calls on them. InitAfterShow makes the full pass and works out which chests can open before
 * CheckGuide chooses between a tutorial step and the automatic popups. Afterwards the mediator
 * refreshes single parts on messages and signals, while the view itself listens for ResetHomeUI as
 * long as it is shown. PreInitGame3DHandler fits the 3D board below the top bar, at once if the
 * board camera exists and otherwise when a signal announces it.
 */
#include "game/meta/HomeUIView.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/CompositeFormat.h"
#include "game/core/TextForm.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/remote/RemoteMessageManager.h"
#include "game/frame/CommonManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/ButtonOpenUI.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/events/WinStreakManager.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/services/native/AllSDKManager.h"
#include "game/ui/screens/UIModel.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

CountDownTimeManager* Countdowns() { return CommonManager::Instance()->CountDownTimeManager(); }

// Falls back to a default-built config when the manager or the config is missing, so callers can
// read the fields without a check.
GameConstantsConfig Constants() {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    auto constants = configs ? configs->GetConfig<GameConstantsConfig>() : nullptr;
    return constants ? *constants : GameConstantsConfig{};
}

// Takes a Ref to a scene object or to a component and ignores an empty one, so widgets that were
// not injected need no check at the call. The branch is chosen at compile time because the two
// kinds reach their scene object differently.
template <class C>
void SetShown(const engine::Ref<C>& c, bool shown) {
    if (!c) return;
    if constexpr (std::is_same_v<C, engine::SceneObject>) {
        EngineEx::MySetActive(c.Get(), shown);
    } else {
        EngineEx::MySetActive(c->GetSceneObject(), shown);
    }
}

// The casts cut off fractions: 7.9 of 10 reads "7/10".
std::string Progress(float value, float maximum) {
    return CompositeFormat::Format("{0}/{1}", static_cast<int>(value), static_cast<int>(maximum));
}

// The board's bottom marker lies this many tray slots below the space the board may fill.
constexpr float kBoardHeightInSlots = 9.4f;
constexpr float kTallScreenTopShift = 50;
// From this count on the heart bar reads as full and offers no button to add more.
constexpr int kFullHearts = 5;
constexpr float kPulseScale = 1.05f, kPulseSeconds = 1, kPulseResetSeconds = 0.15f;
constexpr float kNextSpecialDelaySeconds = 5;

}  // namespace

// Binds each field to the node at its path, so moving or renaming a node means changing its string
// here. Both chest icons sit under a Pulse node, which Pulse relies on when it scales an icon's
// parent.
void HomeUIView::InjectFields(AutoUIInjectTable<HomeUIView>& t) {
    using V = HomeUIView;
    constexpr auto Path = [](const char* path) { return AutoUIInject::Path(path); };
    t.Field("topTrans", &V::topTrans, Path("Top"))
        .Field("HeartIcon8", &V::HeartIcon8, Path("Top/Hearts/HeartIcon8"))
        .Field("HeartValueText", &V::HeartValueText, Path("Top/Hearts/HeartValueText"))
        .Field("HeartTimeText", &V::HeartTimeText, Path("Top/Hearts/HeartTimeText"))
        .Field("HeartAddButton", &V::HeartAddButton, Path("Top/Hearts/HeartAddButton"))
        .Field("CoinValueText", &V::CoinValueText, Path("Top/Coins/CoinValueText"))
        .Field("removeAdBtn", &V::removeAdBtn, Path("Top/removeAdBtn"))
        .Field("shopBtn", &V::shopBtn, Path("Top/shopBtn"))
        .Field("rankBtn", &V::rankBtn, Path("Side/rankBtn"))
        .Field("EffectPos", &V::EffectPos, Path("Top/Coins/EffectPos"))
        .Field("EventBtn", &V::EventBtn, Path("Side/EventBtn"))
        .Field("RemoteMessageBtn", &V::RemoteMessageBtn, Path("Side/RemoteMessageBtn"))
        .Field("RemoteMessageImage", &V::RemoteMessageImage, Path("Side/RemoteMessageBtn/RemoteMessageImage"))
        .Field("giftRemoveAD", &V::giftRemoveAD, Path("Side/giftRemoveAD"))
        .Field("piggyBank", &V::piggyBank, Path("Side/piggyBank"))
        .Field("piggyBankMask", &V::piggyBankMask, Path("Side/piggyBank/piggyBankMask"))
        .Field("specialBtn1", &V::specialBtn1, Path("Side/specialBtn1"))
        .Field("SpecialGlowImage1", &V::SpecialGlowImage1, Path("Side/specialBtn1/SpecialGlowImage1"))
        .Field("specialTxt1", &V::specialTxt1, Path("Side/specialBtn1/specialTxt1"))
        .Field("specialSaleTxt1", &V::specialSaleTxt1, Path("Side/specialBtn1/specialSaleTxt1"))
        .Field("specialBtn2", &V::specialBtn2, Path("Side/specialBtn2"))
        .Field("settingBtn", &V::settingBtn, Path("Side/settingBtn"))
        .Field("SpecialGlowImage2", &V::SpecialGlowImage2, Path("Side/specialBtn2/SpecialGlowImage2"))
        .Field("specialTxt2", &V::specialTxt2, Path("Side/specialBtn2/specialTxt2"))
        .Field("specialSaleTxt2", &V::specialSaleTxt2, Path("Side/specialBtn2/specialSaleTxt2"))
        .Field("levelChestBox", &V::levelChestBox, Path("Chests/levelChestBox"))
        .Field("levelChestIcon", &V::levelChestIcon, Path("Chests/levelChestBox/Pulse/levelChestIcon"))
        .Field("levelChestSlider", &V::levelChestSlider, Path("Chests/levelChestBox/levelChestSlider"))
        .Field("levelChestSliderTxt", &V::levelChestSliderTxt, Path("Chests/levelChestBox/levelChestSlider/levelChestSliderTxt"))
        .Field("levelChestOpenBtn", &V::levelChestOpenBtn, Path("Chests/levelChestBox/levelChestOpenBtn"))
        .Field("levelChestOpenTxt", &V::levelChestOpenTxt, Path("Chests/levelChestBox/levelChestOpenBtn/levelChestOpenTxt"))
        .Field("starChestBox", &V::starChestBox, Path("Chests/starChestBox"))
        .Field("starChestIcon", &V::starChestIcon, Path("Chests/starChestBox/Pulse/starChestIcon"))
        .Field("starChestSlider", &V::starChestSlider, Path("Chests/starChestBox/starChestSlider"))
        .Field("starChestSliderTxt", &V::starChestSliderTxt, Path("Chests/starChestBox/starChestSlider/starChestSliderTxt"))
        .Field("starChestOpenBtn", &V::starChestOpenBtn, Path("Chests/starChestBox/starChestOpenBtn"))
        .Field("starChestOpenTxt", &V::starChestOpenTxt, Path("Chests/starChestBox/starChestOpenBtn/starChestOpenTxt"))
        .Field("playBtn", &V::playBtn, Path("Bottom/playBtn"))
        .Field("levelText", &V::levelText, Path("Bottom/playBtn/levelText"));
}

// --- show and hide ---

void HomeUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    // Popups are wanted unless the opener passes false as parameter 0.
    NeedPopup = ShowParams.ParamCount() == 0 || ShowParams.GetParam<bool>(0, true);
    // Keeps the GameManager object alive when another scene is loaded.
    if (engine::SceneObject* manager = engine::SceneObject::Find("GameManager")) engine::Object::DontDestroyOnLoad(manager);
    ContextEntranceUtils::SetCanShellDestory(true);
    com::velmora::ChannelSDK::AllSDKManager::InitSDK();
    if (WinStreakManager* streak = WinStreakManager::Instance()) streak->CheckWinStreakReset();
    RefreshLevel();
    MetaScreens::SetLabel(levelChestOpenTxt, LanguageManager::GetText(LanguageId::Open));
    MetaScreens::SetLabel(starChestOpenTxt, LanguageManager::GetText(LanguageId::Open));
    // Both checks must come before CheckGuide below, which reads the CanOpenLevelChest and
    // CanOpenStarChest flags they set.
    CheckLevelChest();
    CheckStarChest();
    Signals().Stop3DGameSignal.Dispatch();

    PlayerModel* player = PlayerModel::Instance();
    SetShown(piggyBank, player->IsUnlockPiggyCoin() && UIDefine::IsBuilt(UIDefine::Name::PiggyBank));
    SetShown(shopBtn, UIDefine::IsBuilt(UIDefine::Name::Shop));
    // Bound to the leaderboard popup's name, the rank entry opens the games service's leaderboard.
    SetShown(rankBtn, UIDefine::IsBuilt(UIDefine::Name::RankList));
    // The flag is cleared before the call, so later shows of this view skip the report.
    if (isFirstOpen) {
        isFirstOpen = false;
        GameModel::Instance()->InitGameReport();
    }
    if (player->GameRecordRole()->isFirstInstall) {
        player->GameRecordRole()->isFirstInstall = false;
        player->SetTodayAppLaunchCount(2);
    }
    const std::string sale = CompositeFormat::Format(LanguageManager::ToContent(LanguageId::SALE), SaleOff);
    MetaScreens::SetLabel(specialSaleTxt1, sale);
    MetaScreens::SetLabel(specialSaleTxt2, sale);
    CheckGuide();
    CheckRemoteMessage();
    // Publishes the world position of the coin marker through the model, so that code without
    // access to this view can use it.
    if (EffectPos) GameModel::Instance()->CoinEffectPos = EffectPos->GetTransform()->Position();
    ListenResetHomeUI(true);
    // Passes false because CheckGuide has already decided about the automatic popups; true would
    // start them a second time or on top of a guide step.
    ResetUI(false);
    // The event entry opens the event screen or its trailer, so it needs both.
    SetShown(EventBtn, player->Level() >= WinStreakManager::UnlockTodayLevel &&
                           UIDefine::IsBuilt(UIDefine::Name::TodayWinStreak) &&
                           UIDefine::IsBuilt(UIDefine::Name::TrailerTodayWinStreak));
    SetShown(settingBtn, UIDefine::IsBuilt(UIDefine::Name::Setting));
    // Fills the heart bar before the first tick arrives. With fewer than five hearts the time
    // reads zero until OnHeartTick brings the real seconds.
    HeartTickHandler(player->GetItemCnt(GameItem::Heart), 0);
    // Comes after the calls above, so its hiding wins over whatever they have just shown.
    if (GameModel::Instance()->IsIOSVersion()) {
        for (const auto& button : {EventBtn, specialBtn1, specialBtn2, giftRemoveAD, removeAdBtn, shopBtn, rankBtn})
            SetShown(button, false);
        SetShown(piggyBank, false);
    }

    GameModel* game = GameModel::Instance();
    // The board is fitted already and needs neither the handler nor the signal. Otherwise the
    // fitting runs now if the 3D camera is there, or waits for PreInit3DGameSignal.
    if (game->Game3DHaveInited) return;
    if (game->Camera3D) PreInitGame3DHandler();
    else ListenPreInit(true);
}

// Stops what serves only a visible screen. The PreInit listener stays, so a board that appears
// while this screen is hidden can still be fitted.
void HomeUIView::OnHide() {
    MatchBaseUIView::OnHide();
    if (CountDownTimeManager* countdowns = Countdowns()) countdowns->RemoveFromTimeCalc(SpecialTextCountDownKey);
    ListenResetHomeUI(false);
}

// Repeats the cleanup of OnHide, since the countdown callback holds a raw pointer to this view and
// must not outlive it. A second removal of the listeners does nothing, thanks to their flags.
void HomeUIView::OnDestroy() {
    if (CountDownTimeManager* countdowns = Countdowns()) countdowns->RemoveFromTimeCalc(SpecialTextCountDownKey);
    ListenResetHomeUI(false);
    ListenPreInit(false);
    MatchBaseUIView::OnDestroy();
}

// The flag makes repeated calls harmless: two shows in a row add one listener, and a hide followed
// by destruction removes it once. Removal binds the same object and method again, so both must
// match the pair that was added.
void HomeUIView::ListenResetHomeUI(bool listen) {
    if (listen == _listensResetHomeUI) return;
    _listensResetHomeUI = listen;
    auto listener = context::Signal<bool>::Listener::Bind(this, &HomeUIView::OnResetHomeUI);
    if (listen) Signals().ResetHomeUI.AddListener(listener);
    else Signals().ResetHomeUI.RemoveListener(listener);
}

// Same pattern as ListenResetHomeUI, but with its own flag because the two listeners end at
// different times.
void HomeUIView::ListenPreInit(bool listen) {
    if (listen == _listensPreInit) return;
    _listensPreInit = listen;
    auto listener = context::Signal<>::Listener::Bind(this, &HomeUIView::PreInitGame3DHandler);
    if (listen) Signals().PreInit3DGameSignal.AddListener(listener);
    else Signals().PreInit3DGameSignal.RemoveListener(listener);
}

void HomeUIView::OnResetHomeUI(bool needcheckopen) { ResetUI(needcheckopen); }

void HomeUIView::RefreshLevel() { RefreshLevel(PlayerModel::Instance()->Level()); }

// Takes the level as an argument for callers that know it before the player record does, as
// OnLevelChanged may.
void HomeUIView::RefreshLevel(int level) {
    MetaScreens::SetLabel(levelText, CompositeFormat::Format(LanguageManager::ToContent(LanguageId::LEVEL), level));
}

// Rewrites the texts that depend on the language and leaves the numbers and the visibility of the
// widgets alone, except for the heart bar.
void HomeUIView::RefreshTexts() {
    RefreshLevel();
    MetaScreens::SetLabel(levelChestOpenTxt, LanguageManager::GetText(LanguageId::Open));
    MetaScreens::SetLabel(starChestOpenTxt, LanguageManager::GetText(LanguageId::Open));
    const std::string sale = CompositeFormat::Format(LanguageManager::ToContent(LanguageId::SALE), SaleOff);
    MetaScreens::SetLabel(specialSaleTxt1, sale);
    MetaScreens::SetLabel(specialSaleTxt2, sale);
    const int hearts = PlayerModel::Instance()->GetItemCnt(GameItem::Heart);
    // Only the "full" label needs translating here. With fewer hearts or infinite ones the label
    // holds a time, and passing 0 seconds would overwrite it with zero until the next tick.
    if (hearts >= kFullHearts && hearts != MatchModel::InfiniteHeartCount) HeartTickHandler(hearts, 0);
}

// --- chests ---

void HomeUIView::Pulse(const engine::Ref<EventTriggerListener>& icon, bool canOpen) {
    // Scales the icon's parent rather than the icon. The slider and the open button lie outside
    // that node, so they keep their size.
    engine::Transform* parent = icon ? icon->GetTransform()->Parent() : nullptr;
    if (!parent) return;
    // The pulse loops without end and this method runs at each chest check, so without the kill
    // several pulses would work on one scale.
    tween::Tweens::KillTarget(parent);
    if (!canOpen) {
        // A killed pulse can leave the node anywhere between 1 and 1.05, so it eases back to 1
        // instead of jumping.
        tween::DoScale(parent, 1.0f, kPulseResetSeconds).SetEase(tween::Ease::Linear).SetTarget(parent);
        return;
    }
    tween::Sequence pulse = tween::Tweens::NewSequence();
    pulse.Append(tween::DoScale(parent, kPulseScale, kPulseSeconds).SetEase(tween::Ease::Linear));
    pulse.Append(tween::DoScale(parent, 1.0f, kPulseSeconds).SetEase(tween::Ease::Linear));
    // -1 loops forever; one round up to 1.05 and back takes 2 s.
    pulse.SetLoops(-1).SetTarget(parent);
}

// Brings the level chest's slider, label, button and pulse in line with the player's record and
// sets CanOpenLevelChest for CheckGuide. It runs on each show and again after a level chest was
// opened.
void HomeUIView::CheckLevelChest() {
    PlayerModel* player = PlayerModel::Instance();
    // The threshold moves up by HaveGotLevelChest. With a LevelChestValue of 10 and 20 from
    // HaveGotLevelChest it is 30: level 29 shows "29/30" and level 30 opens the chest.
    const int threshold = Constants().LevelChestValue + player->HaveGotLevelChest();
    const int level = player->Level();
    if (levelChestSlider) {
        // The maximum goes first, so that the value and the mediator's slider handler, which reads
        // MaxValue, work with the new range.
        levelChestSlider->SetMaxValue(static_cast<float>(threshold));
        levelChestSlider->SetValue(static_cast<float>(level));
    }
    // Written here as well as in the mediator's slider handler, which is tied to value changes and
    // would miss a changed maximum or an absent slider.
    MetaScreens::SetLabel(levelChestSliderTxt, Progress(static_cast<float>(level), static_cast<float>(threshold)));
    CanOpenLevelChest = level >= threshold;
    SetShown(levelChestSlider, !CanOpenLevelChest);
    // The chest opens on its own screen: without it there is nothing to open.
    SetShown(levelChestOpenBtn, CanOpenLevelChest && UIDefine::IsBuilt(UIDefine::Name::GetBox));
    Pulse(levelChestIcon, CanOpenLevelChest);
}

// The star chest's counterpart of CheckLevelChest. Its threshold is the plain config value and
// does not grow with chests already opened, so only the player's star count moves the bar.
void HomeUIView::CheckStarChest() {
    PlayerModel* player = PlayerModel::Instance();
    const int threshold = Constants().StarChestValue;
    const int stars = player->Star();
    if (starChestSlider) {
        starChestSlider->SetMaxValue(static_cast<float>(threshold));
        starChestSlider->SetValue(static_cast<float>(stars));
    }
    MetaScreens::SetLabel(starChestSliderTxt, Progress(static_cast<float>(stars), static_cast<float>(threshold)));
    CanOpenStarChest = stars >= threshold;
    // Slider and open button take turns: below the threshold the progress shows, from it on the
    // button does. If the chest screen is not built, a ready chest shows neither.
    SetShown(starChestSlider, !CanOpenStarChest);
    SetShown(starChestOpenBtn, CanOpenStarChest && UIDefine::IsBuilt(UIDefine::Name::GetBox));
    Pulse(starChestIcon, CanOpenStarChest);
}

// --- guide, remote message, shop widgets ---

void HomeUIView::CheckGuide() {
    // Looks for the first step still to be done, in the order play button, level chest, star
    // chest, and shows at most one. The automatic popups start only when no step applies. The flag
    // is reset first, so that it speaks for this pass alone.
    _chestGuideShown = false;
    PlayerModel* player = PlayerModel::Instance();
    if (!player->HaveGuide(GuideID::ClickPlayButton)) {
        // The tutorial overlay joins with its screen; the step still holds the popups back.
        if (UIDefine::IsBuilt(UIDefine::Name::Guide))
            player->ShowGuide(GuideID::ClickPlayButton, GuideType::OnlyHand, "", playBtn ? playBtn->GetSceneObject() : nullptr);
        return;
    }
    // The chest steps point at chests that open on their own screen: without it they are skipped.
    const bool chests = UIDefine::IsBuilt(UIDefine::Name::GetBox);
    if (chests && !player->HaveGuide(GuideID::ClickLevelChest) && CanOpenLevelChest) {
        // Set even when the overlay is not built, because ContinueAfterChestGuide needs it to
        // resume the held-back popups once the chest has been opened.
        _chestGuideShown = true;
        if (UIDefine::IsBuilt(UIDefine::Name::Guide))
            player->ShowGuide(GuideID::ClickLevelChest, GuideType::OnlyHand, "", levelChestBox.Get());
        return;
    }
    // Reached when the level chest step does not apply. If the star chest step does not apply
    // either, nothing is left to teach and the popups may open.
    if (!chests || player->HaveGuide(GuideID::ClickStarChest) || !CanOpenStarChest) {
        MatchModel::Instance()->StartAutoOpen(NeedPopup);
        return;
    }
    _chestGuideShown = true;
    if (UIDefine::IsBuilt(UIDefine::Name::Guide))
        player->ShowGuide(GuideID::ClickStarChest, GuideType::OnlyHand, "", starChestBox.Get());
}

// Takes up the sequence that a chest step interrupted. A chest opened without such a step finds
// the flag unset and changes nothing, so the popups are not started twice.
void HomeUIView::ContinueAfterChestGuide() {
    if (!_chestGuideShown) return;
    _chestGuideShown = false;
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (!tasks) return;
    // The action may run long after this call, so it holds a Ref and also checks that the screen
    // is still active.
    engine::Ref<HomeUIView> self(this);
    // The second function is the condition to wait for: no window open, so that the next step or
    // popup does not land on top of the chest popup. A view that is gone also ends the wait, and
    // the action then does nothing.
    tasks->DelayAction(
        [self] {
            if (self && self->IsActive) self->CheckGuide();
        },
        [self] { return !self || UIModel::Instance()->OpenedWindowCount == 0; });
}

// Shows the message button only if there is a message for this player and a screen to read it on;
// otherwise the button is left as it is. The icon depends on whether the message is a normal one.
void HomeUIView::CheckRemoteMessage() {
    RemoteMessageManager* message = RemoteMessageManager::Instance();
    if (!message->IsMine || !UIDefine::IsBuilt(UIDefine::Name::RemoteMessage)) return;
    SetShown(RemoteMessageBtn, true);
    if (RemoteMessageImage)
        RSpriteLoader::SetSprite(RemoteMessageImage.Get(), message->IsNormal ? SpriteId::Icon_140_Email02 : SpriteId::Icon_140_Email01);
}

// Refreshes the widgets that depend on the shop and does nothing until the shop has initialised.
// With needcheckopen it also starts the automatic popups, under the same NeedPopup choice as at
// the show.
void HomeUIView::ResetUI(bool needcheckopen) {
    if (!ShopManager::Instance()->HaveInit()) return;
    RefreshRemoveAD();
    ResetSpecial();
    ResetPiggy();
    if (needcheckopen) MatchModel::Instance()->StartAutoOpen(NeedPopup);
}

// Switches the ad-removal widgets between offered and owned. The top button stays in both states
// and only swaps its icon, while the side gift disappears once the purchase is owned.
void HomeUIView::RefreshRemoveAD() {
    const bool owned = ShopManager::Instance()->IsBuyRemoveAD();
    if (removeAdBtn) {
        engine::Transform* button = removeAdBtn->GetTransform();
        // The icons are the button's first two children, looked up once and then kept. Their order
        // matters: child 0 shows before the purchase and child 1 after it.
        if (!rmADIcon1 && button->ChildCount() > 0) rmADIcon1 = button->GetChild(0)->GetSceneObject();
        if (!rmADIcon2 && button->ChildCount() > 1) rmADIcon2 = button->GetChild(1)->GetSceneObject();
        // The entry opens the ad-removal offer.
        SetShown(removeAdBtn, UIDefine::IsBuilt(UIDefine::Name::RemoveAD));
    }
    SetShown(rmADIcon1, !owned);
    SetShown(rmADIcon2, owned);
    SetShown(giftRemoveAD, !owned && UIDefine::IsBuilt(UIDefine::Name::SpecialOffer));
}

void HomeUIView::ResetSpecial() {
    // Before the special offer has been opened to the player, the buttons and the countdown stay
    // as they are.
    if (!PlayerModel::Instance()->IsSpecialOfferOpened()) return;
    const bool packs = UIDefine::IsBuilt(UIDefine::Name::BuyPack);
    ShopManager* shop = ShopManager::Instance();
    SetShown(specialBtn1, packs && !shop->HaveBuyGift1());
    SetShown(specialBtn2, packs && !shop->HaveBuyGift2());
    CountDownTimeManager* countdowns = Countdowns();
    if (!countdowns) return;
    // This method runs on each reset, so the old countdown goes first and one entry at most stays
    // under the key.
    countdowns->RemoveFromTimeCalc(SpecialTextCountDownKey);
    // Capped before the cast, because a larger number would not fit an int: 3,000,000,000 seconds
    // become 2,147,483,647.
    const int seconds = static_cast<int>(std::min<std::int64_t>(shop->GetSpecialTime(), INT32_MAX));
    // Ticks once by hand, so the labels are right before the first countdown call. With no time
    // left this hides the buttons shown above, and no countdown is started.
    SpecialTick(seconds);
    if (seconds > 0)
        countdowns->AddEveryDelegateToTimeCalc(SpecialTextCountDownKey, static_cast<float>(seconds),
                                               [this](int left) { SpecialTick(left); });
}

// Writes the time left on both offer buttons and, at zero or below, hides them and schedules a new
// check of the offers.
void HomeUIView::SpecialTick(int secondsLeft) {
    const std::string text = SystemTimeManager::GetTimeHHMMSSFormat(std::max(secondsLeft, 0));
    MetaScreens::SetLabel(specialTxt1, text);
    MetaScreens::SetLabel(specialTxt2, text);
    if (secondsLeft > 0) return;
    SetShown(specialBtn1, false);
    SetShown(specialBtn2, false);
    // The shop looks for the next offer 5 s later. The action captures nothing of this view, so it
    // may run after the screen is gone.
    if (TaskQueueManager* tasks = ManagerMediator::TaskQueueManager())
        tasks->DelayAction([] { ShopManager::Instance()->CheckSpecial(); }, kNextSpecialDelaySeconds);
}

// The mask appears as soon as the piggy bank holds PiggyMaskCoins or more.
void HomeUIView::ResetPiggy() { SetShown(piggyBankMask, PlayerModel::Instance()->PiggyCoin() >= PiggyMaskCoins); }

// --- hearts ---

void HomeUIView::HeartTickHandler(int heartvalue, std::int64_t secondsLeft) {
    // Negative time counts as 0 and very long times are capped, so the cast to int cannot
    // overflow.
    const int left = static_cast<int>(std::clamp<std::int64_t>(secondsLeft, 0, INT32_MAX));
    const bool infinite = heartvalue == MatchModel::InfiniteHeartCount;
    SetShown(HeartIcon8, infinite);
    // The heart bar keeps the count; the infinite icon stands in for it.
    SetShown(HeartValueText, !infinite);
    // Three hearts show their count, the time left and the add button. Five show the count and the
    // "full" label. Infinite hearts show the icon and the time left, without count or button.
    if (infinite || heartvalue < kFullHearts)
        MetaScreens::SetLabel(HeartTimeText, SystemTimeManager::GetTimeHourMinuteSecondFormat(left));
    else
        MetaScreens::SetLabel(HeartTimeText, LanguageManager::GetText(LanguageId::Full));
    SetShown(HeartAddButton, !infinite && heartvalue < kFullHearts && UIDefine::IsBuilt(UIDefine::Name::BuyProps));
}

// --- board fitting ---

void HomeUIView::PreInitGame3DHandler() {
    // Stops listening first, so a repeated signal cannot enter here again; a show that finds the
    // board still unfitted subscribes anew.
    ListenPreInit(false);
    GameModel* game = GameModel::Instance();
    engine::Camera* camera = game->Camera3D.Get();
    engine::Camera* uiCamera = UIModel::Instance()->UI2DCamera.Get();
    // Once per run: a second fitting would scale the pieces again.
    if (game->Game3DHaveInited || !camera || !topTrans) return;
    // The division is between integers, so only heights of at least twice the width pass: 2340 /
    // 1080 gives 2 and moves the top bar down by 50, while 1920 / 1080 gives 1 and leaves it.
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    if (width > 0 && height / width >= 2) {
        engine::Vector3 p = topTrans->LocalPosition();
        topTrans->SetLocalPosition({p.x, p.y - kTallScreenTopShift, p.z});
    }
    // Taken after the shift, so the fit uses the bar's final place. Without a UI camera the
    // position itself serves as the screen point.
    const engine::Vector3 top = uiCamera ? uiCamera->WorldToScreenPoint(topTrans->Position()) : topTrans->Position();
    const float bottom = camera->WorldToScreenPoint(game->MinZPos).y;
    if (game->BaseTileWidth > 0) {
        // The tile width at which the board fills the space, as a share of the base width. With
        // 1880 pixels between the two points a slot may be 1880 / 9.4 = 200 wide; with a
        // BaseTileWidth of 250 that makes 0.8. The scale is only ever lowered, so a roomy screen
        // keeps its value.
        const float fit = std::fabs(top.y - bottom) / kBoardHeightInSlots / game->BaseTileWidth;
        if (fit < game->ScaleValue) game->ScaleValue = fit;
    }
    game->NormalScale = game->NormalScale * game->ScaleValue;
    // The top bar's point on the board's plane (a perspective camera sees its own place at depth 0).
    engine::Transform* eye = camera->GetTransform();
    // The distance from the camera to MinZPos along the viewing direction. A camera 10 units above
    // that point and looking straight down gives 10.
    const float depth = camera->orthographic ? 0 : engine::Vector3::Dot(game->MinZPos - eye->Position(), eye->Forward());
    game->MaxZ = camera->ScreenToWorldPoint({top.x, top.y, depth}).z;
    // Needs the new MaxZ: with MinZ at -6 and MaxZ at 4 the middle lies at -1.
    game->MiddleZ = (game->MinZ + game->MaxZ) / 2;
    engine::Log::Warning("UI : Z Position : minz = " + TextForm::Float(game->MinZ) + ", maxz = " + TextForm::Float(game->MaxZ) +
                         ", middlez = " + TextForm::Float(game->MiddleZ));
    // Set last, when all values are in place; from here on, later shows return before any fitting.
    game->Game3DHaveInited = true;
}

// --- mediator ---

void HomeUIMediator::OpenLevelChest() {
    // Parameter 0 tells the popup which chest to show. Button and icon both come through here, so
    // a tap on either also finishes the guide step.
    MetaScreens::Open(UIDefine::Name::GetBox, {ChestType::LevelChest});
    PlayerModel::Instance()->GuideFinish(GuideID::ClickLevelChest);
}

void HomeUIMediator::OpenStarChest() {
    MetaScreens::Open(UIDefine::Name::GetBox, {ChestType::StarChest});
    PlayerModel::Instance()->GuideFinish(GuideID::ClickStarChest);
}

// Fills the action table, subscribes to sliders, messages and signals, and calls the base last,
// when the table is complete. The view's buttons are read once here, while the actions fetch
// models and gift ids at the tap and so see their current state.
void HomeUIMediator::OnRegister() {
    HomeUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    SpriteManager* events = SpriteManager::GetSingleton();
    actions[view->playBtn.Get()] = [] { MatchModel::Instance()->HomeGotoNextLevel(); };
    actions[view->levelChestOpenBtn.Get()] = [this, events] {
        OpenLevelChest();
        events->SendLevelChestEvent("levelChestButton");
    };
    // The icon can be tapped at any time. Below the threshold it tells the player which level is
    // needed; from it on it acts like the open button, provided the chest screen is built. The
    // event is sent in each case.
    actions[view->levelChestIcon.Get()] = [this, events] {
        PlayerModel* player = PlayerModel::Instance();
        // Worked out again at the tap with the same sum as in CheckLevelChest; if one changes, the
        // other must follow.
        const int threshold = Constants().LevelChestValue + player->HaveGotLevelChest();
        if (player->Level() < threshold)
            GameModel::Instance()->ShowPopupTip(CompositeFormat::Format(LanguageManager::ToContent(LanguageId::ClaimAtLevel), threshold));
        else if (UIDefine::IsBuilt(UIDefine::Name::GetBox))
            OpenLevelChest();
        events->SendLevelChestEvent("levelChestIcon");
    };
    actions[view->starChestOpenBtn.Get()] = [this, events] {
        OpenStarChest();
        events->SendStarChestEvent("starChestButton");
    };
    actions[view->starChestIcon.Get()] = [this, events] {
        // Asks the player model instead of the view's CanOpenStarChest flag, so the answer does
        // not depend on the last refresh.
        if (!PlayerModel::Instance()->IsOpenStarChest())
            GameModel::Instance()->ShowPopupTip(
                CompositeFormat::Format(LanguageManager::ToContent(LanguageId::ClaimAtStar), Constants().StarChestValue));
        else if (UIDefine::IsBuilt(UIDefine::Name::GetBox))
            OpenStarChest();
        events->SendStarChestEvent("starChestIcon");
    };
    actions[view->removeAdBtn.Get()] = [events] {
        ShopManager* shop = ShopManager::Instance();
        // The button stays visible after the purchase, so the tap is ignored here, before an event
        // is sent or the offer opened.
        if (shop->IsBuyRemoveAD()) return;
        events->SendNormalEvent("NoAds_Show", "noadsButton");
        shop->OpenBuyRemoveADS("noadsButton");
    };
    actions[view->RemoteMessageBtn.Get()] = [] { MetaScreens::Open(UIDefine::Name::RemoteMessage); };
    actions[view->specialBtn1.Get()] = [] { MatchModel::Instance()->ShowGift(ShopManager::Instance()->ShopGiftID1(), 1); };
    actions[view->specialBtn2.Get()] = [] { MatchModel::Instance()->ShowGift(ShopManager::Instance()->ShopGiftID2(), 2); };
    actions[view->EventBtn.Get()] = [] {
        if (WinStreakManager* streak = WinStreakManager::Instance()) streak->OpenTodayWinStreak(false);
    };
    actions[view->giftRemoveAD.Get()] = [] { MetaScreens::Open(UIDefine::Name::SpecialOffer); };
    actions[view->settingBtn.Get()] = [] { MetaScreens::Open(UIDefine::Name::Setting); };
    // Fields that were not injected all share the null key, so one erase removes every action
    // without a button.
    actions.erase(nullptr);

    // Each listener added from here on has its counterpart in OnRemove, bound to the same object
    // and method. A new one must be added in both places.
    if (view->levelChestSlider) view->levelChestSlider->onValueChanged += engine::Event<float>::Handler::Bind(this, &HomeUIMediator::OnLevelChestSlider);
    if (view->starChestSlider) view->starChestSlider->onValueChanged += engine::Event<float>::Handler::Bind(this, &HomeUIMediator::OnStarChestSlider);
    Message::AddListener(GameItem::Star, Halvex::MessageListener::Bind(this, &HomeUIMediator::OnStarChanged));
    Message::AddListener(MsgType::RefreshLevel, Halvex::MessageListener::Bind(this, &HomeUIMediator::OnLevelChanged));
    Message::AddListener(MsgType::BuyCompleted, Halvex::MessageListener::Bind(this, &HomeUIMediator::OnBuyCompleted));
    Message::AddListener(MsgType::ChangeLanguage, Halvex::MessageListener::Bind(this, &HomeUIMediator::OnChangeLanguage));
    auto& s = Signals();
    s.ChestTypeSignal.AddListener(decltype(s.ChestTypeSignal)::Listener::Bind(this, &HomeUIMediator::OnChestOpened));
    s.ShowRemoteMessage.AddListener(decltype(s.ShowRemoteMessage)::Listener::Bind(this, &HomeUIMediator::OnRemoteMessage));
    s.HeartTickEvent.AddListener(decltype(s.HeartTickEvent)::Listener::Bind(this, &HomeUIMediator::OnHeartTick));
    MatchBaseUIMediator::OnRegister();
}

void HomeUIMediator::OnRemove() {
    MatchBaseUIMediator::OnRemove();
    // The view may no longer be there, which matters only to the sliders it owns. The messages and
    // signals below are global and are released in either case.
    if (HomeUIView* view = View()) {
        if (view->levelChestSlider) view->levelChestSlider->onValueChanged -= engine::Event<float>::Handler::Bind(this, &HomeUIMediator::OnLevelChestSlider);
        if (view->starChestSlider) view->starChestSlider->onValueChanged -= engine::Event<float>::Handler::Bind(this, &HomeUIMediator::OnStarChestSlider);
    }
    Message::RemoveListener(GameItem::Star, Halvex::MessageListener::Bind(this, &HomeUIMediator::OnStarChanged));
    Message::RemoveListener(MsgType::RefreshLevel, Halvex::MessageListener::Bind(this, &HomeUIMediator::OnLevelChanged));
    Message::RemoveListener(MsgType::BuyCompleted, Halvex::MessageListener::Bind(this, &HomeUIMediator::OnBuyCompleted));
    Message::RemoveListener(MsgType::ChangeLanguage, Halvex::MessageListener::Bind(this, &HomeUIMediator::OnChangeLanguage));
    auto& s = Signals();
    s.ChestTypeSignal.RemoveListener(decltype(s.ChestTypeSignal)::Listener::Bind(this, &HomeUIMediator::OnChestOpened));
    s.ShowRemoteMessage.RemoveListener(decltype(s.ShowRemoteMessage)::Listener::Bind(this, &HomeUIMediator::OnRemoteMessage));
    s.HeartTickEvent.RemoveListener(decltype(s.HeartTickEvent)::Listener::Bind(this, &HomeUIMediator::OnHeartTick));
}

// Keeps the label in step with the slider. The value comes with the event and the maximum from the
// slider, which CheckLevelChest sets first.
void HomeUIMediator::OnLevelChestSlider(float value) {
    HomeUIView* view = View();
    if (view && view->levelChestSlider) MetaScreens::SetLabel(view->levelChestSliderTxt, Progress(value, view->levelChestSlider->MaxValue()));
}

void HomeUIMediator::OnStarChestSlider(float value) {
    HomeUIView* view = View();
    if (view && view->starChestSlider) MetaScreens::SetLabel(view->starChestSliderTxt, Progress(value, view->starChestSlider->MaxValue()));
    LogManager::Log("OnStarChestSlider");
}

// The payload is not needed, since CheckStarChest reads the star count from the player model.
void HomeUIMediator::OnStarChanged(const std::any&) {
    LogManager::Log("OnStarChestSlider ");
    if (HomeUIView* view = View()) view->CheckStarChest();
}

void HomeUIMediator::OnLevelChanged(const std::any& payload) {
    HomeUIView* view = View();
    if (!view) return;
    // The message comes before the record holds the new level, and carries it.
    if (const int* level = std::any_cast<int>(&payload)) view->RefreshLevel(*level);
    else view->RefreshLevel();
}

// The message does not say here what was bought, so ownership of the ad removal is asked from the
// shop and other purchases end at once.
void HomeUIMediator::OnBuyCompleted(const std::any&) {
    if (!ShopManager::Instance()->IsBuyRemoveAD()) return;
    if (HomeUIView* view = View()) view->RefreshRemoveAD();
}

void HomeUIMediator::OnChangeLanguage(const std::any&) {
    if (HomeUIView* view = View()) view->RefreshTexts();
}

// Brings the opened chest's widgets and flag up to date, then lets the guide go on. The order
// matters: CheckGuide reads those flags, and an old one could point the player at a chest that was
// just emptied.
void HomeUIMediator::OnChestOpened(ChestType type) {
    HomeUIView* view = View();
    if (!view) return;
    if (type == ChestType::StarChest) view->CheckStarChest();
    else if (type == ChestType::LevelChest) view->CheckLevelChest();
    view->ContinueAfterChestGuide();
}

void HomeUIMediator::OnRemoteMessage() {
    if (HomeUIView* view = View()) view->CheckRemoteMessage();
}

// Passes the tick on as it comes; HeartTickHandler limits the seconds and decides what the bar
// shows.
void HomeUIMediator::OnHeartTick(int hearts, std::int64_t secondsLeft) {
    if (HomeUIView* view = View()) view->HeartTickHandler(hearts, secondsLeft);
}
