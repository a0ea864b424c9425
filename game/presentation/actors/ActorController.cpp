/*
 * Takes one actor from spawn to return: Instantiate gets a model from a pool, the middle methods
 * animate, decorate, move and turn it, and Destroy undoes all that and gives the model back.
 * Nearly everything goes through the record's Transform, so calls made while there is no model
 * mostly do nothing. Path moves are run by a walker component on the model and delayed animation
 * steps by the task queue, while turns advance in Tick. Callbacks left with the queue, the walker
 * or a tween hold the controller weakly, so they do not prolong its life.
 */
#include "game/presentation/actors/ActorController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Mathf.h"
#include "engine/Rigidbody.h"
#include "game/assets/PrefabHelper.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/TransformHelper.h"
#include "game/core/TypeUtils.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/EffectSegment.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/presentation/models/QlxAnimation.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
// Marks an empty slot in both `_pendingAnimationId` and `_playingAnimationId`.
constexpr AnimationId NoAnimation = TypeUtils::GetEnumInvalid<AnimationId>();

// The slot checks rely on this being false for NoAnimation as well as for numbers outside the
// enum.
bool IsValidAnimation(AnimationId id) { return TypeUtils::IsEnumDefined(id); }

// Null while there is no actor manager; callers pass the result on as a parent.
engine::Transform* ActorRoot() {
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    return actors ? actors->RootTransform() : nullptr;
}
}  // namespace

// Takes over the record, which must not be null: the methods read it without checking.
ActorController::ActorController(std::uint64_t guid, std::unique_ptr<::Actor> actor)
    : GuidObject(guid), _actor(std::move(actor)) {}

// Only the tween is ended here; the model goes back to its pool in Destroy, which has to be called
// before.
ActorController::~ActorController() { KillSlowDown(); }

// The result also names the task group of delayed animation starts: a model "Tank" with guid 7
// gives "Tank7". Renaming the model while a start is queued would make StopGroup miss it.
std::string ActorController::ToString() const {
    engine::SceneObject* model = Model();
    return (model ? model->Name() : std::string()) + std::to_string(Guid());
}

engine::SceneObject* ActorController::Model() const {
    engine::Transform* transform = ModelTransform();
    return transform ? transform->GetSceneObject() : nullptr;
}

bool ActorController::Active() const {
    engine::SceneObject* model = Model();
    // Looks at the model's own flag, so a model under an inactive parent can still count as
    // active.
    return model && model->ActiveSelf();
}

// ---------------------------------------------------------------------------------------------
// Model

engine::Routine ActorController::InstantiateAsync(bool isShow, PrefabPoolManager* prefabPoolManager, PrefabPriority priority) {
    // The routine receives a shared pointer so the controller outlives the wait for the model; the
    // controller must therefore be owned by a shared_ptr.
    return Instantiate(shared_from_this(), isShow, prefabPoolManager, priority);
}

engine::Routine ActorController::Instantiate(std::shared_ptr<ActorController> self, bool isShow, PrefabPoolManager* manager,
                                             PrefabPriority priority) {
    // A second call while the model is made or on its way would leave a copy out of its pool.
    if (self->_isInstantiating || self->ModelTransform()) co_return;
    ::Actor& actor = *self->_actor;
    // A record that came with its own pool needs no manager, so a null one is accepted in that
    // case.
    if (!actor.IsInstantiated) {
        if (!manager) {
            LogManager::LogError("没有设置预设池管理器");
            co_return;
        }
        actor.PrefabPool = manager->NewPrefabPool(actor.PrefabResourcePath, nullptr, nullptr, nullptr, false, -1, priority);
    }
    std::shared_ptr<PrefabPool> pool = actor.PrefabPool;
    if (!pool) {
        LogManager::LogError("无法创建预设池");
        co_return;
    }
    // Set before the wait so that a second call in the meantime stops at the guard above, and
    // cleared after it so that a failed spawn can be tried again.
    self->_isInstantiating = true;
    engine::Ref<engine::SceneObject> made;
    // The callback writes to a local of this routine, which stays valid because the routine is
    // suspended here until the spawn ends. Holding the copy in a Ref shows whether it still exists
    // afterwards.
    co_await pool->SpawnAsync(isShow, ActorRoot(), [&made](engine::SceneObject* copy) { made = copy; }, actor.BornPosition,
                              actor.BornRotation, actor.BornScale);
    self->_isInstantiating = false;
    engine::SceneObject* model = made.Get();
    if (!model) {
        LogManager::LogError("Can not instantiate actor with prefab path ", actor.PrefabResourcePath);
        co_return;
    }
    ::ModelHelper* helper = SceneObjectHelper::TouchComponent<::ModelHelper>(model);
    if (helper) helper->ModelId = actor.ModelId;
    // Has to precede the destroy check: Destroy finds the model through this field and would
    // otherwise return without despawning it.
    actor.Transform = model->GetTransform();
    // Destroyed while the model was on its way: it goes straight back, without being set up and
    // shown first.
    if (self->IsNeedDestroy()) {
        self->Destroy();
        co_return;
    }
    // The components are ready before the model is shown.
    self->InitModelComponents();
    self->Show(isShow);
}

void ActorController::Show(bool isShow) { SceneObjectHelper::SetActiveSilent(Model(), isShow); }

void ActorController::InitModelComponents() {
    engine::SceneObject* model = Model();
    if (!model) return;
    _actor->ModelHelper = SceneObjectHelper::TouchComponent<::ModelHelper>(model);
    // Puts the controller's guid on the model, so the scene object itself tells which actor it
    // belongs to.
    if (auto* marker = SceneObjectHelper::TouchComponent<PrefabHelper>(model)) marker->Guid = Guid();
}

void ActorController::SetLayer(int layer) {
    engine::SceneObject* model = Model();
    if (!model) return;
    SceneObjectHelper::SetLayer(model, layer, true);
    // Effects added as objects are kept in a list of their own and follow the model's layer here;
    // segments played by id are not touched.
    for (const auto& effect : _actor->Effects)
        if (effect) SceneObjectHelper::SetLayer(effect.Get(), layer, true);
}

// Undoes the actor's running work, then returns the model to its pool. The order matters: the
// steps find the model through Transform, so that field is cleared last. A second call finds no
// model and does nothing.
void ActorController::Destroy() {
    const bool ok = LogManager::Guarded([this] {
        engine::SceneObject* model = Model();
        if (!model) return;
        EndMove(true, nullptr);
        StopRotate();
        // Stops without a fade, since the model leaves for the pool in this same call.
        StopPlayAnimation(false);
        RemoveAllEffect(false);
        ResetAllAnimations();
        // The group name contains the model's name, so this must run while the model is still
        // attached.
        if (::TaskQueueManager* tasks = ManagerMediator::TaskQueueManager()) tasks->StopGroup(ToString());
        KillSlowDown();
        if (_actor->PrefabPool) _actor->PrefabPool->Despawn(model);
        _actor->PrefabPool = nullptr;
        _actor->Transform = nullptr;
    });
    if (!ok) LogManager::LogWarning("如果看到这句话，就说明有逻辑Actor没释放，不会有bug，但是要通知前端：", ToString());
}

// Only turning is stepped from here; path moves advance in the walker and the slow-down in its
// tween.
void ActorController::Tick(float deltaTimeInSecond) { TickTurnRotation(deltaTimeInSecond); }

// ---------------------------------------------------------------------------------------------
// Physics and points

void ActorController::EnableGravity(bool enable) {
    ::ModelHelper* helper = GetModelHelper();
    if (enable) {
        engine::SceneObject* model = Model();
        if (!model || !helper) return;
        auto* body = SceneObjectHelper::TouchComponent<engine::Rigidbody>(model);
        if (!body) return;
        body->useGravity = true;
        // The body is listed on the helper because switching gravity off works from that list.
        helper->Rigidbodys.emplace_back(body);
        return;
    }
    if (!helper) return;
    // The list is emptied before the bodies are destroyed, so the helper never holds dead entries.
    // Switching gravity off removes the listed bodies altogether instead of clearing their
    // useGravity flag.
    auto bodies = std::move(helper->Rigidbodys);
    helper->Rigidbodys.clear();
    // One body may be listed twice: the second entry is already gone.
    for (const auto& body : bodies)
        if (body) engine::Object::DestroyImmediate(body.Get());
}

void ActorController::EnableCollider(bool enable) {
    if (::ModelHelper* helper = GetModelHelper())
        for (const auto& collider : helper->Colliders)
            if (collider) collider->SetEnabled(enable);
}

void ActorController::EnableTrigger(bool enable, ClickColliderAction clickColliderAction) {
    ::ModelHelper* helper = GetModelHelper();
    if (!helper) return;
    // Each collider's object gets its own hit helper, so a tap on different parts of the model
    // reaches the same action, with the helper that was hit as its argument.
    for (const auto& collider : helper->Colliders) {
        if (!collider) continue;
        if (auto* hit = SceneObjectHelper::TouchComponent<PhysicsRaycastHitHelper>(collider->GetSceneObject()))
            hit->EnableTrigger(enable, clickColliderAction);
    }
}

engine::Transform* ActorController::GetModelPointTransform(const std::string& modelPointName) const {
    ::ModelHelper* helper = GetModelHelper();
    // Points can be asked for only once the model is set up; GetModelPointTransformAsync is the
    // way to ask earlier.
    if (!helper) {
        LogManager::LogError("Not instiante yet");
        return nullptr;
    }
    return helper->GetModelPoint(modelPointName);
}

engine::Routine ActorController::GetModelPointTransformAsync(std::string modelPointName,
                                                             std::function<void(engine::Transform*)> action) {
    // The waiting routine keeps the controller alive and looks for the model once a frame.
    return WaitModelPoint(shared_from_this(), std::move(modelPointName), std::move(action));
}

engine::Routine ActorController::WaitModelPoint(std::shared_ptr<ActorController> self, std::string modelPointName,
                                                std::function<void(engine::Transform*)> action) {
    while (!self->ModelTransform()) co_await engine::NextFrame{};
    ::ModelHelper* helper = self->GetModelHelper();
    if (!helper) co_return;
    // The action is skipped when the model has no such point, so a caller cannot count on being
    // called.
    if (engine::Transform* point = helper->GetModelPoint(modelPointName); point && action) action(point);
}

// ---------------------------------------------------------------------------------------------
// Animation

std::string ActorController::AnimationGroupName(AnimationId animationId) const {
    // Guid 7 and an animation named "Idle" give "7Idle". This group holds the timed stop of an
    // animation, apart from the ToString() group of delayed starts, so cancelling one leaves the
    // other alone.
    const std::string* name = EnumTableOf<AnimationId>().NameOf(animationId);
    return std::to_string(Guid()) + (name ? *name : std::string());
}

void ActorController::PlayAnimation(AnimationId animationId, bool isPlayEffect, bool isWaitPlay) {
    if (!IsValidAnimation(animationId)) {
        LogManager::LogError("尝试播放一个无效的动作", static_cast<int>(animationId));
        return;
    }
    if (!Model()) return;
    // A newer request overwrites an older one still waiting, so the last request wins.
    _pendingAnimationId = animationId;
    ::TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    // Drops a delayed start queued earlier; otherwise it would fire too and start the newer
    // animation ahead of its time.
    if (tasks) tasks->StopGroup(ToString());
    // Without a task queue a request to wait is played at once.
    if (isWaitPlay && tasks) {
        std::weak_ptr<ActorController> weak = weak_from_this();
        tasks->DelayAction(
            [weak, isPlayEffect] {
                if (auto self = weak.lock()) {
                    // Reads the playing id when the task runs, not when it was queued, so it stops
                    // whatever is playing by then.
                    self->StopPlayAnimation(self->_playingAnimationId, true);
                    self->StartPendingAnimation(isPlayEffect);
                }
            },
            PlayAnimationMinIntervalInSeconds, ToString());
        return;
    }
    StopPlayAnimation(_playingAnimationId, true);
    StartPendingAnimation(isPlayEffect);
}

void ActorController::StartPendingAnimation(bool isPlayEffect) {
    // The slot may have been emptied by a start that came first.
    if (!IsValidAnimation(_pendingAnimationId)) return;
    std::weak_ptr<ActorController> weak = weak_from_this();
    // Asked before the pending slot is emptied below, because OnAnimationLength takes the id from
    // that slot. A length delivered during this call therefore gets its timed stop.
    GetAnimationLength(_pendingAnimationId, [weak](float length) {
        if (auto self = weak.lock()) self->OnAnimationLength(length);
    });
    if (QlxAnimation* clips = ClipComponent()) AnimationUtils::PlayAnimation(clips, _pendingAnimationId, isPlayEffect);
    PlayOrStopAnimationAudio(_pendingAnimationId, true);
    // Pending becomes playing in this order so that IsPlayingAnimation sees the id in at least one
    // slot throughout.
    _playingAnimationId = _pendingAnimationId;
    _pendingAnimationId = NoAnimation;
}

void ActorController::OnAnimationLength(float length) {
    // A negative length sets no timed stop, so the animation runs until something else stops it.
    if (length < 0) return;
    // A length that arrives after the start finds no pending id: its stop does nothing.
    const AnimationId id = _pendingAnimationId;
    ::TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (!tasks) return;
    std::weak_ptr<ActorController> weak = weak_from_this();
    // With a length of 1.5 the stop comes 1.5 seconds later and acts only if this id is still the
    // playing one; an animation started since then is left alone.
    tasks->DelayAction(
        [weak, id] {
            if (auto self = weak.lock()) self->StopPlayAnimation(id, true);
        },
        length, AnimationGroupName(id));
}

// Stops whatever is playing; a start still waiting in the pending slot is not cancelled.
void ActorController::StopPlayAnimation(bool isFadeOut) {
    if (!Model() || !IsValidAnimation(_playingAnimationId)) return;
    StopAnimation(_playingAnimationId, isFadeOut);
}

void ActorController::StopPlayAnimation(AnimationId animationId, bool isFadeOut) {
    // An id that is no longer playing is ignored, which makes late timed stops harmless.
    if (!IsValidAnimation(animationId) || animationId != _playingAnimationId) return;
    StopAnimation(animationId, isFadeOut);
}

void ActorController::StopAnimation(AnimationId animationId, bool isFadeOut) {
    // Cancels this animation's own timed stop; left in place, it would cut short a replay of the
    // same animation.
    if (::TaskQueueManager* tasks = ManagerMediator::TaskQueueManager()) tasks->StopGroup(AnimationGroupName(animationId));
    if (QlxAnimation* clips = ClipComponent()) AnimationUtils::StopPlayAnimation(clips, animationId, isFadeOut);
    PlayOrStopAnimationAudio(animationId, false);
    _playingAnimationId = NoAnimation;
}

void ActorController::GetAnimationLength(AnimationId animationId, std::function<void(float)> action) {
    if (!action) return;
    QlxAnimation* clips = ClipComponent();
    if (!clips || !IsValidAnimation(animationId)) {
        // No clips or an invalid id counts as length zero, and the action is called before this
        // method returns.
        action(0);
        return;
    }
    AnimationUtils::GetAnimationLength(clips, animationId, std::move(action));
}

QlxAnimation* ActorController::ClipComponent() const {
    ::ModelHelper* helper = GetModelHelper();
    return helper ? helper->QlxAnimation.Get() : nullptr;
}

bool ActorController::IsPlayingAnimation() const {
    // A delayed start counts as playing already, from the request on.
    return IsValidAnimation(_pendingAnimationId) || IsValidAnimation(_playingAnimationId);
}

bool ActorController::IsPlayingAnimation(AnimationId animationId) const {
    // The validity check comes first because NoAnimation would otherwise match an empty slot.
    return IsValidAnimation(animationId) && (animationId == _pendingAnimationId || animationId == _playingAnimationId);
}

void ActorController::PlayOrStopAnimationAudio(AnimationId /*animationId*/, bool /*isPlay*/) {
    // The older game's model sounds are not played.
    (void)IsNeedPlayAnimationAudio();
}

void ActorController::ResetAllAnimations() {
    if (QlxAnimation* clips = ClipComponent()) clips->ResetAll();
}

// ---------------------------------------------------------------------------------------------
// Effects

void ActorController::AddEffect(engine::SceneObject* effect) {
    if (!engine::IsLive(effect)) return;
    // An effect is listed once at most, so the single erase in RemoveEffect is enough to forget
    // it.
    for (const auto& listed : _actor->Effects)
        if (listed.Get() == effect) return;
    _actor->Effects.emplace_back(effect);
    // A new effect takes the model's present layer; later changes reach it through SetLayer.
    if (engine::SceneObject* model = Model()) SceneObjectHelper::SetLayer(effect, model->Layer(), true);
}

void ActorController::AddEffect(const std::vector<int>& effectIds) {
    for (int id : effectIds) AddEffect(id);
}

void ActorController::AddEffect(int effectId) {
    // One segment runs per id at most, so playing an id again restarts it without a fade. If the
    // new segment then fails to start, the old one is gone all the same.
    RemoveEffect(effectId, false);
    ::EffectSegmentManager* segments = ManagerMediator::EffectSegmentManager();
    engine::Transform* model = ModelTransform();
    std::shared_ptr<EffectSegment> segment =
        segments ? segments->PlayEffect(static_cast<EffectId>(effectId), model, Guid()) : nullptr;
    if (!segment) {
        LogManager::LogError("Can't play effect ", effectId);
        return;
    }
    _actor->EffectsWithId[effectId] = std::move(segment);
}

void ActorController::RemoveEffect(engine::SceneObject* effect, bool isFadeOut) {
    auto& effects = _actor->Effects;
    auto it = std::find_if(effects.begin(), effects.end(),
                           [effect](const engine::Ref<engine::SceneObject>& e) { return e.Get() == effect; });
    // A null argument must be refused here, since it would match a listed effect whose object has
    // already been destroyed.
    if (!effect || it == effects.end()) return;
    DestroyEffect(effect, isFadeOut);
    // The hide may have changed the list: look again.
    it = std::find_if(effects.begin(), effects.end(),
                      [effect](const engine::Ref<engine::SceneObject>& e) { return e.Get() == effect; });
    if (it != effects.end()) effects.erase(it);
}

void ActorController::RemoveEffect(const std::vector<int>& effectIds, bool isFadeOut) {
    for (int id : effectIds) RemoveEffect(id, isFadeOut);
}

void ActorController::RemoveEffect(int effectId, bool isFadeOut) {
    auto it = _actor->EffectsWithId.find(effectId);
    if (it == _actor->EffectsWithId.end()) return;
    // The segment is kept alive by this copy and its entry erased before Stop, so code reached
    // from Stop already finds the id free.
    std::shared_ptr<EffectSegment> segment = it->second;
    _actor->EffectsWithId.erase(it);
    if (segment) segment->Stop(isFadeOut);
}

void ActorController::RemoveAllEffectsWithId(bool isFadeOut) {
    // The map is moved out before the loop, so a Stop that leads back here cannot disturb the
    // iteration. The clear gives the moved-from map a definite empty state.
    auto segments = std::move(_actor->EffectsWithId);
    _actor->EffectsWithId.clear();
    for (auto& [id, segment] : segments) {
        if (!segment) continue;
        segment->Stop(isFadeOut);
        segment->Clear();
    }
}

void ActorController::RemoveAllEffect(bool isFadeOut) {
    auto segments = std::move(_actor->EffectsWithId);
    _actor->EffectsWithId.clear();
    // Segments stop without a fade whatever isFadeOut says; the flag applies to the listed effect
    // objects below.
    for (auto& [id, segment] : segments)
        if (segment) segment->Stop(false);
    auto effects = std::move(_actor->Effects);
    _actor->Effects.clear();
    for (const auto& effect : effects) DestroyEffect(effect.Get(), isFadeOut);
}

// Only hides the effect through its manager; taking it off the list is left to the callers.
void ActorController::DestroyEffect(engine::SceneObject* effect, bool isFadeOut) {
    if (!engine::IsLive(effect)) return;
    if (::EffectManager* effects = ManagerMediator::EffectManager()) effects->HideEffect(effect, isFadeOut);
}

void ActorController::SetAllEffectActive(bool flag) {
    // Reaches the listed effect objects only, not the segments played by id.
    for (const auto& effect : _actor->Effects) SceneObjectHelper::SetActiveSilent(effect.Get(), flag);
}

// ---------------------------------------------------------------------------------------------
// Speed and moves

float ActorController::Speed() const { return _actor->Speed; }

void ActorController::SetSpeed(float value) {
    // Stored before EndMove is called, because EndMove calls back here with 0 while the stored
    // speed is not zero. From -2 the path is -2, EndMove, 0, EndMove, and there the recursion
    // ends.
    _actor->Speed = value;
    if (value <= 0) {
        EndMove(true, nullptr);
        return;
    }
    // Passes a changed speed to the walker, which is how the slow-down tween acts on a move in
    // progress.
    if (::SplineWalker* walker = FindSplineWalker()) walker->Speed = value;
}

::SplineWalker* ActorController::FindSplineWalker() {
    // The cached walker is used while it lives; after that the model is searched again. Nothing is
    // added here, so the result can be null.
    if (::SplineWalker* walker = _actor->SplineWalker.Get()) return walker;
    engine::SceneObject* model = Model();
    ::SplineWalker* walker = model ? model->GetComponent<::SplineWalker>() : nullptr;
    _actor->SplineWalker = walker;
    return walker;
}

void ActorController::KillSlowDown() {
    if (_slowDown) _slowDown.Kill();
    // An empty handle keeps a finished or killed tween from being killed again.
    _slowDown = tween::Tween();
}

void ActorController::EndMove(bool isDestroySpline, EndAction endAction) {
    // Without a model the end action is not called either.
    if (!Model()) return;
    KillSlowDown();
    // The speed setter ends the move itself, with the path destroyed.
    if (std::fabs(Speed()) > engine::Mathf::Epsilon) SetSpeed(0);
    if (::SplineWalker* walker = FindSplineWalker()) {
        walker->SetEnabled(false);
        if (SprelleSpline* spline = walker->Spline.Get()) {
            // The path is detached first, so one that is not destroyed stays in the scene on its
            // own, outside the actor root.
            spline->GetTransform()->SetParent(nullptr);
            if (isDestroySpline) SceneObjectHelper::Destroy(spline->GetSceneObject());
            walker->Spline = nullptr;
        }
    }
    // After the teardown, so that an action that starts the next move keeps it.
    if (endAction) endAction();
}

void ActorController::Move(const std::vector<Vector3>& wayPoints, bool isUniform, MoveSpeedType moveSpeedType,
                           float moveSpeedParam, SprelleInterpolation sprelleInterpolation, float sprelleBias,
                           bool /*isRefreshToAimedTarget*/, Vector3 aimedTargetPosition, engine::Transform* aimedTargetTransform,
                           Vector3 offset, EndAction endAction) {
    // Two points are the least that give the path a direction, which is taken from the first to
    // the last.
    if (wayPoints.size() < 2) {
        LogManager::LogError("至少两个点");
        return;
    }
    // Without a model the path would stay behind unused.
    if (!Model()) return;
    EndMove(true, nullptr);
    SprelleSpline* spline = SprelleSpline::Create();
    if (!spline) return;
    spline->Clear();
    spline->Bias = sprelleBias;
    engine::Transform* path = spline->GetTransform();
    path->SetPosition(wayPoints.front());
    // Points in between do not count: (0,0,0), (0,0,5), (10,0,0) make the path face along +x.
    path->SetEulerAngles(Quaternion::LookRotation(wayPoints.back() - wayPoints.front()).eulerAngles());
    spline->Add(wayPoints);
    // This form refreshes the path to the aimed target in all cases, hence the fixed true.
    Move(spline, isUniform, moveSpeedType, moveSpeedParam, sprelleInterpolation, true, aimedTargetPosition,
         aimedTargetTransform, offset, std::move(endAction));
}

void ActorController::Move(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType,
                           float moveSpeedParam, SprelleInterpolation sprelleInterpolation, bool isRefreshToAimedTarget,
                           Vector3 aimedTargetPosition, engine::Transform* aimedTargetTransform, Vector3 offset,
                           EndAction endAction) {
    EndMove(true, nullptr);
    engine::Transform* model = ModelTransform();
    // Checked after EndMove, which destroys the path of the running move; a caller may have passed
    // in that very path.
    if (!engine::IsLive(waySprelleSpline) || !model) return;
    engine::Transform* path = waySprelleSpline->GetTransform();
    // The path goes under the same root the model was spawned under, which lets the model's local
    // position serve as the path's own.
    path->SetParent(ActorRoot(), false);
    path->SetLocalPosition(model->LocalPosition());
    waySprelleSpline->Interpolation = sprelleInterpolation;
    waySprelleSpline->DestTransform = aimedTargetTransform;
    waySprelleSpline->SourcePosition = model->LocalPosition();
    waySprelleSpline->DestPosition = aimedTargetPosition;
    waySprelleSpline->DestOffset = offset;
    // Comes after the source, destination and offset are set, and before the general Refresh.
    if (isRefreshToAimedTarget) waySprelleSpline->RefreshToAimedTarget();
    // The path's points have moved with it: the walker's first step reads them placed.
    waySprelleSpline->Refresh(waySprelleSpline->AutoRefreshLength, waySprelleSpline->AutoRefreshOrientation, false);
    StartMove(waySprelleSpline, isUniform, moveSpeedType, moveSpeedParam, std::move(endAction));
}

void ActorController::StartMove(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType,
                                float moveSpeedParam, EndAction endAction) {
    if (!engine::IsLive(waySprelleSpline)) return;
    engine::SceneObject* model = Model();
    if (!model) return;
    KillSlowDown();
    ::SplineWalker* walker = SceneObjectHelper::TouchComponent<::SplineWalker>(model);
    _actor->SplineWalker = walker;
    if (!walker) return;
    walker->SetEnabled(true);
    walker->Spline = waySprelleSpline;
    walker->MoveUniform = isUniform;
    walker->MoveSpeedType = moveSpeedType;
    // The same parameter is read in two ways: 3 is a speed of 3 with MoveSpeedType::Speed and a
    // walk time of 3 otherwise.
    if (moveSpeedType == MoveSpeedType::Speed) walker->Speed = moveSpeedParam;
    else walker->WalkTime = moveSpeedParam;
    std::weak_ptr<ActorController> weak = weak_from_this();
    walker->EndAction = [weak, endAction = std::move(endAction)] {
        // When the walker finishes, the move is torn down and its path destroyed before the
        // caller's action runs.
        if (auto self = weak.lock()) self->EndMove(true, endAction);
    };
    // Needs the path and the speed or walk time already in place, and must precede the line that
    // copies the walker's speed.
    walker->ReCalcSpeed();
    walker->Reset();
    // Brings the record in line with the walker. A speed of zero or less ends the new move right
    // here, without calling its endAction.
    SetSpeed(walker->Speed);
}

void ActorController::SlowDownMoveSpeed(float slowTime) {
    KillSlowDown();
    // No time to slow down means an immediate stop; the move's endAction is not called.
    if (slowTime <= 0) {
        EndMove(true, nullptr);
        return;
    }
    std::weak_ptr<ActorController> weak = weak_from_this();
    // The tween drives the speed down through SetSpeed, and on reaching 0 that call ends the move
    // and destroys the path.
    _slowDown = tween::Tweens::To<float>(
        [weak] {
            auto self = weak.lock();
            return self ? self->Speed() : 0.0f;
        },
        [weak](float speed) {
            if (auto self = weak.lock()) self->SetSpeed(speed);
        },
        0.0f, slowTime);
    // Most of the braking falls near the end: halfway through, a speed of 10 is still about 9.7.
    _slowDown.SetEase(tween::Ease::InExpo);
}

void ActorController::Move(engine::SceneObject* stand, float moveSpeed) {
    // Ends a path move and puts the model back under the actor root first, so this happens even
    // when the stand turns out to be gone.
    EndAnimationMove();
    engine::Transform* model = ModelTransform();
    if (!engine::IsLive(stand) || !model) return;
    if (model->Parent() != stand->GetTransform()) TransformHelper::SetParentSilent(model, stand->GetTransform());
    // Placed exactly on the stand, the model is then carried by the stand's own motion; the speed
    // is kept in the record.
    model->SetLocalPosition(Vector3::zero());
    model->SetLocalRotation(Quaternion::identity());
    SetSpeed(moveSpeed);
}

void ActorController::EndAnimationMove() {
    engine::Transform* model = ModelTransform();
    if (!model) return;
    // A nonzero speed is cleared through SetSpeed, which also ends a path move still running.
    if (Speed() != 0) SetSpeed(0);
    TransformHelper::SetParentSilent(model, ActorRoot(), true);
}

// ---------------------------------------------------------------------------------------------
// Rotation

void ActorController::StopRotate() { _actor->TransformRotateInfo.Reset(); }

void ActorController::Rotate(Vector3 rotateEulerAngle, float turningTimeInSeconds, bool /*isTurret*/) {
    engine::Transform* model = ModelTransform();
    // A zero angle returns before the reset, so a turn in progress carries on.
    if ((rotateEulerAngle.x == 0 && rotateEulerAngle.y == 0 && rotateEulerAngle.z == 0) || !model) return;
    RotateInfo& info = _actor->TransformRotateInfo;
    info.Reset();
    if (turningTimeInSeconds <= 0) {
        // Without a turning time the whole angle is applied at once, about the model's own axes.
        model->Rotate(rotateEulerAngle, engine::Space::Self);
        return;
    }
    info.SetTurningTimeInSeconds(turningTimeInSeconds);
    info.SetIsNeedRotate(true);
    info.FromRotation = model->Rotation();
    // The timed turn adds Euler angles instead: a model at y 350 turned by 20 gets 370, which is a
    // heading of 10 degrees.
    info.ToRotation = Quaternion::Euler(model->EulerAngles() + rotateEulerAngle);
}

void ActorController::RotateTo(Quaternion toRotation, float turningTimeInSeconds, bool /*isTurret*/) {
    engine::Transform* model = ModelTransform();
    if (!model) return;
    RotateInfo& info = _actor->TransformRotateInfo;
    // One rotation record serves turns, looks and holds, so starting one of them replaces the one
    // before.
    info.Reset();
    if (turningTimeInSeconds <= 0) {
        // Sets the world rotation directly; the record stays reset, with no turn pending.
        model->SetRotation(toRotation);
        return;
    }
    info.SetTurningTimeInSeconds(turningTimeInSeconds);
    info.SetIsNeedRotate(true);
    info.FromRotation = model->Rotation();
    info.ToRotation = toRotation;
}

void ActorController::LookAt(engine::Transform* aimedTransform, bool /*isTurret*/) {
    engine::Transform* model = ModelTransform();
    if (!engine::IsLive(aimedTransform) || !model) return;
    RotateInfo& info = _actor->TransformRotateInfo;
    info.Reset();
    info.SetIsNeedRotate(true);
    // Holding the transform instead of a rotation lets the target move while it is looked at.
    info.TargetTransform = aimedTransform;
    // Where the look began: a target that vanishes turns the model back here.
    info.FromRotation = model->Rotation();
}

void ActorController::KeepRotation(Quaternion rotation, bool /*isTurret*/) {
    if (!ModelTransform()) return;
    RotateInfo& info = _actor->TransformRotateInfo;
    info.Reset();
    info.SetIsNeedRotate(true);
    info.IsKeepRotation = true;
    // A hold stores a fixed rotation rather than a start and an end, and takes no turning time.
    info.TargetRotation = rotation;
}

// The transform is looked up on each tick because the model can come and go while the record
// stays.
void ActorController::TickTurnRotation(float delta) { _actor->TransformRotateInfo.TickTurnRotation(ModelTransform(), delta); }
