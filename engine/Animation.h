#pragma once
// Legacy clip animation: clips added under a name, each with a state (enabled, time, speed,
// wrap mode), played by name and advanced by the scaled frame time. Playing a clip stops the
// others. At its end a Once clip stops and rewinds, a ClampForever clip holds its last frame
// and plays on, Loop and PingPong run without end. Sampling poses the object's tree: a curve's
// path names the object below this one ("" for itself) and its property one of
// "localPosition.x|y|z", "localScale.x|y|z" and "localEulerAngles.x|y|z"; other properties are
// left alone. A template gives the clips by resource path:
//     {"type": "Animation", "fields": {"clip": "Anims/Tank_Stand", "animations": ["Anims/Tank_Stand"],
//                                      "playAutomatically": false}}
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip) : _name(std::move(name)), _clip(std::move(clip)) {}

    const std::string& name() const { return _name; }
    const std::shared_ptr<AnimationClip>& clip() const { return _clip; }
    float length() const { return _clip ? _clip->Length() : 0.0f; }
    // Time over length; past 1 for a looping clip that went round.
    float normalizedTime() const;
    void SetNormalizedTime(float value) { time = value * length(); }

    bool enabled = false;
    float time = 0;
    float speed = 1;
    float weight = 1;
    // Default: the clip's own mode.
    WrapMode wrapMode = WrapMode::Default;

private:
    std::string _name;
    std::shared_ptr<AnimationClip> _clip;
};

class Animation : public Script {
public:
    // The default clip, played by Play() and when the object starts with playAutomatically.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    // For clips whose own mode is Default.
    WrapMode wrapMode = WrapMode::Default;

    // A clip under a name; a state of that name is replaced.
    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& newName);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(_states.size()); }
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    // Null when no clip has that name.
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return _states; }

    // The default clip (added under its name when missing); false without one.
    bool Play();
    // Stops every other clip and plays this one, from its start unless it is playing already;
    // false without it.
    bool Play(const std::string& name);
    // Disabled and rewound.
    void Stop();
    void Stop(const std::string& name);
    void Rewind(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return IsPlaying(); }
    // Poses the tree at the current time of every enabled clip.
    void Sample();

    void CopyFrom(const Animation& original, const class CloneMap& map);
    static void Fields(FieldTable<Animation>& t);

protected:
    void Start() override;
    void Update() override;

private:
    WrapMode ModeOf(const AnimationState& state) const;
    void SampleState(const AnimationState& state, float time);

    std::vector<std::unique_ptr<AnimationState>> _states;
};
ENGINE_COMPONENT(Animation);

}  // namespace engine
