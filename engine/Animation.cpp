/*
 * Plays named clips by writing their curve values into the transforms of an object's tree. Clips
 * arrive from template fields or AddClip and become states; Play enables one state and switches
 * off the others, and Update advances the enabled ones. Update and Sample share one path: ModeOf
 * settles the wrap mode, Wrapped folds the time into the clip, and SampleState sets the
 * transforms. A state's own time stays unfolded, so it can run past the clip's length. The two
 * template fields are registered by a static initializer.
 */
#include "engine/Animation.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ComponentTypes.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// A value that is not a text gives null, which both field readers report as a failed read.
std::shared_ptr<AnimationClip> LoadClip(const nlohmann::json& j) {
    return j.is_string() ? Resources::Load<AnimationClip>(j.get<std::string>()) : nullptr;
}

// Registered up front, so that templates can name it; the clips are read by resource path.
bool Describe() {
    ComponentType& type = DescribeComponent<Animation>();
    // The fields are appended to a shared description, so a second call must not add them again.
    if (type.FindField("clip")) return true;
    ComponentField clip;
    clip.name = "clip";
    clip.read = [](Component& c, const nlohmann::json& j, const TemplateRefs&) {
        auto loaded = LoadClip(j);
        if (!loaded) return false;
        auto& animation = static_cast<Animation&>(c);
        animation.clip = loaded;
        // A state that already has this name is kept, for instance one made by an "animations"
        // list read earlier; AddClip would replace it.
        if (!animation.GetState(loaded->Name())) animation.AddClip(loaded, loaded->Name());
        return true;
    };
    // Nothing to do per field, since CopyFrom takes over the default clip.
    clip.copy = [](const Component&, Component&, const CloneMap&) {};
    type.fields.push_back(std::move(clip));
    ComponentField animations;
    animations.name = "animations";
    animations.read = [](Component& c, const nlohmann::json& j, const TemplateRefs&) {
        if (!j.is_array()) return false;
        for (const nlohmann::json& path : j) {
            // A bad entry ends the read with false, but the clips before it in the list stay
            // added.
            auto loaded = LoadClip(path);
            if (!loaded) return false;
            static_cast<Animation&>(c).AddClip(loaded, loaded->Name());
        }
        return true;
    };
    // CopyFrom rebuilds the states, so this field has nothing to copy either.
    animations.copy = [](const Component&, Component&, const CloneMap&) {};
    type.fields.push_back(std::move(animations));
    return true;
}
[[maybe_unused]] const bool registered = Describe();

// Folds a running time into the clip. With length 1, time 1.75 becomes 0.75 for Loop; for PingPong
// it lies on the way back and becomes 2 - 1.75 = 0.25. Other modes hold the nearer end.
float Wrapped(float time, float length, WrapMode mode) {
    // A zero length would make fmod return NaN.
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: return std::fmod(time, length);
        case WrapMode::PingPong: {
            const float t = std::fmod(time, 2 * length);
            return t <= length ? t : 2 * length - t;
        }
        default: return std::min(std::max(time, 0.0f), length);
    }
}

}  // namespace

float AnimationState::normalizedTime() const {
    const float l = length();
    return l > 0 ? time / l : 0.0f;
}

void Animation::Fields(FieldTable<Animation>& t) {
    t.Field("playAutomatically", &Animation::playAutomatically).Field("wrapMode", &Animation::wrapMode);
}

// The states are made anew through AddClip: the copy shares the clips but has its own states,
// stopped at time 0.
void Animation::CopyFrom(const Animation& o, const CloneMap&) {
    clip = o.clip;
    playAutomatically = o.playAutomatically;
    wrapMode = o.wrapMode;
    _states.clear();
    for (const auto& state : o._states) AddClip(state->clip(), state->name());
}

// A null clip is ignored. Replacing keeps the place in the list but destroys the old state, so a
// pointer got earlier from GetState is dangling afterwards. The new state starts disabled at time
// 0.
void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, const std::string& newName) {
    if (!newClip) return;
    for (auto& state : _states)
        if (state->name() == newName) {
            state = std::make_unique<AnimationState>(newName, std::move(newClip));
            return;
        }
    // The list holds pointers to the states, so its growth leaves the addresses given out by
    // GetState valid.
    _states.push_back(std::make_unique<AnimationState>(newName, std::move(newClip)));
}

void Animation::RemoveClip(const std::string& name) {
    std::erase_if(_states, [&](const auto& s) { return s->name() == name; });
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
    const AnimationState* state = GetState(name);
    return state ? state->clip() : nullptr;
}

// AddClip keeps names unique, so the first match is the only one.
AnimationState* Animation::GetState(const std::string& name) {
    for (auto& state : _states)
        if (state->name() == name) return state.get();
    return nullptr;
}

const AnimationState* Animation::GetState(const std::string& name) const {
    // Casting const away is harmless because the other overload only searches.
    return const_cast<Animation*>(this)->GetState(name);
}

bool Animation::Play() {
    if (!clip) return false;
    // The default clip is looked up by its asset name; a state added for it under another name is
    // not found here, and a second one is made.
    if (!GetState(clip->Name())) AddClip(clip, clip->Name());
    return Play(clip->Name());
}

bool Animation::Play(const std::string& name) {
    AnimationState* played = GetState(name);
    // Leaves before anything is stopped, so an unknown name does not interrupt the clip that is
    // playing.
    if (!played) return false;
    for (auto& state : _states)
        if (state.get() != played && state->enabled) {
            state->enabled = false;
            state->time = 0;
        }
    if (!played->enabled) played->time = 0;
    played->enabled = true;
    return true;
}

void Animation::Stop() {
    for (auto& state : _states) {
        state->enabled = false;
        state->time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* state = GetState(name)) {
        state->enabled = false;
        state->time = 0;
    }
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* state = GetState(name)) state->time = 0;
}

bool Animation::IsPlaying() const {
    for (const auto& state : _states)
        if (state->enabled) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* state = GetState(name);
    return state && state->enabled;
}

// The first mode that is not Default wins: the state's, then the clip's, then the component's, and
// Once if all are Default. A Default state with a Default clip on a Loop component therefore
// loops.
WrapMode Animation::ModeOf(const AnimationState& state) const {
    WrapMode mode = state.wrapMode;
    if (mode == WrapMode::Default && state.clip()) mode = state.clip()->GetWrapMode();
    if (mode == WrapMode::Default) mode = wrapMode;
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

void Animation::Sample() {
    // Several states can be enabled at once through the public flag; they are applied in list
    // order, so the later one wins on a shared property.
    for (const auto& state : _states)
        if (state->enabled) SampleState(*state, Wrapped(state->time, state->length(), ModeOf(*state)));
}

void Animation::SampleState(const AnimationState& state, float time) {
    if (!state.clip()) return;
    Transform* own = GetTransform();
    for (const ClipCurve& curve : state.clip()->Curves()) {
        Transform* target = curve.path.empty() ? own : own->Find(curve.path);
        // A path without an object skips only this curve; the rest of the clip still plays.
        if (!target) continue;
        const std::string& p = curve.property;
        const std::size_t dot = p.rfind('.');
        // Exactly one character must follow the last dot. In "localPosition.y" the dot is at 13
        // and the size is 15.
        if (dot == std::string::npos || dot + 2 != p.size()) continue;
        const std::string what = p.substr(0, dot);
        // Gives 0, 1 or 2 for x, y or z. Other letters fall outside, so "color.a" is skipped.
        const int axis = p.back() - 'x';
        if (axis < 0 || axis > 2) continue;
        const float value = curve.Evaluate(time);
        // Replaces one axis and keeps the other two as they are now, so separate curves for x, y
        // and z combine into one vector.
        auto set = [axis, value](Vector3 v) {
            (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
            return v;
        };
        if (what == "localPosition") target->SetLocalPosition(set(target->LocalPosition()));
        else if (what == "localScale") target->SetLocalScale(set(target->LocalScale()));
        else if (what == "localEulerAngles") target->SetLocalEulerAngles(set(target->LocalEulerAngles()));
    }
}

void Animation::Start() {
    if (playAutomatically && clip) {
        Play();
        // Poses the tree at time 0 at once instead of waiting for the first Update.
        Sample();
    }
}

void Animation::Update() {
    const float delta = Time::DeltaTime();
    for (const auto& state : _states) {
        if (!state->enabled) continue;
        state->time += delta * state->speed;
        const WrapMode mode = ModeOf(*state);
        // Must come before the end test, which resets the time. At time 1.02 in a Once clip of
        // length 1, Wrapped gives 1, so the last frame is set before the rewind.
        SampleState(*state, Wrapped(state->time, state->length(), mode));
        // A Once clip ends on its last frame, then stops and rewinds.
        if (mode == WrapMode::Once && state->time >= state->length()) {
            state->enabled = false;
            state->time = 0;
        }
    }
}

}  // namespace engine
