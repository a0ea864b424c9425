/*
 * Plays an object's animation clips by id, index or name and loads a clip the first time it is
 * played. Names come from the asset paths in Anims, and an id is matched to a name through
 * AnimationUtils::GetAnimationType. A loaded clip is added to the animation component under that
 * name, so the next play finds its state and starts at once. Load callbacks that touch the
 * component hold a Ref and check it, as the object may be gone by then. AnimationUtils adds the
 * effects that go with a clip, while QlxAnimationNormal works apart from this and replays the
 * component's default clip after a delay.
 */
#include "game/presentation/models/QlxAnimation.h"

#include "engine/SceneObject.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/core/PathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/StringUtils.h"
#include "game/core/TypeUtils.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/presentation/EffectComponents.h"

namespace {
// What GetAnimationType returns for a name that matches no member.
constexpr AnimationId NoAnimation = TypeUtils::GetEnumInvalid<AnimationId>();

// Ids without a member name are left out, so the result can be shorter than the input.
std::vector<std::string> AnimationNames(const std::vector<AnimationId>& ids) {
    std::vector<std::string> names;
    for (AnimationId id : ids)
        if (const std::string* name = EnumTableOf<AnimationId>().NameOf(id)) names.push_back(*name);
    return names;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// QlxAnimationBase

std::string QlxAnimationBase::AnimationClipAssetPath::Name() const {
    // The folder is cut off before the extension, so a dot in a folder name does no harm:
    // "a.b/T_Run.anim" gives "T_Run", and "a.b/T_Run" gives the same.
    std::string name = ResourcePath;
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

// Until this has run the component reference is empty, and playing, stopping and resetting do
// nothing.
void QlxAnimationBase::Awake() { _animationComponent = SceneObjectHelper::TouchComponent<engine::Animation>(GetSceneObject()); }

// A failed load reaches the callback as a null clip, so callers have one thing to test. The loader
// is also kept in _clipLoaders, one entry per call, even when the same path is loaded twice.
std::shared_ptr<RAnimationClipLoader> QlxAnimationBase::LoadClip(const std::string& path,
                                                                 std::function<void(std::shared_ptr<engine::AnimationClip>)> done) {
    auto loader = RAnimationClipLoader::Load(path, [done = std::move(done)](bool isOk, std::shared_ptr<engine::AnimationClip> clip) {
        done(isOk ? std::move(clip) : nullptr);
    });
    if (loader) _clipLoaders.push_back(loader);
    return loader;
}

// Returns the clip's name, or an empty string when no entry fits the id. A name does not mean that
// the clip is already running: it may still be loading.
std::string QlxAnimationBase::Play(AnimationId animationId, engine::WrapMode wrapMode) {
    std::string name = GetAnimationName(animationId);
    if (name.empty()) return name;
    Play(name, wrapMode);
    return name;
}

std::string QlxAnimationBase::Play(int animationIndex, engine::WrapMode wrapMode) {
    std::string name = GetAnimationName(animationIndex);
    if (name.empty()) return name;
    Play(name, wrapMode);
    return name;
}

void QlxAnimationBase::Play(const std::string& animName, engine::WrapMode wrapMode) {
    engine::Animation* animation = _animationComponent.Get();
    if (!animation || Anims.empty()) return;
    // Already added by an earlier play or by the battle preload, so no load is needed.
    if (animation->GetState(animName)) {
        Play(animation, animName, wrapMode);
        return;
    }
    const AnimationClipAssetPath* entry = IsContains(animName);
    if (!entry) {
        LogManager::LogError("QlxAnimation Play None animName = ", animName);
        return;
    }
    // Copied because entry points into Anims, which may have changed by the time the load ends.
    const std::string path = entry->ResourcePath;
    engine::Ref<QlxAnimationBase> self(this);
    LoadClip(path, [self, animName, wrapMode, path](std::shared_ptr<engine::AnimationClip> clip) {
        QlxAnimationBase* me = self.Get();
        if (!me) return;
        engine::Animation* component = me->_animationComponent.Get();
        if (!clip || !component) {
            LogManager::LogError("QlxAnimation GetClip err! animAssetPath = ", path);
            return;
        }
        // Added under the entry's name, not the clip's own, because GetState is asked for that
        // name on the next play.
        component->AddClip(clip, animName);
        me->Play(component, animName, wrapMode);
    });
}

// Whatever is running is stopped first, so asking for the clip that already plays starts it anew.
void QlxAnimationBase::Play(engine::Animation* selfAnimation, const std::string& animationName, engine::WrapMode wrapMode) {
    if (!engine::IsLive(selfAnimation)) return;
    if (selfAnimation->IsPlaying()) selfAnimation->Stop();
    selfAnimation->Play(animationName);
    // Default leaves the state's wrap mode alone, so a mode set by an earlier play of the same
    // clip stays in force.
    if (wrapMode != engine::WrapMode::Default)
        if (engine::AnimationState* state = selfAnimation->GetState(animationName)) state->wrapMode = wrapMode;
    // Stop compares against this name. It is the clip started last and stays set when that clip
    // runs out by itself.
    _playingAnimationName = animationName;
}

std::string QlxAnimationBase::GetAnimationName(AnimationId animationId) const {
    // Entry names that match no member turn into NoAnimation, so an undefined id must be turned
    // away before the comparison.
    if (!TypeUtils::IsEnumDefined(animationId)) return {};
    for (const AnimationClipAssetPath& entry : Anims) {
        const std::string name = entry.Name();
        // The first entry of the type wins, so the order of Anims decides between two clips of the
        // same type.
        if (AnimationUtils::GetAnimationType(name) == animationId) return name;
    }
    return {};
}

std::string QlxAnimationBase::GetAnimationName(int animationIndex) const {
    // Valid indices run from 0 to the size less one; with three entries, -1 and 3 are logged and
    // give an empty name.
    if (animationIndex >= 0 && animationIndex < static_cast<int>(Anims.size())) return Anims[animationIndex].Name();
    LogManager::LogError(GetSceneObject()->Name(), "上不存在动画，序号为", animationIndex);
    return {};
}

// The result points into Anims and is good only until that list changes; callers copy the path out
// before they start a load.
const QlxAnimationBase::AnimationClipAssetPath* QlxAnimationBase::IsContains(const std::string& animName) const {
    if (animName.empty()) return nullptr;
    for (const AnimationClipAssetPath& entry : Anims)
        if (entry.Name() == animName) return &entry;
    return nullptr;
}

// Puts the object in the first-frame pose of its clips. They are sampled in the order of Anims, so
// where two clips move the same part the later one decides.
void QlxAnimationBase::ResetAll() {
    engine::Animation* animation = _animationComponent.Get();
    if (!animation) return;
    for (const AnimationClipAssetPath& entry : Anims) {
        const std::string name = entry.Name();
        engine::AnimationState* state = animation->GetState(name);
        // No state means that the clip was never added, so it cannot have moved anything.
        if (!state) continue;
        // Played from its start, sampled, and switched off again.
        state->enabled = false;
        animation->Play(name);
        animation->Sample();
        // Left on, this clip would take part in the sampling of the next entry.
        state->enabled = false;
    }
}

// Finishes clips that were cut off midway by posing them at their end.
void QlxAnimationBase::ResetAllAtLastFrame() {
    engine::Animation* animation = _animationComponent.Get();
    if (!animation) return;
    for (const AnimationClipAssetPath& entry : Anims) {
        engine::AnimationState* state = animation->GetState(entry.Name());
        // Only clips strictly between start and end are moved: one at 0.4 jumps to 1, while one at
        // 0 or at 1 and beyond keeps its pose.
        if (!state || state->normalizedTime() <= 0 || state->normalizedTime() >= 1) continue;
        // Sampling takes in enabled states only, so the state is switched on just for this one
        // pose.
        state->enabled = true;
        state->SetNormalizedTime(1);
        animation->Sample();
        state->enabled = false;
    }
}

void QlxAnimationBase::Stop(AnimationId animationId) { Stop(GetAnimationName(animationId)); }

// An empty name stops whatever plays; a name other than the clip started last does nothing. The
// overload for ids passes on an empty name when no entry fits the id, and so stops the current
// clip.
void QlxAnimationBase::Stop(const std::string& animationName) {
    engine::Animation* animation = _animationComponent.Get();
    if (!animationName.empty() && animationName != _playingAnimationName) return;
    if (!animation || !animation->IsPlaying()) return;
    animation->Stop(_playingAnimationName);
    _playingAnimationName.clear();
}

bool QlxAnimationBase::IsPlaying() const {
    engine::Animation* animation = _animationComponent.Get();
    return animation && animation->IsPlaying();
}

// An id without an entry counts as not playing.
bool QlxAnimationBase::IsPlaying(AnimationId animationId) const {
    engine::Animation* animation = _animationComponent.Get();
    const std::string name = GetAnimationName(animationId);
    return animation && !name.empty() && animation->IsPlaying(name);
}

// Answers through the callback: the length in seconds, -1 for a looping clip, or 0 when there is
// no entry or the load fails. The clip is requested from the loader even if the component already
// has it.
void QlxAnimationBase::GetLength(AnimationId animationId, std::function<void(float)> action) {
    if (!action) return;
    const std::string name = GetAnimationName(animationId);
    if (name.empty()) {
        action(0);
        return;
    }
    const AnimationClipAssetPath* entry = IsContains(name);
    if (!entry) {
        LogManager::LogError("QlxAnimation Play None animName = ", name);
        action(0);
        return;
    }
    const std::string path = entry->ResourcePath;
    LoadClip(path, [action, path](std::shared_ptr<engine::AnimationClip> clip) {
        if (!clip) {
            LogManager::LogError("QlxAnimation GetClip err! animAssetPath = ", path);
            action(0);
            return;
        }
        // A looping clip has no end to wait for, so callers must treat -1 apart from a real
        // length.
        action(clip->IsLooping() ? -1.0f : clip->Length());
    });
}

// Requests the battle clips that are not yet added, so that their first play starts without a
// load. It does not wait for the loads, so the last clips may arrive after the routine has ended.
engine::Routine QlxAnimationBase::PreloadBattleAnimationsAsync() {
    if (!_animationComponent || Anims.empty()) co_return;
    engine::Ref<QlxAnimationBase> self(this);
    // The routine goes on over several frames, in which Anims may change; the copy keeps the loop
    // valid.
    const std::vector<AnimationClipAssetPath> entries = Anims;
    for (const AnimationClipAssetPath& entry : entries) {
        // Checked again after every frame's wait. The Ref comes first, because the member must not
        // be read once the object is gone.
        if (!self || !_animationComponent) co_return;
        const std::string name = entry.Name();
        // The filter looks at the whole path, so a folder name can rule a clip out as well.
        if (!_animationComponent->GetState(name) && AnimationUtils::IsAnimationForBattle(entry.ResourcePath)) {
            const std::string path = entry.ResourcePath;
            LoadClip(path, [self, name, path](std::shared_ptr<engine::AnimationClip> clip) {
                engine::Animation* component = self ? self->_animationComponent.Get() : nullptr;
                if (!clip || !component) {
                    LogManager::LogError("QlxAnimation PreloadBattleAnimationsAsync err! animAssetPath = ", path);
                    return;
                }
                component->AddClip(clip, name);
            });
        }
        // One entry per frame spreads the cost; skipped entries take their frame too, so 20
        // entries take 20 frames.
        co_await engine::NextFrame{};
    }
}

// The base class has no effects to load: the ids are ignored and the routine just lasts one frame.
engine::Routine QlxAnimationBase::PreloadAsync(std::vector<AnimationId>) { co_await engine::NextFrame{}; }

engine::Routine QlxAnimationBase::PreloadEffectShowAsync(std::vector<AnimationId>) { co_await engine::NextFrame{}; }

// ---------------------------------------------------------------------------------------------
// QlxAnimation

engine::Routine QlxAnimation::PreloadAsync(std::vector<AnimationId> animationIds) {
    // Loads the effects that belong to the animations, not the clips themselves. Without an effect
    // component the routine ends at once.
    if (auto* effects = GetSceneObject()->GetComponent<AnimationEffectComponent>())
        co_await effects->PreloadAsync(AnimationNames(animationIds));
}

engine::Routine QlxAnimation::PreloadEffectShowAsync(std::vector<AnimationId> animationIds) {
    if (auto* effects = GetSceneObject()->GetComponent<AnimationEffectComponent>())
        co_await effects->PreloadShowEffectsAsync(AnimationNames(animationIds));
}

void QlxAnimation::PreloadEffectHide() {
    if (auto* effects = GetSceneObject()->GetComponent<AnimationEffectComponent>()) effects->PreloadHideEffects();
}

// ---------------------------------------------------------------------------------------------
// QlxAnimationNormal

void QlxAnimationNormal::OnEnable() { Invoke("PlayAnimation", _delayTime); }

// Leaves the object in the first-frame pose of its default clip, so that it does not show a
// half-played one when it is enabled again and waits out its delay.
void QlxAnimationNormal::OnDisable() {
    // Without a component or a default clip nothing is posed; the scheduled play still goes.
    engine::Animation* animation = GetSceneObject()->GetComponent<engine::Animation>();
    if (animation && animation->clip) {
        animation->Play();
        // Set between Play and Sample: the state must be running to be sampled, and the time must
        // be 0 by then to give the first frame.
        if (engine::AnimationState* state = animation->GetState(animation->clip->Name())) state->time = 0;
        animation->Sample();
        animation->Stop();
    }
    CancelInvoke("PlayAnimation");
}

void QlxAnimationNormal::PlayAnimation() {
    if (!GetSceneObject()->ActiveInHierarchy()) return;
    engine::Animation* animation = GetSceneObject()->GetComponent<engine::Animation>();
    if (!animation || !animation->clip) return;
    // Stopped first, so that a clip still running starts from the beginning.
    animation->Stop();
    animation->Play();
}

// ---------------------------------------------------------------------------------------------
// AnimationUtils

std::string AnimationUtils::GetAnimationName(QlxAnimation* qlxAnimation, AnimationId animationId) {
    if (!engine::IsLive(qlxAnimation) || !TypeUtils::IsEnumDefined(animationId)) return {};
    return qlxAnimation->GetAnimationName(animationId);
}

// Reads the type from the name without its first part, split at underscores, so clips of different
// models can share one type. A name that fits no member gives NoAnimation.
AnimationId AnimationUtils::GetAnimationType(const std::string& animationName) {
    return StringUtils::ToEnum(StringUtils::GetSplitStringExceptFirst(animationName, '_'), NoAnimation);
}

// The name serves only to find the type, so the clip played is the object's first entry of that
// type, whose full name may differ.
bool AnimationUtils::PlayAnimation(QlxAnimation* qlxAnimation, const std::string& animationName, bool isPlayEffect) {
    return PlayAnimation(qlxAnimation, GetAnimationType(animationName), isPlayEffect);
}

// True means that an entry for the id was found and asked to play, not that the clip has started.
bool AnimationUtils::PlayAnimation(QlxAnimation* qlxAnimation, AnimationId animationId, bool isPlayEffect) {
    if (!engine::IsLive(qlxAnimation) || !TypeUtils::IsEnumDefined(animationId)) return false;
    const std::string name = qlxAnimation->Play(animationId, engine::WrapMode::Default);
    if (name.empty()) return false;
    if (isPlayEffect) {
        auto* effects = qlxAnimation->GetSceneObject()->GetComponent<AnimationEffectComponent>();
        engine::Animation* animation = qlxAnimation->GetSceneObject()->GetComponent<engine::Animation>();
        // A clip still loading has no state yet: its effects are not played.
        if (effects && animation)
            if (engine::AnimationState* state = animation->GetState(name)) effects->PlayEffect(name, state->speed);
    }
    return true;
}

void AnimationUtils::StopPlayAnimation(QlxAnimation* qlxAnimation, const std::string& animationName, bool isFadeOut) {
    StopPlayAnimation(qlxAnimation, GetAnimationType(animationName), isFadeOut);
}

// An undefined id stops everything, the clip that plays and all effects; a defined one stops its
// own clip and effect.
void AnimationUtils::StopPlayAnimation(QlxAnimation* qlxAnimation, AnimationId animationId, bool isFadeOut) {
    if (!engine::IsLive(qlxAnimation)) return;
    const std::string name = GetAnimationName(qlxAnimation, animationId);
    // For an undefined id the name is empty, which Stop takes as whatever plays now.
    qlxAnimation->Stop(name);
    auto* effects = qlxAnimation->GetSceneObject()->GetComponent<AnimationEffectComponent>();
    if (!effects) return;
    if (!TypeUtils::IsEnumDefined(animationId)) {
        effects->StopAll(true);
        return;
    }
    // The effect is stopped even when another clip has taken over in the meantime.
    if (!name.empty()) effects->StopEffect(name, isFadeOut);
}

void AnimationUtils::GetAnimationLength(QlxAnimation* qlxAnimation, const std::string& animationName,
                                        std::function<void(float)> action) {
    GetAnimationLength(qlxAnimation, GetAnimationType(animationName), std::move(action));
}

void AnimationUtils::GetAnimationLength(QlxAnimation* qlxAnimation, AnimationId animationId, std::function<void(float)> action) {
    if (!action) return;
    // The callback still gets its answer, 0, so a caller waiting for the length is not left
    // hanging.
    if (!engine::IsLive(qlxAnimation) || !TypeUtils::IsEnumDefined(animationId)) {
        action(0);
        return;
    }
    qlxAnimation->GetLength(animationId, std::move(action));
}

// Plain, case-sensitive search anywhere in the text: "UI/T_Idle" is refused because of its folder,
// "Tank/T_Idle" is accepted, and an empty path is refused.
bool AnimationUtils::IsAnimationForBattle(const std::string& animationName) {
    if (animationName.empty() || animationName.find("UI") != std::string::npos) return false;
    return animationName.find("ZhuiJi") == std::string::npos;
}
