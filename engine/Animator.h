#pragma once
// A state machine of clips driven by an animator controller (engine/AnimationClip.h). One layer:
// the current state's clip is sampled onto the object's tree at the state's time, which the
// frame advances by the scaled delta time while the animator is enabled; Update(dt) advances it
// by hand, enabled or not. Clips that do not loop hold their last frame.
//
// The recorder keeps the values an Update sampled: StartRecording takes the pose at
// recorderStartTime, each later Update adds one frame at the recording's time plus its delta,
// up to the frame count. In playback Update(dt) sets the recorded values at playbackTime
// (linear between frames, clamped into the recording) instead of advancing the state.
//
// Animated properties: "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z" of
// the transform at the curve's path below the animator, and "fieldOfView" of a camera there.
// In templates: {"type": "Animator", "fields": {"controller": "Anims/Camera", "enabled": true}}.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"

namespace engine {

class Animator : public Script {
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1;

    // The state by name on layer 0 (any other layer is layer 0 here). A finite normalized time
    // starts it there; without one a new state starts at 0 and the current one goes on. The
    // pose changes at the next update. An unknown state is a logged warning.
    void Play(const std::string& stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // Advances the current state (the default one if none) by deltaSeconds and samples it.
    void Update(float deltaSeconds);
    // Back to the controller's default state at time 0.
    void Rebind();

    bool HasState(const std::string& stateName) const;
    const std::string& CurrentStateName() const { return _stateName; }
    float CurrentStateTime() const { return _time; }
    // The state's time over its clip's length (0 for a clip of no length).
    float CurrentNormalizedTime() const;
    // The clips of the controller's states, in state order.
    std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const;

    // Recorder. A frame count below 1 records nothing.
    float recorderStartTime = 0;
    float RecorderStopTime() const { return _recorderStopTime; }
    void StartRecording(int frameCount);
    void StopRecording();
    void StartPlayback();
    void StopPlayback();
    bool IsRecording() const { return _recording; }
    bool IsPlayingBack() const { return _playingBack; }
    int RecordedFrameCount() const { return static_cast<int>(_frames.size()); }
    float playbackTime() const { return _playbackTime; }
    void SetPlaybackTime(float time);

    void CopyFrom(const Animator& original, const class CloneMap& map);

protected:
    void Update() override;

private:
    struct Value {
        std::string path, property;
        float value = 0;
    };
    struct Frame {
        float time = 0;
        std::vector<Value> values;
    };
    const AnimatorController::State* CurrentState() const;
    // The current state's values at its time, without applying them.
    std::vector<Value> Sample() const;
    void Apply(const std::vector<Value>& values);
    void ApplyPlayback();

    std::string _stateName;
    float _time = 0;
    bool _recording = false, _playingBack = false;
    int _recordLimit = 0;
    float _recorderStopTime = 0, _playbackTime = 0;
    std::vector<Frame> _frames;
};

}  // namespace engine
