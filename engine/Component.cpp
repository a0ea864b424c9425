#include "engine/Component.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const { return _owner ? _owner->GetTransform() : nullptr; }

const std::string& Component::Tag() const {
    static const std::string untagged = "Untagged";
    return _owner ? _owner->Tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return Tag() == tag; }

bool Component::IsActiveAndEnabled() const {
    return _owner && _awake && !_destroying && !_owner->IsDestroying() && _owner->ActiveInHierarchy() && IsEnabled();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    World::Get().SetEnabled(this, enabled);
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string_view name) {
    return World::Get().StartRoutine(this, std::move(routine), std::string(name));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    auto state = handle.State();
    if (state && state->host.Get() == this) World::Get().StopRoutine(state);
}

void Behaviour::StopRoutine(std::string_view name) {
    std::string n(name);
    World::Get().StopRoutines(this, &n);
}

void Behaviour::StopAllRoutines() { World::Get().StopRoutines(this, nullptr); }

}  // namespace engine
