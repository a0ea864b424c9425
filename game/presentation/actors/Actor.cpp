/*
 * Builds the actor records from one of three sources: a model id, a template path or a ready pool.
 * The source decides which of the base fields keep their defaults, and ActorController later reads
 * those fields to decide how to get the model. The derived records pass their source and born pose
 * down to the base and add what their kind of display needs, such as a stand, or a camera with a
 * UI pose.
 */
#include "game/presentation/actors/Actor.h"

#include "game/assets/loaders/RInstancePrefabLoader.h"
#include "game/assets/pools/PrefabPool.h"
#include "game/presentation/EffectSegment.h"
#include "game/presentation/components/SplineWalker.h"
#include "game/presentation/models/ModelHelper.h"

using engine::Quaternion;
using engine::Vector3;

// Only the id is set and PrefabResourcePath stays empty; ActorController::Instantiate asks for a
// pool by path, not by this id.
Actor::Actor(int modelId, Vector3 bornPosition, Quaternion bornRotation, Vector3 bornScale)
    : ModelId(modelId), BornPosition(bornPosition), BornRotation(bornRotation), BornScale(bornScale) {}

// ModelId keeps its default of -1, which the controller copies onto the spawned model's helper.
Actor::Actor(std::string prefabResourcePath, Vector3 bornPosition, Quaternion bornRotation, Vector3 bornScale)
    : PrefabResourcePath(std::move(prefabResourcePath)), BornPosition(bornPosition), BornRotation(bornRotation),
      BornScale(bornScale) {}

// IsInstantiated here means that the pool is already supplied, not that a model exists; Transform
// is still empty until the spawn ends.
Actor::Actor(std::shared_ptr<::PrefabPool> prefabPool, Vector3 bornPosition, Quaternion bornRotation, Vector3 bornScale)
    : PrefabPool(std::move(prefabPool)), IsInstantiated(true), BornPosition(bornPosition), BornRotation(bornRotation),
      BornScale(bornScale) {}

// An empty TuZhuangData means that no paint scheme was given.
TankActor::TankActor(int modelId, Vector3 bornPosition, Quaternion bornRotation, Vector3 bornScale,
                     std::optional<TankActorTuZhuangData> tuZhuangData, bool isShowFlowLight)
    : Actor(modelId, bornPosition, bornRotation, bornScale), TuZhuangData(tuZhuangData), IsShowFlowLight(isShowFlowLight) {}

// BaiJian starts as null and has to be set after construction by whoever knows the building
// record.
SceneTankActor::SceneTankActor(int modelId, Vector3 bornPosition, Quaternion bornRotation, Vector3 bornScale,
                               std::uint64_t /*tankGuid*/, bool isAutoPlayAnimation,
                               std::optional<TankActorTuZhuangData> tuZhuangData, bool isShowFlowLight)
    : TankActor(modelId, bornPosition, bornRotation, bornScale, tuZhuangData, isShowFlowLight),
      IsAutoPlayAnimation(isAutoPlayAnimation) {}

// The born pose is neutral, since the placement travels separately in UITransformData.
MapTankActor::MapTankActor(int modelId, TransformHelper::TransformData uiTransformData,
                           std::optional<TankActorTuZhuangData> tuZhuangData, bool isShowFlowLight)
    : TankActor(modelId, Vector3::zero(), Quaternion::identity(), Vector3::one(), tuZhuangData, isShowFlowLight),
      UITransformData(uiTransformData) {}

// The Euler angles are turned into a quaternion here, so the base record holds its rotation in one
// form for all kinds of actors.
UI2DActor::UI2DActor(int modelId, engine::SceneObject* uiStand, Vector3 bornPosition, Vector3 bornEulerAngles)
    : Actor(modelId, bornPosition, Quaternion::Euler(bornEulerAngles), Vector3::one()), UIStand(uiStand) {}

UI2DActor::UI2DActor(std::string prefabResourcePath, engine::SceneObject* uiStand, Vector3 bornPosition,
                     Vector3 bornEulerAngles)
    : Actor(std::move(prefabResourcePath), bornPosition, Quaternion::Euler(bornEulerAngles), Vector3::one()),
      UIStand(uiStand) {}

// Unlike UI2DActor it takes no pose: the tank is born at zero, unrotated and at scale one.
UI2DTankActor::UI2DTankActor(int modelId, engine::SceneObject* uiStand, std::optional<TankActorTuZhuangData> tuZhuangData,
                             bool isShowFlowLight)
    : TankActor(modelId, Vector3::zero(), Quaternion::identity(), Vector3::one(), tuZhuangData, isShowFlowLight),
      UIStand(uiStand) {}

// The camera is held through a Ref, so the record does not keep it alive and users have to check
// it.
UI3DActor::UI3DActor(int modelId, engine::Camera* camera, TransformHelper::TransformData uiTransformData)
    : Actor(modelId, Vector3::zero(), Quaternion::identity(), Vector3::one()), Camera(camera),
      UITransformData(uiTransformData) {}

UI3DActor::UI3DActor(std::string prefabResourcePath, engine::Camera* camera, TransformHelper::TransformData uiTransformData)
    : Actor(std::move(prefabResourcePath), Vector3::zero(), Quaternion::identity(), Vector3::one()), Camera(camera),
      UITransformData(uiTransformData) {}

// Same neutral pose as UI3DActor, with the paint scheme and flow light handed on to the tank part.
UI3DTankActor::UI3DTankActor(int modelId, engine::Camera* camera, TransformHelper::TransformData uiTransformData,
                             std::optional<TankActorTuZhuangData> tuZhuangData, bool isShowFlowLight)
    : TankActor(modelId, Vector3::zero(), Quaternion::identity(), Vector3::one(), tuZhuangData, isShowFlowLight),
      Camera(camera), UITransformData(uiTransformData) {}

// Path-made tanks carry no paint scheme, have the flow light off and keep the ModelId of -1.
TankActor::TankActor(std::string prefabResourcePath, Vector3 bornPosition, Quaternion bornRotation, Vector3 bornScale)
    : Actor(std::move(prefabResourcePath), bornPosition, bornRotation, bornScale) {}

// IsAutoPlayAnimation stays false for a tank made this way.
SceneTankActor::SceneTankActor(std::string prefabResourcePath, Vector3 bornPosition, Quaternion bornRotation, Vector3 bornScale)
    : TankActor(std::move(prefabResourcePath), bornPosition, bornRotation, bornScale) {}

UI3DTankActor::UI3DTankActor(std::string prefabResourcePath, engine::Camera* camera, TransformHelper::TransformData uiTransformData)
    : TankActor(std::move(prefabResourcePath), Vector3::zero(), Quaternion::identity(), Vector3::one()),
      Camera(camera), UITransformData(uiTransformData) {}

// The stand is the only placement given; the pose itself is neutral.
UI2DTankActor::UI2DTankActor(std::string prefabResourcePath, engine::SceneObject* uiStand)
    : TankActor(std::move(prefabResourcePath), Vector3::zero(), Quaternion::identity(), Vector3::one()), UIStand(uiStand) {}
