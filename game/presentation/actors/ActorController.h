#pragma once
// An actor: a 3D model that code drives, loaded from an object-template pool and given back to
// it when the actor is destroyed. The actor registry owns its controllers; what the rest of the
// game keeps is the controller's id or a shared handle of it.
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"
#include "game/assets/pools/PrefabPool.h"
#include "game/core/GuidObject.h"

class PrefabPoolManager;

// What an actor is made from and where it is born.
struct Actor {
    std::string ResourcePath;
    engine::Vector3 BornPosition;
    engine::Quaternion BornRotation = engine::Quaternion::identity();
    engine::Vector3 BornScale = engine::Vector3::one();
};

class ActorController : public GuidObject, public std::enable_shared_from_this<ActorController> {
public:
    ActorController(std::uint64_t guid, Actor actor) : GuidObject(guid), _actor(std::move(actor)) {}

    const Actor& IActor() const { return _actor; }
    // Not destroyed.
    bool Active() const { return !_destroyed; }
    // The model once made; null before and after.
    engine::SceneObject* Model() const { return _model.Get(); }

    // Makes the model, unless it is made already: a copy from the pool of the actor's template in
    // the manager (the pool created when there is none), spawned under the registry's actor root
    // at the born pose; then the model components are set up. An actor destroyed meanwhile gives
    // the copy straight back.
    engine::Routine InstantiateAsync(bool isShow, PrefabPoolManager* prefabPoolManager, PrefabPriority priority);
    virtual void Show(bool isShow);

    void Destroy() override;

protected:
    // Runs once the model is made.
    virtual void InitModelComponents() {}

private:
    static engine::Routine Instantiate(std::shared_ptr<ActorController> self, bool isShow, PrefabPoolManager* manager,
                                       PrefabPriority priority);

    Actor _actor;
    engine::Ref<engine::SceneObject> _model;
    std::shared_ptr<PrefabPool> _pool;
    bool _destroyed = false;
};
