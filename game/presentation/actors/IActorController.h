/*
 * Defines the calls an actor answers, so that the registry and its users can load, show, animate,
 * move and turn it without knowing its class. The controller exists before its model does:
 * InstantiateAsync is the loading step, and InitModelComponents binds what depends on the loaded
 * model. Tank and bullet controllers extend that binding by calling their base version first and
 * then adding their own parts, such as the turret or the layer of the firing tank.
 */
#pragma once
// What the rest of the game holds of an actor: the registry's element type, the actor a screen
// keeps, and what an effect segment reaches of the actor it plays on.
#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/assets/pools/PrefabPool.h"
#include "game/core/EnumRegistry.h"
#include "game/core/GuidObject.h"
#include "game/presentation/PhysicsRaycastHitHelper.h"
#include "game/presentation/components/SplineWalker.h"

struct Actor;
class PrefabPoolManager;

// TankActorController::PlayDying also accepts -1 cast to this type, meaning that no animation is
// played. The fixed underlying type makes that cast well defined.
enum class AnimationId : std::int32_t { Stand = 0, Walk = 1 };
// The member list is repeated by hand, so a value added to the enum has to be added here as well.
GAME_ENUM(AnimationId, Stand, Walk)

class IActorController : public virtual IObject {
public:
    using EndAction = std::function<void()>;
    using ClickColliderAction = context::Signal<PhysicsRaycastHitHelper*>::Listener;

    // Returned by reference, so an implementation must have a record to give. Derived controllers
    // reach their own record type by a dynamic_cast of it, which gives null when the kind differs.
    virtual ::Actor& IActor() const = 0;
    // There is a model and its root is active itself.
    virtual bool Active() const = 0;
    virtual engine::Routine InstantiateAsync(bool isShow, PrefabPoolManager* prefabPoolManager, PrefabPriority priority) = 0;
    virtual void Show(bool isShow) = 0;
    virtual void InitModelComponents() = 0;
    virtual void EnableGravity(bool enable) = 0;
    virtual void EnableCollider(bool enable) = 0;
    virtual void EnableTrigger(bool enable, ClickColliderAction clickColliderAction) = 0;
    // The point stored under the value's member name ("Part_Turret"), or null.
    template <RegisteredEnum E>
    engine::Transform* GetModelPointTransform(E modelPointEnumName) const {
        // NameOf gives a null pointer for a value without a name, so it is tested before it is
        // dereferenced.
        const std::string* name = EnumTableOf<E>().NameOf(modelPointEnumName);
        return GetModelPointTransform(name ? *name : std::string());
    }
    virtual engine::Transform* GetModelPointTransform(const std::string& modelPointName) const = 0;
    // A scene tank passes the layer on to the shells it has fired as well.
    virtual void SetLayer(int layer) = 0;
    virtual void PlayAnimation(AnimationId animationId, bool isPlayEffect, bool isWaitPlay) = 0;
    virtual void StopPlayAnimation(AnimationId animationId, bool isFadeOut) = 0;
    virtual void GetAnimationLength(AnimationId animationId, std::function<void(float)> action) = 0;
    virtual bool IsPlayingAnimation() const = 0;
    virtual bool IsPlayingAnimation(AnimationId animationId) const = 0;
    virtual void PlayOrStopAnimationAudio(AnimationId animationId, bool isPlay) = 0;
    virtual void AddEffect(engine::SceneObject* effect) = 0;
    virtual void AddEffect(const std::vector<int>& effectIds) = 0;
    virtual void AddEffect(int effectId) = 0;
    virtual void RemoveEffect(engine::SceneObject* effect, bool isFadeOut) = 0;
    virtual void RemoveEffect(const std::vector<int>& effectIds, bool isFadeOut) = 0;
    virtual void RemoveEffect(int effectId, bool isFadeOut) = 0;
    virtual void RemoveAllEffectsWithId(bool isFadeOut) = 0;
    virtual void RemoveAllEffect(bool isFadeOut) = 0;
    virtual void DestroyEffect(engine::SceneObject* effect, bool isFadeOut) = 0;
    virtual float Speed() const = 0;
    virtual void SetSpeed(float value) = 0;
    virtual void Move(const std::vector<engine::Vector3>& wayPoints, bool isUniform, MoveSpeedType moveSpeedType,
                      float moveSpeedParam, SprelleInterpolation sprelleInterpolation, float sprelleBias,
                      bool isRefreshToAimedTarget, engine::Vector3 aimedTargetPosition,
                      engine::Transform* aimedTargetTransform, engine::Vector3 offset, EndAction endAction) = 0;
    virtual void Move(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType, float moveSpeedParam,
                      SprelleInterpolation sprelleInterpolation, bool isRefreshToAimedTarget,
                      engine::Vector3 aimedTargetPosition, engine::Transform* aimedTargetTransform, engine::Vector3 offset,
                      EndAction endAction) = 0;
    // Callers that only want the movement stopped, such as a bullet's Destroy, pass true and a
    // null action.
    virtual void EndMove(bool isDestroySpline, EndAction endAction) = 0;
    virtual void StartMove(SprelleSpline* waySprelleSpline, bool isUniform, MoveSpeedType moveSpeedType,
                           float moveSpeedParam, EndAction endAction) = 0;
    virtual void SlowDownMoveSpeed(float slowTime) = 0;
    // The angles are added to the current rotation, whereas RotateTo names the final one. For a
    // turret at yaw 30, Rotate by yaw 90 ends at 120, while RotateTo yaw 90 ends at 90.
    virtual void Rotate(engine::Vector3 rotateEulerAngle, float turningTimeInSeconds, bool isTurret) = 0;
    virtual void RotateTo(engine::Quaternion toRotation, float turningTimeInSeconds, bool isTurret) = 0;
    virtual void LookAt(engine::Transform* aimedTransform, bool isTurret) = 0;
    // The rotation is held until another rotation starts or StopRotate resets the record.
    virtual void KeepRotation(engine::Quaternion rotation, bool isTurret) = 0;
};
