#pragma once
// Base of every screen mediator: turns clicks on the screen's buttons into actions, with the
// click sound, a light haptic and the click count.
//
// A screen mediator, in OnRegister: subscribes OnClick to its view's OnClickSignal (ListenView),
// creates ViewEventTriggerActions (and ArrayViewEventTriggerActions when buttons come in rows),
// fills them, and calls UIMediator::OnRegister last. In OnRemove it calls UIMediator::OnRemove first,
// which unsubscribes and drops the tables.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/frame/context/MediatorBase.h"

class EventTriggerListener;
class UIView;

class UIMediator : public MediatorBase {
public:
    using ListenerArray = std::vector<const EventTriggerListener*>;

    // None until the screen's mediator creates it; an absent table counts as empty.
    std::optional<std::map<const EventTriggerListener*, std::function<void()>>> ViewEventTriggerActions;
    std::optional<std::map<ListenerArray, std::function<void(int)>>> ArrayViewEventTriggerActions;

    // Adds every row button of ArrayViewEventTriggerActions to ViewEventTriggerActions.
    void OnRegister() override;
    void OnRemove() override;
    // Removes the mediator, then its scene object.
    virtual void CloseUI();
    virtual void OnClick(EventTriggerListener* listener);

protected:
    // The view this mediator serves, as a screen view.
    UIView* GetUIView() const;
    // Subscribes OnClick to the view's click signal (once; OnRemove unsubscribes).
    void ListenView();
    void OnDestroy() override;

private:
    engine::Ref<UIView> _listenedView;
};
