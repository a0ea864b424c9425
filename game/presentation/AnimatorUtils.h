#pragma once
// Fixed manipulations of animators: a clean start at the end of the frame after a reset to
// "Default", freezing a camera or model on a state's first frame or a clip's end, and scrubbing
// through a recorded stretch of animation with a tween.
#include <optional>
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/SceneObject.h"

class AnimatorBehaviourHelper : public engine::Script {
public:
    // Only on an object active in the hierarchy: Stop now, the state (or "Run" for an empty
    // name) at the end of the frame.
    void Play(const std::string& animationName);
    // The animator updated by 0 s, then its state "Default".
    void Stop();

    static void Fields(engine::FieldTable<AnimatorBehaviourHelper>&) {}

private:
    engine::Routine PrivatePlay(std::string animationName);
};
ENGINE_COMPONENT(AnimatorBehaviourHelper);

class AnimatorUtils {
public:
    // Gets or adds the animator; the loaded controller (none on failure) is set and rebound
    // when the loader answers.
    static void CreateAnimator(engine::SceneObject* go, const std::string& animatorControllerResourcePath);
    static void PlayAnimator(engine::Animator* animator, const std::string& animatorName);
    static void StopAnimator(engine::Animator* animator);
    // On a clip animation component; no name means its default clip. True when that clip's
    // state exists and has run to its end (normalized time 1 or more).
    static bool AnimationIsPlayFinsh(engine::Animation* animationComponent, const std::optional<std::string>& chipname);
    // Enabled, the state at normalized time 0 on layer 0, updated by 0 s, disabled again.
    static void SetAnimationFirstFarme(engine::Animator* animator, const std::string& chipname);
    // On a clip animation component; no name means its default clip. The clip's state posed at
    // its end and switched off again, so the object holds the last frame.
    static void SetAnimationLastFarme(engine::Animation* animationComponent, const std::optional<std::string>& chipname);
    // Records frameCount frames at 60 a second, then tweens the playback time from fromTime to
    // toTime (clamped into the recording) over `time` seconds; -1 takes |toTime - fromTime|.
    static void PlayAnimationClip(engine::Animator* animator, float fromTime, float toTime, float time, int frameCount);
    static void LocationAnimatorFrame(engine::Animator*, float) {}
    // With a clip of that name in the controller: enabled, its length logged, updated by it.
    // Otherwise updated by 0 s.
    static void SetAnimatorLastFarme(engine::Animator* animator, const std::string& chipname);
};
