/*
 * Runs the popup that interrupts a lost level, from filling its texts to the choice that ends it.
 * The view prepares each show and holds its state; the mediator binds the buttons and reads that
 * state at each press. HasContinued is the shared latch: continuing and giving up both set it, and
 * later presses of the close, video and coin continue buttons then do nothing. ShowCount ties a
 * video's answer to the show that asked for it, because the same view can be shown again
 * meanwhile.
 */
#include "game/meta/OutOfBoxUIView.h"

#include <algorithm>
#include <string>

#include "engine/RectTransform.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/services/push/GooglePlayNotificationManager.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kAlertGrowSeconds = 0.2f;

// A button's label with its number of coins.
void SetCoinLabel(const engine::Ref<EventTriggerListener>& button, LanguageId id, int coins) {
    engine::Transform* text = button ? button->GetTransform()->Find("Text") : nullptr;
    if (!text) return;
    // The coin count is passed as a format argument, so its place in the sentence is up to the
    // translated text.
    const FormatArg count[] = {FormatArg(coins)};
    LanguageManager::SetText(text->GetComponent<engine::Text>(), id, count);
}

}  // namespace

void OutOfBoxUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    // Raised before anything else of the show is set up, so an answer still pending from an
    // earlier show no longer matches.
    ++ShowCount;
    HasContinued = false;
    OutFlag = ShowParams.GetParam<int>(0, 0);
    MetaScreens::SetTexts(*this, {{"Panel/AlertInfo/Text", LanguageId::LoseStarsAlert},
                                  {"Panel/AdContinue/Text", LanguageId::ContinueForVideo},
                                  {"Panel/Quit2/Text", LanguageId::GiveUp}});
    SetCoinLabel(CoinContinue, LanguageId::ContinueForCoins, ContinueCoins);
    SetCoinLabel(AddCoinFreeBtn, LanguageId::FreeCoinsForVideo, FreeCoins);
    // Only flag 1 selects the time-out texts and event name; any other value, including the
    // default 0, is treated as a full box.
    const bool timeOut = OutFlag == 1;
    if (TitleText) TitleText->SetText(LanguageManager::GetText(timeOut ? LanguageId::TimeIsUp : LanguageId::OutOfBox));
    if (InfoText) InfoText->SetText(LanguageManager::GetText(timeOut ? LanguageId::Add60Seconds : LanguageId::CleanBoxex));

    GameModel* game = GameModel::Instance();
    const TableTemplateLevelIntegral* level = game->CurrentLevelData;
    // Without level data the event reports 0 seconds and 0 pairs instead of failing.
    const int seconds = level ? level->Seconds : 0;
    // Time used is the level's seconds minus those left, never below 0: 180 with 30 left gives
    // 150, while 180 with 200 left gives 0.
    SpriteManager::GetSingleton()->SendGameOverEvent(PlayerModel::Instance()->Level(), timeOut ? "timeOut" : "outOfBox",
                                                 std::max(seconds - game->LeftSeconds, 0), seconds, game->MahjongPairCount,
                                                 level ? level->PairCount : 0);

    // The view may be left over from an earlier show, so the warning is hidden again together with
    // the reset of ClickCloseCount below.
    MetaScreens::SetShown(AlertInfo, false);
    MetaScreens::SetShown(AdContinue, true);
    MetaScreens::SetShown(AddCoinFree, false);
    if (BoxImage) {
        // Only the height is forced; the width stays as the template has it.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(BoxImage->GetTransform()))
            rect->SetSizeDelta({rect->SizeDelta().x, BoxHeight});
    }
    ClickCloseCount = 0;
    if (TextStar) TextStar->SetText(std::to_string(game->StarCount));
    MetaScreens::PlaySound(AudioId::Correct);
    com::velmora::ChannelSDK::GooglePlayNotificationManager::Init();
}

void OutOfBoxUIMediator::Continue() {
    OutOfBoxUIView* view = View();
    if (!view) return;
    // Set before the signals go out, so that nothing they trigger can continue or give up a second
    // time.
    view->HasContinued = true;
    MetaScreens::Close(UIDefine::Name::OutOfBox);
    // OutFlag travels with the signal and tells the receiver which kind of loss is being
    // continued.
    GameSignalManager::Instance()->CommandSignalManager.GameContinueSignal.Dispatch(view->OutFlag);
}

// Both close buttons end here and differ only in the source name sent to analytics. With 5 stars
// the first press shows the warning and the second fails the level; with 0 stars there is nothing
// to lose, so the first press fails it at once.
void OutOfBoxUIMediator::CloseAttempt(const char* source) {
    OutOfBoxUIView* view = View();
    if (!view || view->HasContinued) return;
    if (view->ClickCloseCount == 0 && GameModel::Instance()->StarCount > 0) {
        // The first attempt only warns that the stars of the level will be lost.
        MetaScreens::SetShown(view->AlertInfo, true);
        // Counted even if the warning widget is missing, so the next press still gets through.
        ++view->ClickCloseCount;
        MetaScreens::PlaySound(AudioId::Correct);
        if (view->AlertInfo) {
            engine::Ref<engine::Transform> alert(view->AlertInfo->GetTransform());
            // The warning starts flat, with a vertical scale of 0, and unfolds to full height.
            alert->SetLocalScale({1, 0, 1});
            // Getter and setter hold a reference and test it on each call, because the popup can
            // be destroyed while the tween runs.
            tween::Tweens::To<engine::Vector3>([alert] { return alert ? alert->LocalScale() : engine::Vector3(1, 1, 1); },
                                               [alert](engine::Vector3 v) { if (alert) alert->SetLocalScale(v); },
                                               engine::Vector3(1, 1, 1), kAlertGrowSeconds)
                .SetTarget(alert.Get());
        }
    } else {
        // Giving up sets the latch too; a video answer arriving later must not continue a level
        // that has already failed.
        view->HasContinued = true;
        MetaScreens::PlaySound(AudioId::GameOver);
        MetaScreens::Close(UIDefine::Name::OutOfBox);
        MetaScreens::Open(UIDefine::Name::LevelFailed);
    }
    // Sent for the warning press as well as for the final one.
    SpriteManager::GetSingleton()->SendFailedClickCloseEvent(source);
}

void OutOfBoxUIMediator::OnRegister() {
    OutOfBoxUIView* view = View();
    if (!view) return;
    ListenView();
    // The actions are keyed by the widget itself. A widget that was not found gives a null key,
    // and all such entries share the one slot that is erased at the end.
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Quit.Get()] = [this] { CloseAttempt("ClickTopRightClose"); };
    actions[view->Quit2.Get()] = [this] { CloseAttempt("ClickCloseButton"); };
    actions[view->AdContinue.Get()] = [this] {
        OutOfBoxUIView* v = View();
        if (!v || v->HasContinued) return;
        // The answer may come after the popup moved on: it acts only on the show that asked.
        engine::Ref<OutOfBoxUIView> asked(v);
        // Copied by value: if show 3 asks and the popup is up again as show 4 when the answer
        // comes, 3 differs from 4 and the answer is dropped.
        const int show = v->ShowCount;
        GameModel::Instance()->PlayRewardVideo(
            [this, asked, show] {
                // The latch is tested again here because the player may have paid coins or given
                // up while the video was pending.
                if (!asked || asked->ShowCount != show || asked->HasContinued || !asked->IsActive) return;
                Continue();
                PlayerModel::Instance()->SetHaveGetVideoReward(true);
            },
            nullptr, "adContinue");
        // Reports the press itself, whether or not the video is watched to its end.
        SpriteManager::GetSingleton()->SendFailedClickContinueEvent("ClickADContinue");
    };
    actions[view->CoinContinue.Get()] = [this] {
        OutOfBoxUIView* v = View();
        if (!v || v->HasContinued) return;
        PlayerModel* player = PlayerModel::Instance();
        SpriteManager* events = SpriteManager::GetSingleton();
        // Exactly 100 coins are enough; with 99 the shop opens instead.
        if (player->GetItemCnt(GameItem::Coin) >= OutOfBoxUIView::ContinueCoins) {
            events->SendFailedClickContinueEvent("ClickCoinContinue");
            // Sets the latch before the coins are taken, so a repeated press cannot charge twice.
            Continue();
            player->ChangeItemCnt(GameItem::Coin, -OutOfBoxUIView::ContinueCoins, true);
            // The balance is read after the deduction, so it is the amount that remains.
            events->SendSpendCoinEvent(OutOfBoxUIView::ContinueCoins, player->GetItemCnt(GameItem::Coin), "continue");
        } else {
            // HasContinued stays false on this path, so the player can buy coins and then press
            // continue again.
            events->SendBuyClickEvent("continueOpenShop");
            MetaScreens::Open(UIDefine::Name::Shop);
            GameModel::Instance()->ShowPopupTip(LanguageId::NotEnoughCoins);
        }
    };
    actions[view->AddCoinFreeBtn.Get()] = [this] {
        // This callback captures nothing of the popup: the coins are credited to the player even
        // if the popup has gone by then.
        GameModel::Instance()->PlayRewardVideo(
            [] {
                PlayerModel* player = PlayerModel::Instance();
                player->ChangeItemCnt(GameItem::Coin, OutOfBoxUIView::FreeCoins, true);
                SpriteManager::GetSingleton()->SendGetCoinEvent(OutOfBoxUIView::FreeCoins, player->GetItemCnt(GameItem::Coin),
                                                            "rewardADGameOver");
            },
            nullptr, "continueGetCoin");
        SpriteManager::GetSingleton()->SendFailedClickFreeCoinEvent("ClickGetFreeCoin");
    };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
