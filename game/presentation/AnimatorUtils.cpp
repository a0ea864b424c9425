/*
 * Starts, poses and scrubs animations. Play and stop requests for an Animator go through an
 * AnimatorBehaviourHelper on its object, since the start has to wait in a routine for the end of
 * the frame. The pose functions set a time and evaluate it at once, reaching Animation components
 * through ClipState. PlayAnimationClip first records the animator in fixed steps and then lets a
 * tween move the playback time.
 */
#include "game/presentation/AnimatorUtils.h"

#include <algorithm>
#include <cmath>

#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/core/MathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/tween/TweenBase.h"

namespace {

// The state of the named clip, or of the default clip for no name; null without one.
engine::AnimationState* ClipState(engine::Animation* animation, const std::optional<std::string>& chipname) {
    if (!engine::IsLive(animation)) return nullptr;
    // An empty string still counts as a name and is looked up; only an absent one selects the
    // default clip.
    if (chipname) return animation->GetState(*chipname);
    return animation->clip ? animation->GetState(animation->clip->Name()) : nullptr;
}

}  // namespace

void AnimatorBehaviourHelper::Play(const std::string& animationName) {
    // On an inactive object the request is dropped, not kept for a later activation.
    if (!GetSceneObject()->ActiveInHierarchy()) return;
    StartRoutine(PrivatePlay(animationName));
}

// The name is taken by value because the routine outlives the call, and a reference could dangle
// after the wait.
engine::Routine AnimatorBehaviourHelper::PrivatePlay(std::string animationName) {
    Stop();
    co_await engine::EndOfFrame{};
    // Fetched only after the wait, so an animator removed in the meantime is simply skipped.
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play(animationName.empty() ? "Run" : animationName);
}

void AnimatorBehaviourHelper::Stop() {
    auto* animator = GetComponent<engine::Animator>();
    if (!animator) return;
    animator->Update(0);
    animator->Play("Default");
}

void AnimatorUtils::CreateAnimator(engine::SceneObject* go, const std::string& animatorControllerResourcePath) {
    if (!go) return;
    // The loader may answer after the object is gone, so the callback holds a handle and checks it
    // instead of keeping a raw pointer.
    engine::Ref<engine::Animator> animator(SceneObjectHelper::TouchComponent<engine::Animator>(go));
    RRuntimeAnimatorControllerLoader::Load(animatorControllerResourcePath,
                                           [animator](bool isOk, std::shared_ptr<engine::AnimatorController> controller) {
                                               engine::Animator* a = animator.Get();
                                               if (!a) return;
                                               a->runtimeAnimatorController = isOk ? controller : nullptr;
                                               a->Rebind();
                                           });
}

void AnimatorUtils::PlayAnimator(engine::Animator* animator, const std::string& animatorName) {
    if (!animator) return;
    SceneObjectHelper::TouchComponent<AnimatorBehaviourHelper>(animator->GetSceneObject())->Play(animatorName);
}

void AnimatorUtils::StopAnimator(engine::Animator* animator) {
    if (!animator) return;
    SceneObjectHelper::TouchComponent<AnimatorBehaviourHelper>(animator->GetSceneObject())->Stop();
}

bool AnimatorUtils::AnimationIsPlayFinsh(engine::Animation* animationComponent, const std::optional<std::string>& chipname) {
    const engine::AnimationState* state = ClipState(animationComponent, chipname);
    // A missing state counts as not finished, so polling with a wrong name stays false.
    return state && state->normalizedTime() >= 1;
}

void AnimatorUtils::SetAnimationLastFarme(engine::Animation* animationComponent, const std::optional<std::string>& chipname) {
    engine::AnimationState* state = ClipState(animationComponent, chipname);
    if (!state) return;
    // Sample poses the object from the state as it stands, so enabling it and setting its time
    // come before, and switching it off comes after.
    state->enabled = true;
    state->SetNormalizedTime(1);
    animationComponent->Sample();
    state->enabled = false;
}

void AnimatorUtils::SetAnimationFirstFarme(engine::Animator* animator, const std::string& chipname) {
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Play(chipname, 0, 0);
    animator->Update(0);
    animator->SetEnabled(false);
}

void AnimatorUtils::PlayAnimationClip(engine::Animator* animator, float fromTime, float toTime, float time, int frameCount) {
    if (!animator) return;
    animator->Rebind();
    animator->StopPlayback();
    animator->recorderStartTime = 0;
    animator->StartRecording(frameCount);
    // One update fewer than frameCount: 61 frames take 60 steps of 1/60 s, a recording of one
    // second. A count of 1 or less takes no step.
    for (int i = 0; i < frameCount - 1; ++i) animator->Update(1.0f / 60.0f);
    animator->StopRecording();
    animator->StartPlayback();
    const float start = animator->recorderStartTime, stop = animator->RecorderStopTime();
    // Worked out before the clamping, so the duration follows the requested range. On a one-second
    // recording starting at 0, a request from 0 to 2 lasts 2 s but moves only from 0 to 1, at half
    // speed. An empty recording multiplies by 0.
    if (time == -1) time = MathUtils::SafeDivideFloat(std::fabs(toTime - fromTime), stop - start) * (stop - start);
    fromTime = std::clamp(fromTime, start, stop);
    toTime = std::clamp(toTime, start, stop);
    // The tween keeps running after this function returns, so it needs a handle that can tell when
    // the animator is gone.
    engine::Ref<engine::Animator> target(animator);
    TweenBase::DoValueActing(
        [target](float value) {
            engine::Animator* a = target.Get();
            if (!a) return;
            a->SetPlaybackTime(value);
            // The update by 0 s applies the playback time just set without advancing it.
            a->Update(0);
        },
        fromTime, toTime, time, tween::Ease::Linear, 0, nullptr);
}

void AnimatorUtils::SetAnimatorLastFarme(engine::Animator* animator, const std::string& chipname) {
    if (!animator) return;
    if (!chipname.empty() && animator->runtimeAnimatorController)
        for (const auto& clip : animator->AnimationClips())
            if (clip->Name() == chipname) {
                animator->SetEnabled(true);
                LogManager::Log("动画长度", clip->Length());
                // The name only decides how far to advance; the state that moves is whichever one
                // the animator is in.
                animator->Update(clip->Length());
                return;
            }
    animator->Update(0);
}
