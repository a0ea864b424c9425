#pragma once
// The behaviour of one actor: it loads the actor's model from an object-template pool and gives
// it back when destroyed, shows and hides it, sets its layer, switches its physics, finds named
// points on it, plays its clips and stops them when they end, attaches effects, moves it along
// paths and turns it. The base of every other actor controller. The actor registry owns the
// controllers; what the rest of the game keeps is the id or a shared handle.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "game/assets/pools/PrefabPool.h"
#include "game/core/GuidObject.h"
#include "game/presentation/actors/Actor.h"
#include "game/presentation/actors/IActorController.h"
#include "game/presentation/models/ModelHelper.h"
#include "platform/tween/Tween.h"

class EffectSegment;
class PrefabPoolManager;

class ActorController : public GuidObject, public IActorController, public std::enable_shared_from_this<ActorController> {
public:
    static constexpr float PlayAnimationMinIntervalInSeconds = 0.02f;

    ActorController(std::uint64_t guid, std::unique_ptr<::Actor> actor);
    ~ActorController() override;

    // The model's name (nothing without a model) followed at once by the id in decimal.
    std::string ToString() const override;
    void Tick(float deltaTimeInSecond) override;
    void Destroy() override;

    ::Actor& IActor() const override { return *_actor; }
    bool Active() const override;
    // The model's root object; null before it arrives and after destruction.
    engine::SceneObject* Model() const;
    ::ModelHelper* GetModelHelper() const { return _actor->ModelHelper.Get(); }

    // Spawns the model under the registry's actor root at the born pose, unless one is made or
    // on its way. An actor destroyed meanwhile gives the copy straight back.
    engine::Routine InstantiateAsync(bool isShow, PrefabPoolManager* prefabPoolManager, PrefabPriority priority) override;
    void Show(bool isShow) override;
    // Runs once the model is made: the model's data found (added when missing) and the model
    // tagged with the actor's id, so effects played under it find their actor.
    void InitModelComponents() override;
    void SetLayer(int layer) override;

    void EnableGravity(bool enable) override;
    void EnableCollider(bool enable) override;
    void EnableTrigger(bool enable, ClickColliderAction clickColliderAction) override;

    using IActorController::GetModelPointTransform;
    // "Not instiante yet" before the model's data is there.
    engine::Transform* GetModelPointTransform(const std::string& modelPointName) const override;
    // Waits for the model, then calls action with the point when the model has it.
    template <RegisteredEnum E>
    engine::Routine GetModelPointTransformAsync(E modelPointEnumName, std::function<void(engine::Transform*)> action) {
        const std::string* name = EnumTableOf<E>().NameOf(modelPointEnumName);
        return GetModelPointTransformAsync(name ? *name : std::string(), std::move(action));
    }
    engine::Routine GetModelPointTransformAsync(std::string modelPointName, std::function<void(engine::Transform*)> action);

    // Clips: one pending (between the call and its start) and one playing; each start schedules
    // the clip's stop after its length.
    void PlayAnimation(AnimationId animationId, bool isPlayEffect, bool isWaitPlay) override;
    // The playing one.
    virtual void StopPlayAnimation(bool isFadeOut);
    void StopPlayAnimation(AnimationId animationId, bool isFadeOut) override;
    void GetAnimationLength(AnimationId animationId, std::function<void(float)> action) override;
    bool IsPlayingAnimation() const override;
    bool IsPlayingAnimation(AnimationId animationId) const override;
    void PlayOrStopAnimationAudio(AnimationId animationId, bool isPlay) override;
    virtual bool IsNeedPlayAnimationAudio() const { return true; }
    void ResetAllAnimations();
    AnimationId PlayingAnimationId() const { return _playingAnimationId; }
    AnimationId PendingAnimationId() const { return _pendingAnimationId; }

    // Effects on the model: objects listed by the actor, and segments of table ids.
    void AddEffect(engine::SceneObject* effect) override;
    void AddEffect(const std::vector<int>& effectIds) override;
    void AddEffect(int effectId) override;
    void RemoveEffect(engine::SceneObject* effect, bool isFadeOut) override;
    void RemoveEffect(const std::vector<int>& effectIds, bool isFadeOut) override;
    void RemoveEffect(int effectId, bool isFadeOut) override;
    void RemoveAllEffectsWithId(bool isFadeOut) override;
    // Every segment of the id map stopped without fade first, so none hides an object after the
    // actor gave it back; then every listed object hidden.
    void RemoveAllEffect(bool isFadeOut) override;
    void DestroyEffect(engine::SceneObject* effect, bool isFadeOut) override;
    void SetAllEffectActive(bool flag);
    void AddAudioTypeSource() {}
    const std::vector<engine::Ref<engine::SceneObject>>& Effects() const { return _actor->Effects; }
    const std::map<int, std::shared_ptr<EffectSegment>>& EffectsWithId() const { return _actor->EffectsWithId; }

    // Speed and moves along paths. A speed of 0 or less ends the move and destroys its path.
    float Speed() const override;
    void SetSpeed(float value) override;
    void Move(const std::vector<engine::Vector3>& wayPoints, bool isUniform, MoveSpeedType moveSpeedType,
              float moveSpeedParam, SprelleInterpolation sprelleInterpolation, float sprelleBias,
              bool isRefreshToAimedTarget, engine::Vector3 aimedTargetPosition, engine::Transform* aimedTargetTransform,
              engine::Vector3 offset, EndAction endAction) override;
    void Move(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType, float moveSpeedParam,
              SprelleInterpolation sprelleInterpolation, bool isRefreshToAimedTarget, engine::Vector3 aimedTargetPosition,
              engine::Transform* aimedTargetTransform, engine::Vector3 offset, EndAction endAction) override;
    // The move is torn down first and the end action runs after, so an action that starts the
    // next move keeps it.
    void EndMove(bool isDestroySpline, EndAction endAction) override;
    void StartMove(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType, float moveSpeedParam,
                   EndAction endAction) override;
    void SlowDownMoveSpeed(float slowTime) override;
    // Onto a stand (local zero pose under it), and back under the actor root.
    void Move(engine::SceneObject* stand, float moveSpeed);
    void EndAnimationMove();

    // Rotations of the body; the base ignores isTurret.
    virtual void StopRotate();
    void Rotate(engine::Vector3 rotateEulerAngle, float turningTimeInSeconds, bool isTurret) override;
    void RotateTo(engine::Quaternion toRotation, float turningTimeInSeconds, bool isTurret) override;
    // A vanished target turns the model back to where the look began.
    void LookAt(engine::Transform* aimedTransform, bool isTurret) override;
    void KeepRotation(engine::Quaternion rotation, bool isTurret) override;
    void TickTurnRotation(float delta);

protected:
    engine::Transform* ModelTransform() const { return _actor->Transform.Get(); }
    // The walker kept by the record, else the one already on the model (kept from then on).
    ::SplineWalker* FindSplineWalker();
    // The model's clips, as its data names them.
    QlxAnimation* ClipComponent() const;
    void KillSlowDown();

private:
    static engine::Routine Instantiate(std::shared_ptr<ActorController> self, bool isShow, PrefabPoolManager* manager,
                                       PrefabPriority priority);
    static engine::Routine WaitModelPoint(std::shared_ptr<ActorController> self, std::string modelPointName,
                                          std::function<void(engine::Transform*)> action);
    void StartPendingAnimation(bool isPlayEffect);
    void OnAnimationLength(float length);
    std::string AnimationGroupName(AnimationId animationId) const;
    void StopAnimation(AnimationId animationId, bool isFadeOut);

    std::unique_ptr<::Actor> _actor;
    AnimationId _playingAnimationId = static_cast<AnimationId>(-1);
    AnimationId _pendingAnimationId = static_cast<AnimationId>(-1);
    // A model made or on its way is not made again.
    bool _isInstantiating = false;
    tween::Tween _slowDown;
};
