#include "game/presentation/actors/ActorObjectManager.h"

#include "engine/SceneObject.h"
#include "game/core/GuidGenerator.h"
#include "game/frame/ManagerMediator.h"

ActorObjectManager::ActorObjectManager(engine::Transform* root) {
    engine::Transform* found = root ? root->Find(ActorObjectRootName) : nullptr;
    if (!found) {
        found = engine::SceneObject::Create(ActorObjectRootName)->GetTransform();
        if (root) found->SetParent(root, false);
    }
    _rootTransform = found;
}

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

std::shared_ptr<IActorController> ActorObjectManager::CreateActor(std::shared_ptr<PrefabPool> prefabPool,
                                                                  engine::Vector3 bornPosition, engine::Quaternion bornRotation,
                                                                  engine::Vector3 bornScale) {
    return Register<ActorController>(std::make_unique<Actor>(std::move(prefabPool), bornPosition, bornRotation, bornScale));
}

std::shared_ptr<UI3DActorController> ActorObjectManager::CreateUI3DActor(int modelId, engine::Camera* camera,
                                                                         const TransformHelper::TransformData& transformData) {
    return Register<UI3DActorController>(std::make_unique<UI3DActor>(modelId, camera, transformData));
}

std::shared_ptr<UI3DActorController> ActorObjectManager::CreateUI3DActor(const std::string& resourcePath, engine::Camera* camera,
                                                                         const TransformHelper::TransformData& transformData) {
    return Register<UI3DActorController>(std::make_unique<UI3DActor>(resourcePath, camera, transformData));
}
