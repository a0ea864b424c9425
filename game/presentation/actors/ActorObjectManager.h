#pragma once
// The actor registry: it owns every actor controller, gives each an id of kind Actor, ticks
// them once a frame and destroys them. Its models live under its own root "ActorObjectRoot".
// The factories file a controller among the pending ones and load nothing: the caller starts
// the controller's InstantiateAsync with the pool manager and priority of its choice.
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "game/core/ObjectManager.h"
#include "game/core/TransformHelper.h"
#include "game/presentation/actors/ActorController.h"
#include "game/presentation/actors/UI3DActorController.h"

class ActorObjectManager : public ObjectManager<ActorController> {
public:
    static constexpr const char* ActorObjectRootName = "ActorObjectRoot";

    // The actor root is the root's child of that name, made when there is none.
    explicit ActorObjectManager(engine::Transform* root);

    engine::Transform* RootTransform() const { return _rootTransform.Get(); }

    // A model of the template at the path, shown through the camera with the stand pose.
    std::shared_ptr<UI3DActorController> CreateUI3DActor(const std::string& resourcePath, engine::Camera* camera,
                                                         const TransformHelper::TransformData& transformData);

private:
    std::uint64_t NewGuid() const;

    engine::Ref<engine::Transform> _rootTransform;
};
