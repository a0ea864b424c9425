/*
 * Answers a component's questions through its owner and runs a behaviour's enabling, routines and
 * timed calls. Enabling and routines are passed on to World. Timed calls are built on routines:
 * StartInvoke finds the method in the type's table, wraps it in RunInvoke and keeps the handle
 * under the method's name in _invokes, where cancelling and querying look it up.
 */
#include "engine/Component.h"

#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const { return _owner ? _owner->GetTransform() : nullptr; }

const std::string& Component::Tag() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string untagged = "Untagged";
    return _owner ? _owner->Tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return Tag() == tag; }

bool Component::IsActiveAndEnabled() const {
    return _owner && _awake && !_destroying && !_owner->IsDestroying() && _owner->ActiveInHierarchy() && IsEnabled();
}

bool Component::IsPendingDestroy() const {
    return IsAlive() && (_destroying || (_owner && _owner->IsDestroying()));
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // The flag changes before World is told, so code run from there already sees the new state.
    _enabled = enabled;
    World::Get().SetEnabled(this, enabled);
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string_view name) {
    return World::Get().StartRoutine(this, std::move(routine), std::string(name));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    auto state = handle.State();
    // A handle that is empty or belongs to another behaviour is ignored.
    if (state && state->host.Get() == this) World::Get().StopRoutine(state);
}

void Behaviour::StopRoutine(std::string_view name) {
    std::string n(name);
    World::Get().StopRoutines(this, &n);
}

// Null instead of a name selects every routine, timed calls included.
void Behaviour::StopAllRoutines() { World::Get().StopRoutines(this, nullptr); }

namespace {

// The method is taken by value so that the coroutine owns its copy across the waits. A delay of 2
// and a rate of 0.5 make calls due at about 2, 2.5 and 3 seconds.
Routine RunInvoke(Behaviour* self, std::function<void(Component&)> method, float delaySeconds, float repeatRate) {
    co_await WaitForSeconds{delaySeconds};
    method(*self);
    while (repeatRate > 0) {
        co_await WaitForSeconds{repeatRate};
        method(*self);
    }
}

}  // namespace

bool Behaviour::StartInvoke(std::string_view methodName, float delaySeconds, float repeatRate) {
    const ComponentType* type = ComponentTypes::Of(*this);
    const std::function<void(Component&)>* method = type ? type->FindMethod(methodName) : nullptr;
    if (!method) {
        Log::Error("Invoke: " + (type ? type->name : std::string("a component")) + " has no method '" +
                   std::string(methodName) + "' to call");
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Invoke: '" + std::string(methodName) + "' is not called, the behaviour is inactive or disabled");
        return false;
    }
    // Finished calls are dropped only here, so the queries below must still check IsRunning.
    std::erase_if(_invokes, [](const auto& i) { return !i.second.IsRunning(); });
    RoutineHandle handle = StartRoutine(RunInvoke(this, *method, delaySeconds, repeatRate), "Invoke " + std::string(methodName));
    // The first step has already run inside StartRoutine, so the routine may be over by now.
    if (handle.IsRunning()) _invokes.emplace_back(std::string(methodName), handle);
    return true;
}

void Behaviour::Invoke(std::string_view methodName, float delaySeconds) { StartInvoke(methodName, delaySeconds, 0); }

void Behaviour::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRate) {
    StartInvoke(methodName, delaySeconds, repeatRate);
}

void Behaviour::CancelInvoke() {
    // The list is emptied before anything stops, so the loop does not depend on _invokes staying
    // unchanged.
    auto pending = std::move(_invokes);
    _invokes.clear();
    for (auto& i : pending) StopRoutine(i.second);
}

void Behaviour::CancelInvoke(std::string_view methodName) {
    std::vector<RoutineHandle> stop;
    std::erase_if(_invokes, [&](const auto& i) {
        if (i.first != methodName) return false;
        stop.push_back(i.second);
        return true;
    });
    for (auto& h : stop) StopRoutine(h);
}

bool Behaviour::IsInvoking() const {
    for (const auto& i : _invokes)
        if (i.second.IsRunning()) return true;
    return false;
}

bool Behaviour::IsInvoking(std::string_view methodName) const {
    for (const auto& i : _invokes)
        if (i.first == methodName && i.second.IsRunning()) return true;
    return false;
}

}  // namespace engine
