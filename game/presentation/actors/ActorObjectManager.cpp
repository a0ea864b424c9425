/*
 * Builds the records that describe actors and pairs each with the controller type that will drive
 * it. Each creation call wraps its arguments in a new record and hands that record, by unique
 * ownership, to Register, whose shared handle goes back to the caller. The overloads differ mainly
 * in where the model comes from: a model id, a resource path or a ready pool. These bodies load no
 * model themselves; for the base controller that is the job of InstantiateAsync. The constructor
 * settles the root node first, and ids come from the shared generator.
 */
#include "game/presentation/actors/ActorObjectManager.h"

#include "engine/SceneObject.h"
#include "game/core/GuidGenerator.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/presentation/actors/BulletActorController.h"

// Looks for a child with the agreed name before making one, so a second manager given the same
// root reuses the node instead of adding a twin. A null root skips the search: a new object is
// made on each construction and is left without a parent.
ActorObjectManager::ActorObjectManager(engine::Transform* root) {
    engine::Transform* found = root ? root->Find(ActorObjectRootName) : nullptr;
    if (!found) {
        found = engine::SceneObject::Create(ActorObjectRootName)->GetTransform();
        if (root) found->SetParent(root, false);
    }
    _rootTransform = found;
}

// The generator is fetched on each call and may be absent. In that case the same GuidInvalidValue
// comes back every time, so a caller can't use the result to tell two actors apart.
std::uint64_t ActorObjectManager::NewGuid() const {
    ::GuidGenerator* generator = ManagerMediator::GuidGenerator();
    return generator ? generator->GenerateGUID(ObjectType::Actor, 0) : GUID::GuidInvalidValue;
}

std::shared_ptr<IActorController> ActorObjectManager::CreateActor(int modelId, engine::Vector3 bornPosition,
                                                                  engine::Quaternion bornRotation, engine::Vector3 bornScale) {
    return Register<ActorController>(std::make_unique<Actor>(modelId, bornPosition, bornRotation, bornScale));
}

std::shared_ptr<IActorController> ActorObjectManager::CreateActor(const std::string& resourcePath, engine::Vector3 bornPosition,
                                                                  engine::Quaternion bornRotation, engine::Vector3 bornScale) {
    return Register<ActorController>(std::make_unique<Actor>(resourcePath, bornPosition, bornRotation, bornScale));
}

// The pool handle arrives by value and is moved on, so this function keeps no share of it. A
// caller that passed a copy still holds its own.
std::shared_ptr<IActorController> ActorObjectManager::CreateActor(std::shared_ptr<PrefabPool> prefabPool,
                                                                  engine::Vector3 bornPosition, engine::Quaternion bornRotation,
                                                                  engine::Vector3 bornScale) {
    return Register<ActorController>(std::make_unique<Actor>(std::move(prefabPool), bornPosition, bornRotation, bornScale));
}

// The camera is a plain pointer passed straight to the record with no null check here. The
// concrete controller type is returned, so callers reach its own methods without a cast.
std::shared_ptr<UI3DActorController> ActorObjectManager::CreateUI3DActor(int modelId, engine::Camera* camera,
                                                                         const TransformHelper::TransformData& transformData) {
    return Register<UI3DActorController>(std::make_unique<UI3DActor>(modelId, camera, transformData));
}

std::shared_ptr<UI3DActorController> ActorObjectManager::CreateUI3DActor(const std::string& resourcePath, engine::Camera* camera,
                                                                         const TransformHelper::TransformData& transformData) {
    return Register<UI3DActorController>(std::make_unique<UI3DActor>(resourcePath, camera, transformData));
}

// The tank's id is not part of the bullet's record. It travels beside the record as an extra
// Register argument meant for the controller, while the caller gets only the general interface
// back.
std::shared_ptr<IActorController> ActorObjectManager::CreateBulletActor(int modelId, engine::Vector3 bornPosition,
                                                                        engine::Quaternion bornRotation, engine::Vector3 bornScale,
                                                                        std::uint64_t sceneTankActorGuid) {
    return Register<BulletActorController>(std::make_unique<BulletActor>(modelId, bornPosition, bornRotation, bornScale),
                                           sceneTankActorGuid);
}

std::shared_ptr<IActorController> ActorObjectManager::CreateBulletActor(const std::string& resourcePath, engine::Vector3 bornPosition,
                                                                        engine::Quaternion bornRotation, engine::Vector3 bornScale,
                                                                        std::uint64_t sceneTankActorGuid) {
    return Register<BulletActorController>(std::make_unique<BulletActor>(resourcePath, bornPosition, bornRotation, bornScale),
                                           sceneTankActorGuid);
}

// Placement here is a stand, a position and Euler angles; unlike the scene actors, there is no
// quaternion and no scale to give.
std::shared_ptr<UI2DActorController> ActorObjectManager::CreateUI2DActor(int modelId, engine::SceneObject* uiStand,
                                                                         engine::Vector3 bornPosition, engine::Vector3 bornEulerAngles) {
    return Register<UI2DActorController>(std::make_unique<UI2DActor>(modelId, uiStand, bornPosition, bornEulerAngles));
}

std::shared_ptr<UI2DActorController> ActorObjectManager::CreateUI2DActor(const std::string& resourcePath, engine::SceneObject* uiStand,
                                                                         engine::Vector3 bornPosition, engine::Vector3 bornEulerAngles) {
    return Register<UI2DActorController>(std::make_unique<UI2DActor>(resourcePath, uiStand, bornPosition, bornEulerAngles));
}

std::optional<TankActorTuZhuangData> ActorObjectManager::GetDefaultTuZhuangData() {
    LogManager::LogError("未找到与场景匹配的涂装类型");
    return std::nullopt;
}

std::shared_ptr<UI2DTankActorController> ActorObjectManager::CreateUI2DTankActor(int modelId, engine::SceneObject* uiStand,
                                                                                 bool isUseTuZhuang,
                                                                                 std::optional<TankActorTuZhuangData> tuZhuangData,
                                                                                 bool isShowFlowLight) {
    std::optional<TankActorTuZhuangData> scheme;
    // With the flag off, any data passed in is dropped and the scheme stays empty. With it on, the
    // caller's data wins, and the default is asked for only when none was given. That default logs
    // an error and returns empty, so flag on without data means one logged error and a record with
    // no scheme.
    if (isUseTuZhuang) scheme = tuZhuangData ? tuZhuangData : GetDefaultTuZhuangData();
    return Register<UI2DTankActorController>(std::make_unique<UI2DTankActor>(modelId, uiStand, scheme, isShowFlowLight));
}

// Unlike the 2D variant, this one never asks for the default: with the flag on and no data given,
// the record gets an empty scheme and nothing is logged here. With the flag off, the data is
// ignored even if present.
std::shared_ptr<UI3DTankActorController> ActorObjectManager::CreateUI3DTankActor(int modelId, engine::Camera* camera,
                                                                                 const TransformHelper::TransformData& transformData,
                                                                                 bool isUseTuZhuang,
                                                                                 std::optional<TankActorTuZhuangData> tuZhuangData,
                                                                                 bool isShowFlowLight) {
    return Register<UI3DTankActorController>(std::make_unique<UI3DTankActor>(
        modelId, camera, transformData, isUseTuZhuang ? tuZhuangData : std::nullopt, isShowFlowLight));
}

std::shared_ptr<SceneTankActorController> ActorObjectManager::CreateSceneTankActor(const std::string& resourcePath,
                                                                                   engine::Vector3 bornPosition,
                                                                                   engine::Quaternion bornRotation,
                                                                                   engine::Vector3 bornScale) {
    return Register<SceneTankActorController>(std::make_unique<SceneTankActor>(resourcePath, bornPosition, bornRotation, bornScale));
}

// Takes neither paint data nor the flow light flag, so both are left to what the record's
// constructor does without them. Callers that need to choose them must use the model id overload.
std::shared_ptr<UI3DTankActorController> ActorObjectManager::CreateUI3DTankActor(const std::string& resourcePath, engine::Camera* camera,
                                                                                 const TransformHelper::TransformData& transformData) {
    return Register<UI3DTankActorController>(std::make_unique<UI3DTankActor>(resourcePath, camera, transformData));
}

std::shared_ptr<UI2DTankActorController> ActorObjectManager::CreateUI2DTankActor(const std::string& resourcePath,
                                                                                 engine::SceneObject* uiStand) {
    return Register<UI2DTankActorController>(std::make_unique<UI2DTankActor>(resourcePath, uiStand));
}
