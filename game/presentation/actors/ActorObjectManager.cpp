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

std::shared_ptr<UI3DActorController> ActorObjectManager::CreateUI3DActor(const std::string& resourcePath, engine::Camera* camera,
                                                                         const TransformHelper::TransformData& transformData) {
    Actor actor;
    actor.ResourcePath = resourcePath;
    auto controller = std::make_shared<UI3DActorController>(NewGuid(), std::move(actor), camera, transformData);
    Add(controller);
    return controller;
}
