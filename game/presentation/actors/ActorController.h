#pragma once
// An actor: a 3D model that code drives, loaded from an object-template pool and given back to
// it when the actor is destroyed. The actor registry owns its controllers; what the rest of the
// game keeps is the controller's id or a shared handle of it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"
#include "game/assets/pools/PrefabPool.h"
#include "game/core/EnumRegistry.h"
#include "game/core/GuidObject.h"
#include "game/presentation/models/ModelHelper.h"

class EffectSegment;
class PrefabPoolManager;

// What an actor is made from and where it is born.
struct Actor {
    std::string ResourcePath;
    engine::Vector3 BornPosition;
    engine::Quaternion BornRotation = engine::Quaternion::identity();
    engine::Vector3 BornScale = engine::Vector3::one();
    // The model's data, once the model is made.
    engine::Ref<::ModelHelper> ModelHelper;
    // Effect objects attached to the model, and the running segment of each effect table id.
    std::vector<engine::Ref<engine::SceneObject>> Effects;
    std::map<int, std::shared_ptr<EffectSegment>> EffectsWithId;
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

    ::ModelHelper* GetModelHelper() const { return _actor.ModelHelper.Get(); }
    // The point stored under the value's member name, or null ("Not instiante yet" before the
    // model's data is there).
    template <RegisteredEnum E>
    engine::Transform* GetModelPointTransform(E modelPointEnumName) const {
        const std::string* name = EnumTableOf<E>().NameOf(modelPointEnumName);
        return GetModelPointTransform(name ? *name : std::string());
    }
    engine::Transform* GetModelPointTransform(const std::string& modelPointName) const;

    // Effects on the model: objects listed by the actor, and segments of table ids.
    void AddEffect(engine::SceneObject* effect);
    void AddEffect(const std::vector<int>& effectIds);
    void AddEffect(int effectId);
    void RemoveEffect(engine::SceneObject* effect, bool isFadeOut);
    void RemoveEffect(const std::vector<int>& effectIds, bool isFadeOut);
    void RemoveEffect(int effectId, bool isFadeOut);
    void RemoveAllEffectsWithId(bool isFadeOut);
    // Every segment of the id map stopped without fade first, so none hides an object after the
    // actor gave it back; then every listed object hidden.
    void RemoveAllEffect(bool isFadeOut);
    void DestroyEffect(engine::SceneObject* effect, bool isFadeOut);
    const std::vector<engine::Ref<engine::SceneObject>>& Effects() const { return _actor.Effects; }
    const std::map<int, std::shared_ptr<EffectSegment>>& EffectsWithId() const { return _actor.EffectsWithId; }

    void Destroy() override;

protected:
    // Runs once the model is made: the model's data found (added when missing) and the model
    // tagged with the actor's id, so effects played under it find their actor.
    virtual void InitModelComponents();

private:
    static engine::Routine Instantiate(std::shared_ptr<ActorController> self, bool isShow, PrefabPoolManager* manager,
                                       PrefabPriority priority);

    Actor _actor;
    engine::Ref<engine::SceneObject> _model;
    std::shared_ptr<PrefabPool> _pool;
    bool _destroyed = false;
};
