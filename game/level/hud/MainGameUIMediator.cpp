/*
 * Connects the level screen's buttons, the game signals and the bus messages to the view's
 * methods. OnRegister fills the table of button actions and adds the listeners, and OnRemove takes
 * the same listeners off again, so the two lists have to be changed together. Signals are bound to
 * the view and messages to the mediator itself. The booster buttons share one pattern: leave if
 * locked, resume a paused game, then start the booster.
 */
#include "game/level/hud/MainGameUIMediator.h"

#include "game/frame/context/GameSignalManager.h"
#include "game/level/hud/MainGameUIView.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/shop/ShopManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "toolkit/MsgType.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

// OnRegister and OnRemove both walk this list, so an item added here is listened to and released
// alike.
constexpr GameItem kCountedItems[] = {GameItem::Hint, GameItem::Undo, GameItem::Shuffle, GameItem::Freeze};

}  // namespace

// Null when the current view is missing or of another type; the callers check for it.
MainGameUIView* MainGameUIMediator::View() const { return dynamic_cast<MainGameUIView*>(GetView()); }

void MainGameUIMediator::Resume() {
    MainGameUIView* view = View();
    // GameContinue gives extra time only for flag 1, so 2 resumes with the seconds that were left.
    if (view && GameModel::Instance()->IsPaused) view->GameContinue(2);
}

void MainGameUIMediator::OnRegister() {
    MainGameUIView* view = View();
    if (!view) return;
    ListenView();
    GameModel* game = GameModel::Instance();
    PlayerModel* player = PlayerModel::Instance();
    auto& actions = ViewEventTriggerActions.emplace();
    // The actions hold the plain view pointer, so they may be run only while that view exists.
    actions[view->Pause.Get()] = [view] {
        // The clocks are stopped before the popup is asked for, so no level time runs out behind
        // it.
        view->PauseGame();
        OpenUICommandParam param;
        param.UIName = UIDefine::Name::Pause;
        UISignalManager::Instance()->OpenUISignal.Dispatch(param);
    };
    actions[view->NoADButton.Get()] = [] {
        ShopManager* shop = ShopManager::Instance();
        if (shop->IsBuyRemoveAD()) return;
        shop->OpenBuyRemoveADS("gameNoadsButton");
    };
    actions[view->HintButton.Get()] = [this, view, game, player] {
        if (!game->IsUnlockItemHint()) return;
        // The guide for this button pauses the game when it is shown, so a tap on the button has
        // to finish the guide and then resume play.
        player->GuideFinish(GuideID::ClickHintTool);
        Resume();
        Signals().GameHintSignal.Dispatch(view->HintButton ? view->HintButton->GetTransform() : nullptr);
    };
    actions[view->UndoButton.Get()] = [this, view, game] {
        if (!game->IsUnlockItemUndo()) return;
        Resume();
        // The signal carries the icon's transform, or null when the icon is not bound.
        Signals().GameUndoSignal.Dispatch(view->UndoImage ? view->UndoImage->GetTransform() : nullptr);
    };
    actions[view->ShuffleButton.Get()] = [this, view, game] {
        if (!game->IsUnlockItemShuffle()) return;
        Resume();
        Signals().GameShuffleSignal.Dispatch(view->ShuffleImage ? view->ShuffleImage->GetTransform() : nullptr);
    };
    actions[view->FrozenButton.Get()] = [this, view, game, player] {
        if (!game->IsUnlockItemFrozen()) return;
        player->GuideFinish(GuideID::ClickFreezeTool);
        // Resume has to come before FrozenGame. With no freeze in stock FrozenGame pauses the game
        // and opens the purchase popup, and a later Resume would start the clock again behind it.
        // With one in stock it takes off the level clock that Resume has just started.
        Resume();
        view->FrozenGame();
    };
    // Buttons that are not bound all land under the null key, so one erase clears their actions.
    actions.erase(nullptr);

    auto& s = Signals();
    s.DeleteOnePairSignal.AddListener(decltype(s.DeleteOnePairSignal)::Listener::Bind(view, &MainGameUIView::DeleteModelHandler));
    s.Start3DGameSignal.AddListener(decltype(s.Start3DGameSignal)::Listener::Bind(view, &MainGameUIView::StartGame));
    // The view chooses here between the hard level banner and starting play at once; both ways end
    // in its StartPlayEnd.
    s.StartPlayEndSignal.AddListener(decltype(s.StartPlayEndSignal)::Listener::Bind(view, &MainGameUIView::ShowHardLevelEffect));
    s.Pause3DGameSignal.AddListener(decltype(s.Pause3DGameSignal)::Listener::Bind(view, &MainGameUIView::PauseGame));
    s.GameContinueSignal.AddListener(decltype(s.GameContinueSignal)::Listener::Bind(view, &MainGameUIView::GameContinue));
    s.Finish3DGameSignal.AddListener(decltype(s.Finish3DGameSignal)::Listener::Bind(view, &MainGameUIView::GameFinish));
    // Each pick sets the view's idle count back to zero, which holds off the automatic hint and
    // the glow.
    s.PickOneModelSignal.AddListener(decltype(s.PickOneModelSignal)::Listener::Bind(view, &MainGameUIView::PickOneModel));
    s.GamePickedChangeSignal.AddListener(
        decltype(s.GamePickedChangeSignal)::Listener::Bind(view, &MainGameUIView::GamePickedCountChange));
    for (GameItem item : kCountedItems)
        Message::AddListener(item, Halvex::MessageListener::Bind(this, &MainGameUIMediator::OnItemChanged));
    Message::AddListener(MsgType::BuyCompleted, Halvex::MessageListener::Bind(this, &MainGameUIMediator::OnBuyCompletedMessage));
    MatchBaseUIMediator::OnRegister();
}

// Drops the payload so that the message can use the public OnBuyCompleted.
void MainGameUIMediator::OnBuyCompletedMessage(const std::any&) { OnBuyCompleted(); }

void MainGameUIMediator::OnItemChanged(const std::any&) {
    // The payload is not read: whichever item changed, the labels of all unlocked boosters are
    // refreshed.
    if (MainGameUIView* view = View()) view->ResetItemCount();
}

void MainGameUIMediator::OnBuyCompleted() {
    // The message can stand for other purchases too, so the shop is asked whether ad removal is
    // owned.
    if (!ShopManager::Instance()->IsBuyRemoveAD()) return;
    if (MainGameUIView* view = View()) view->RefreshRemoveAD();
}

void MainGameUIMediator::OnRemove() {
    MatchBaseUIMediator::OnRemove();
    MainGameUIView* view = View();
    if (view) {
        auto& s = Signals();
        s.DeleteOnePairSignal.RemoveListener(decltype(s.DeleteOnePairSignal)::Listener::Bind(view, &MainGameUIView::DeleteModelHandler));
        s.Start3DGameSignal.RemoveListener(decltype(s.Start3DGameSignal)::Listener::Bind(view, &MainGameUIView::StartGame));
        s.StartPlayEndSignal.RemoveListener(
            decltype(s.StartPlayEndSignal)::Listener::Bind(view, &MainGameUIView::ShowHardLevelEffect));
        s.Pause3DGameSignal.RemoveListener(decltype(s.Pause3DGameSignal)::Listener::Bind(view, &MainGameUIView::PauseGame));
        s.GameContinueSignal.RemoveListener(decltype(s.GameContinueSignal)::Listener::Bind(view, &MainGameUIView::GameContinue));
        s.Finish3DGameSignal.RemoveListener(decltype(s.Finish3DGameSignal)::Listener::Bind(view, &MainGameUIView::GameFinish));
        s.PickOneModelSignal.RemoveListener(decltype(s.PickOneModelSignal)::Listener::Bind(view, &MainGameUIView::PickOneModel));
        s.GamePickedChangeSignal.RemoveListener(
            decltype(s.GamePickedChangeSignal)::Listener::Bind(view, &MainGameUIView::GamePickedCountChange));
    }
    // These listeners belong to the mediator, so they are removed even when the view is already
    // gone.
    for (GameItem item : kCountedItems) Message::RemoveListener(item, Halvex::MessageListener::Bind(this, &MainGameUIMediator::OnItemChanged));
    Message::RemoveListener(MsgType::BuyCompleted, Halvex::MessageListener::Bind(this, &MainGameUIMediator::OnBuyCompletedMessage));
}
