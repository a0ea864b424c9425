/*
 * Connects the message boxes to the UI signals: views and mediators pick up the signal manager at
 * injection, and a close is sent as a signal carrying the screen's name.
 */
#include "game/ui/screens/UIBaseUIView.h"

void UIBaseUIView::Inject(context::InjectionBinder& binder) {
    SignalManager = binder.GetInstance<UISignalManager>().get();
    UIView::Inject(binder);
}

void UIBaseUIView::SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* l = label.Get()) l->SetText(text);
}

void UIBaseUIView::ReplaceClick(const engine::Ref<EventTriggerListener>& button, std::function<void()> action) {
    EventTriggerListener* listener = button.Get();
    if (!listener) return;
    // Without the clear, a second call would stack handlers and one click would run both actions.
    listener->OnClickDelegate.Clear();
    listener->OnClickDelegate.Add([action = std::move(action)](engine::SceneObject*, engine::PointerEventData&) {
        if (action) action();
    });
}

void UIBaseUIMediator::Inject(context::InjectionBinder& binder) {
    // The base goes first, since the two members below are copied from what it holds.
    UIMediator::Inject(binder);
    Model = UIModel;
    SignalManager = UISignalManager;
}

void UIBaseUIMediator::OnRegister() {
    ListenView();
    Actions actions;
    // The map is in place before the base registers; on false the existing one is left alone.
    if (BuildActions(actions)) ViewEventTriggerActions = std::move(actions);
    UIMediator::OnRegister();
}

void UIBaseUIMediator::CloseBox() const {
    UIView* view = GetUIView();
    if (!view) return;
    (SignalManager ? SignalManager : ::UISignalManager::Instance())->CloseUISignal.Dispatch(view->UIName);
}
