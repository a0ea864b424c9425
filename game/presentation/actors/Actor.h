#pragma once
// Actor records: what an actor is made from (a model id, a template path or a ready pool, and
// its born pose) and what its controller keeps about it once the model exists. Plain data; a
// record is owned by its controller. Each record has its own rotation records, effect list and
// effect map.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/assets/audio/AudioManager.h"
#include "game/core/TransformHelper.h"
#include "game/presentation/actors/RotateInfo.h"
#include "game/presentation/models/ModelAlphaRender.h"

class EffectSegment;
class ModelHelper;
class PrefabPool;
class RInstancePrefabLoader;
class SplineWalker;
struct BaiJianObject;

// A tank's paint scheme.
struct TankActorTuZhuangData {
    std::uint64_t TuZhuangId = 0;
};

struct Actor {
    Actor(int modelId, engine::Vector3 bornPosition, engine::Quaternion bornRotation, engine::Vector3 bornScale);
    Actor(std::string prefabResourcePath, engine::Vector3 bornPosition, engine::Quaternion bornRotation,
          engine::Vector3 bornScale);
    // A pool given: the instantiation skips looking one up.
    Actor(std::shared_ptr<::PrefabPool> prefabPool, engine::Vector3 bornPosition, engine::Quaternion bornRotation,
          engine::Vector3 bornScale);
    virtual ~Actor() = default;

    int ModelId = -1;
    std::string PrefabResourcePath;
    std::shared_ptr<::PrefabPool> PrefabPool;
    bool IsInstantiated = false;
    // The spawned model's root; null before it arrives and after destruction.
    engine::Ref<engine::Transform> Transform;
    engine::Vector3 BornPosition;
    engine::Quaternion BornRotation = engine::Quaternion::identity();
    engine::Vector3 BornScale = engine::Vector3::one();
    RotateInfo TransformRotateInfo{false};
    engine::Ref<::ModelHelper> ModelHelper;
    engine::Ref<::SplineWalker> SplineWalker;
    // Stored and read by nothing (the older game's model sounds).
    std::shared_ptr<AudioManager::AudioTypeSource> AudioTypeSource;
    std::shared_ptr<AudioManager::AudioTypeSource> AudioActionSource;
    std::shared_ptr<RInstancePrefabLoader> BaseShadowLoader;
    engine::Ref<engine::MeshRenderer> BaseShadowRenderer;
    std::shared_ptr<RInstancePrefabLoader> TurretShadowLoader;
    engine::Ref<engine::MeshRenderer> TurretShadowRenderer;
    // Effect objects attached to the model, and the running segment of each effect table id.
    std::vector<engine::Ref<engine::SceneObject>> Effects;
    std::map<int, std::shared_ptr<EffectSegment>> EffectsWithId;
    // Nothing reads it.
    ModelAlphaRender::AlphaType AlphaType = ModelAlphaRender::AlphaType::None;
    float Speed = 0;
};

struct BulletActor : Actor {
    using Actor::Actor;
};

struct TankActor : Actor {
    // The turret's resting local Euler angles.
    static inline const engine::Vector3 DefaultTurretLocalEulerAngle{0, -90, 0};

    // From a template path: the demo's tanks, since no table maps model ids to templates.
    TankActor(std::string prefabResourcePath, engine::Vector3 bornPosition, engine::Quaternion bornRotation,
              engine::Vector3 bornScale);
    TankActor(int modelId, engine::Vector3 bornPosition, engine::Quaternion bornRotation, engine::Vector3 bornScale,
              std::optional<TankActorTuZhuangData> tuZhuangData, bool isShowFlowLight);

    engine::Ref<engine::Transform> TurretTransform;
    engine::Ref<engine::SceneObject> BaseGameobj;
    RotateInfo TurretRotateInfo{true};
    bool IsDead = false;
    std::optional<TankActorTuZhuangData> TuZhuangData;
    bool IsShowFlowLight = false;
};

struct SceneTankActor : TankActor {
    SceneTankActor(std::string prefabResourcePath, engine::Vector3 bornPosition, engine::Quaternion bornRotation,
                   engine::Vector3 bornScale);
    SceneTankActor(int modelId, engine::Vector3 bornPosition, engine::Quaternion bornRotation, engine::Vector3 bornScale,
                   std::uint64_t tankGuid, bool isAutoPlayAnimation, std::optional<TankActorTuZhuangData> tuZhuangData,
                   bool isShowFlowLight);

    // The scene's building record (kept by the scene's manager), or null.
    const BaiJianObject* BaiJian = nullptr;
    bool IsAutoPlayAnimation = false;
};

struct MapTankActor : TankActor {
    MapTankActor(int modelId, TransformHelper::TransformData uiTransformData, std::optional<TankActorTuZhuangData> tuZhuangData,
                 bool isShowFlowLight);

    TransformHelper::TransformData UITransformData;
};

struct UI2DActor : Actor {
    // The rotation is given as Euler angles in degrees; the scale is one.
    UI2DActor(int modelId, engine::SceneObject* uiStand, engine::Vector3 bornPosition, engine::Vector3 bornEulerAngles);
    UI2DActor(std::string prefabResourcePath, engine::SceneObject* uiStand, engine::Vector3 bornPosition,
              engine::Vector3 bornEulerAngles);

    engine::Ref<engine::SceneObject> UIStand;
};

struct UI2DTankActor : TankActor {
    UI2DTankActor(std::string prefabResourcePath, engine::SceneObject* uiStand);
    UI2DTankActor(int modelId, engine::SceneObject* uiStand, std::optional<TankActorTuZhuangData> tuZhuangData,
                  bool isShowFlowLight);

    engine::Ref<engine::SceneObject> UIStand;
};

struct UI3DActor : Actor {
    UI3DActor(int modelId, engine::Camera* camera, TransformHelper::TransformData uiTransformData);
    UI3DActor(std::string prefabResourcePath, engine::Camera* camera, TransformHelper::TransformData uiTransformData);

    engine::Ref<engine::Camera> Camera;
    TransformHelper::TransformData UITransformData;
};

struct UI3DTankActor : TankActor {
    UI3DTankActor(std::string prefabResourcePath, engine::Camera* camera, TransformHelper::TransformData uiTransformData);
    UI3DTankActor(int modelId, engine::Camera* camera, TransformHelper::TransformData uiTransformData,
                  std::optional<TankActorTuZhuangData> tuZhuangData, bool isShowFlowLight);

    engine::Ref<engine::Camera> Camera;
    TransformHelper::TransformData UITransformData;
};
