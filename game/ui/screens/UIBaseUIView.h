#pragma once
// The bases of the framework's own screens, the message boxes: a view with the UI signals, and
// a mediator with the screen manager and the UI signals that routes its view's clicks and may
// map buttons to actions.
#include <functional>
#include <map>
#include <string>

#include "engine/Text.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/widgets/EventTriggerListener.h"

class UIBaseUIView : public UIView {
public:
    ::UISignalManager* SignalManager = nullptr;

    // Before the base: the first show's hooks run inside it and may close the box.
    void Inject(context::InjectionBinder& binder) override;

protected:
    // A label of the template; a missing one is skipped.
    static void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text);
    // Replaces the button's click handlers (the view's routing included) by the action alone:
    // no click sound, haptic or click count. An empty action makes the button do nothing.
    static void ReplaceClick(const engine::Ref<EventTriggerListener>& button, std::function<void()> action);

    UIBaseUIView() = default;
};

class UIBaseUIMediator : public UIMediator {
public:
    using Actions = std::map<const EventTriggerListener*, std::function<void()>>;

    ::UIModel* Model = nullptr;
    ::UISignalManager* SignalManager = nullptr;

    void Inject(context::InjectionBinder& binder) override;
    // Listens to the view's clicks, builds the action map (when the box has one), then the base.
    void OnRegister() override;

protected:
    UIBaseUIMediator() = default;
    // Fills the map of the box's mapped buttons; false for a box without one.
    virtual bool BuildActions(Actions& actions) {
        (void)actions;
        return false;
    }
    // CloseUISignal with the box's own screen name.
    void CloseBox() const;
};
