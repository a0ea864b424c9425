#pragma once
// A clickable 3D object: a tap ray-cast onto its collider (tagged "ColliderTrigger") calls
// OnClick, which tells the click signal's listeners which object was hit.
#include "engine/Component.h"
#include "platform/context/Signal.h"

class PhysicsRaycastHitHelper : public engine::Script {
public:
    static constexpr const char* TriggerTag = "ColliderTrigger";

    context::Signal<PhysicsRaycastHitHelper*> ClickSignal;

    void OnClick() { ClickSignal.Dispatch(this); }
    // Enabling makes the action the one listener, tags the object and switches its collider on
    // as a trigger; disabling untags it and switches the collider off.
    void EnableTrigger(bool enable, context::Signal<PhysicsRaycastHitHelper*>::Listener clickAction);
};
