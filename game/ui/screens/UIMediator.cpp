/*
 * Routes clicks on a screen's buttons to the actions its mediator registered. ListenView
 * subscribes OnClick to the view, OnRegister flattens button rows into the single-button table,
 * and OnClick looks the button up there. OnRemove undoes both.
 */
#include "game/ui/screens/UIMediator.h"

#include "game/assets/audio/AudioManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/services/report/GameReportManager.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/widgets/EventTriggerListener.h"
#include "toolkit/VibrationHelper.h"

namespace {
constexpr int kLightImpactHaptic = 4;
}

void UIMediator::OnRegister() {
    MarkRegistered();
    if (!ArrayViewEventTriggerActions) return;
    // Rows are merged into the single table, so without it the row buttons would stay dead; this
    // is logged.
    if (!ViewEventTriggerActions) {
        LogManager::LogError(
            "ViewEventTriggerActions is null\n1、base.OnRegister() 调用在 ViewEventTriggerActions  和 "
            "ArrayViewEventTriggerActions 实例化之后\n2、如果只实例化 ArrayViewEventTriggerActions "
            "，请也实例化ViewEventTriggerActions");
        return;
    }
    for (const auto& [listeners, action] : *ArrayViewEventTriggerActions)
        for (int i = 0; i < static_cast<int>(listeners.size()); ++i)
            ViewEventTriggerActions->try_emplace(listeners[i], [action = action, i] {
                if (action) action(i);
            });
}

void UIMediator::OnRemove() {
    if (UIView* view = _listenedView.Get())
        view->OnClickSignal.RemoveListener(ClickSignal::Listener::Bind(this, &UIMediator::OnClick));
    _listenedView = nullptr;
    ViewEventTriggerActions.reset();
    ArrayViewEventTriggerActions.reset();
}

UIView* UIMediator::GetUIView() const { return dynamic_cast<UIView*>(GetView()); }

void UIMediator::ListenView() {
    UIView* view = GetUIView();
    // A second call for the same view returns here, so one click never runs OnClick twice.
    if (!view || _listenedView.Get() == view) return;
    _listenedView = view;
    view->OnClickSignal.AddListener(ClickSignal::Listener::Bind(this, &UIMediator::OnClick));
}

void UIMediator::OnClick(EventTriggerListener* listener) {
    if (!ViewEventTriggerActions || !listener) return;
    auto it = ViewEventTriggerActions->find(listener);
    // A button without an action gives no sound, haptic or count.
    if (it == ViewEventTriggerActions->end() || !it->second) return;
    if (AudioManager* audio = ManagerMediator::AudioManager()) audio->Play(AudioId::Button, nullptr);
    if (auto* vibration = Halvex::VibrationHelper::Instance()) vibration->Haptic(kLightImpactHaptic);
    // Counted before the action, which may destroy the listener's object.
    GameReportManager::Instance()->AddClick(listener->GetSceneObject()->Name());
    // The action may close the screen and so clear the table: run a copy.
    auto action = it->second;
    action();
}

// A closed screen's mediator is removed at the close and destroyed later: its removal runs once.
void UIMediator::OnDestroy() { Remove(); }

void UIMediator::CloseUI() {
    Remove();
    engine::Object::Destroy(GetSceneObject());
}
