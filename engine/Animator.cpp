/*
 * Plays an animator controller's clips onto a tree of transforms and can record and replay the
 * sampled values. An update finds the current state by name, moves its time on, samples the clip's
 * curves into a list of values and applies that list to the tree. Recording stores the same lists
 * with times, and playback blends two of them instead of advancing the state. Play and Rebind
 * change just the name and time, so the pose follows at the next update.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Registers the type and its controller field once; the field lookup makes a repeated call
// harmless.
bool Describe() {
    ComponentType& type = ComponentTypes::Register<Animator>();
    if (type.FindField("controller")) return true;
    ComponentField controller;
    controller.name = "controller";
    // False for a value that is not a string or a controller that does not load; the component
    // then keeps the controller it had.
    controller.read = [](Component& c, const nlohmann::json& j, const TemplateRefs&) {
        if (!j.is_string()) return false;
        auto loaded = Resources::Load<AnimatorController>(j.get<std::string>());
        if (!loaded) return false;
        static_cast<Animator&>(c).runtimeAnimatorController = std::move(loaded);
        return true;
    };
    // The type's own copy hook shares the controller.
    controller.copy = [](const Component&, Component&, const CloneMap&) {};
    type.fields.push_back(std::move(controller));
    return true;
}
// Initialising this constant is what runs the registration, so nothing needs to call it by hand.
[[maybe_unused]] const bool registered = Describe();

// The clip time of a state time: looping clips wrap, the others hold their ends.
float ClipTime(const AnimationClip& clip, float time) {
    const float length = clip.Length();
    if (length <= 0) return 0;
    if (clip.IsLooping()) {
        // fmod keeps the sign of the time, so backward play needs the shift: with length 2, time 5
        // gives 1 and time -0.5 gives 1.5.
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

// -1 for any other letter; callers must rule it out before SetAxis, which takes everything but 0
// and 1 as z.
int Axis(char c) { return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1; }

void SetAxis(Vector3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

}  // namespace

void Animator::Play(const std::string& stateName, int /*layer*/, float normalizedTime) {
    const AnimatorController::State* state =
        runtimeAnimatorController ? runtimeAnimatorController->FindState(stateName) : nullptr;
    if (!state) {
        Log::Warning("Animator.Play: no state " + stateName + " on " + (GetSceneObject() ? GetSceneObject()->Name() : ""));
        return;
    }
    // Compared before the name is overwritten, since the last branch needs to know whether the
    // state changed.
    const bool restart = stateName != _stateName;
    _stateName = stateName;
    // The default of minus infinity fails this test and means no time was given. With a clip of
    // length 4, 0.5 starts at 2; a state without a clip starts at 0.
    if (std::isfinite(normalizedTime)) {
        const float length = state->clip ? state->clip->Length() : 0;
        _time = normalizedTime * length;
    } else if (restart) {
        _time = 0;
    }
}

void Animator::Rebind() {
    _stateName = runtimeAnimatorController ? runtimeAnimatorController->DefaultState() : std::string();
    _time = 0;
}

bool Animator::HasState(const std::string& stateName) const {
    return runtimeAnimatorController && runtimeAnimatorController->FindState(stateName);
}

// Looked up by name on each call, so a replaced controller leaves no stale pointer; null when the
// name is not in it.
const AnimatorController::State* Animator::CurrentState() const {
    return runtimeAnimatorController ? runtimeAnimatorController->FindState(_stateName) : nullptr;
}

// Not wrapped: a looping clip of length 2 at time 5 gives 2.5, so the whole part counts the
// finished rounds.
float Animator::CurrentNormalizedTime() const {
    const AnimatorController::State* state = CurrentState();
    const float length = state && state->clip ? state->clip->Length() : 0;
    return length > 0 ? _time / length : 0;
}

// States without a clip are skipped, so positions need not match those of the states, and a clip
// used by two states appears twice.
std::vector<std::shared_ptr<AnimationClip>> Animator::AnimationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    if (runtimeAnimatorController)
        for (const auto& s : runtimeAnimatorController->States())
            if (s.clip) clips.push_back(s.clip);
    return clips;
}

void Animator::Update(float deltaSeconds) {
    if (!runtimeAnimatorController) return;
    // Comes before the time step, so playback neither moves the state's time nor adds recorded
    // frames.
    if (_playingBack) {
        ApplyPlayback();
        return;
    }
    // Covers the first update as well as a controller that lacks the current state's name.
    if (!CurrentState()) Rebind();
    _time += deltaSeconds * speed;
    std::vector<Value> values = Sample();
    Apply(values);
    // The pose from StartRecording counts towards the limit: a count of 3 leaves room for two
    // updates.
    if (_recording && static_cast<int>(_frames.size()) < _recordLimit) {
        // Recording time adds the plain delta, without speed. From start 0, two updates of 0.1
        // give frames at 0, 0.1 and 0.2.
        const float at = (_frames.empty() ? recorderStartTime : _frames.back().time) + deltaSeconds;
        _frames.push_back(Frame{at, std::move(values)});
        _recorderStopTime = at;
    }
}

void Animator::Update() {
    if (IsActiveAndEnabled()) Update(Time::DeltaTime());
}

std::vector<Animator::Value> Animator::Sample() const {
    std::vector<Value> values;
    const AnimatorController::State* state = CurrentState();
    if (!state || !state->clip) return values;
    const float t = ClipTime(*state->clip, _time);
    // Values keep the order of the curves; ApplyPlayback pairs two frames by that index.
    for (const ClipCurve& c : state->clip->Curves()) values.push_back(Value{c.path, c.property, c.Evaluate(t)});
    return values;
}

void Animator::Apply(const std::vector<Value>& values) {
    Transform* root = GetTransform();
    if (!root) return;
    for (const Value& v : values) {
        Transform* t = v.path.empty() ? root : root->Find(v.path);
        // A path with no transform under the animator is skipped, and the other values still
        // apply.
        if (!t) continue;
        const std::string& p = v.property;
        // "localPosition.x" splits into the head "localPosition" and axis 0; a name without such
        // an ending keeps axis -1 and is compared whole.
        const int axis = p.size() >= 2 && p[p.size() - 2] == '.' ? Axis(p.back()) : -1;
        const std::string_view head = axis < 0 ? std::string_view(p) : std::string_view(p).substr(0, p.size() - 2);
        if (axis >= 0 && head == "localPosition") {
            // Each curve drives one axis, so the vector is read first to keep the other two.
            Vector3 e = t->LocalPosition();
            SetAxis(e, axis, v.value);
            t->SetLocalPosition(e);
        } else if (axis >= 0 && head == "localEulerAngles") {
            Vector3 e = t->LocalEulerAngles();
            SetAxis(e, axis, v.value);
            t->SetLocalEulerAngles(e);
        } else if (axis >= 0 && head == "localScale") {
            Vector3 e = t->LocalScale();
            SetAxis(e, axis, v.value);
            t->SetLocalScale(e);
        } else if (p == "fieldOfView") {
            if (auto* camera = t->GetSceneObject()->GetComponent<Camera>()) camera->fieldOfView = v.value;
        }
    }
}

void Animator::StartRecording(int frameCount) {
    _frames.clear();
    _recordLimit = std::max(0, frameCount);
    _recorderStopTime = recorderStartTime;
    _recording = _recordLimit > 0;
    if (!_recording || !runtimeAnimatorController) return;
    if (!CurrentState()) Rebind();
    // Sampled without being applied, so starting a recording does not move the object.
    _frames.push_back(Frame{recorderStartTime, Sample()});
}

void Animator::StopRecording() { _recording = false; }

void Animator::StartPlayback() {
    _playingBack = true;
    // Brings a time set for an earlier recording into the range of this one.
    _playbackTime = std::clamp(_playbackTime, recorderStartTime, _recorderStopTime);
}

void Animator::StopPlayback() { _playingBack = false; }

void Animator::SetPlaybackTime(float time) { _playbackTime = std::clamp(time, recorderStartTime, _recorderStopTime); }

void Animator::ApplyPlayback() {
    if (_frames.empty()) return;
    // The first frame at or past the playback time; the one before it is then the earlier end of
    // the blend.
    auto after = std::find_if(_frames.begin(), _frames.end(), [this](const Frame& f) { return f.time >= _playbackTime; });
    if (after == _frames.begin() || after == _frames.end()) {
        Apply(after == _frames.end() ? _frames.back().values : after->values);
        return;
    }
    const Frame& b = *after;
    const Frame& a = *(after - 1);
    const float span = b.time - a.time;
    // Between frames at 1 and 3, time 1.5 gives 0.25, so values 2 and 6 blend to 3. Without a span
    // the later frame wins and nothing is divided by zero.
    const float k = span > 0 ? (_playbackTime - a.time) / span : 1;
    std::vector<Value> mixed = a.values;
    // Stops at the shorter list; values with no partner in the later frame stay as the earlier one
    // had them.
    for (std::size_t i = 0; i < mixed.size() && i < b.values.size(); ++i)
        mixed[i].value = a.values[i].value + (b.values[i].value - a.values[i].value) * k;
    Apply(mixed);
}

// The copy shares the controller and goes on from the same state and time. Recorded frames,
// recorder times and the recording and playback flags are not carried over.
void Animator::CopyFrom(const Animator& original, const CloneMap&) {
    runtimeAnimatorController = original.runtimeAnimatorController;
    speed = original.speed;
    _stateName = original._stateName;
    _time = original._time;
}

}  // namespace engine
