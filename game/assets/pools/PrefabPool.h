#pragma once
// The inactive copies of one object template, kept to be handed out again instead of creating
// and destroying objects. The template is a resource path (its loader is held until Clear) or a
// live scene object. Copies are reused oldest first; queued ones wait inactive under the
// pool's holder node. Spawning is a routine stepped once per frame, since the template may
// still be loading. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/assets/loaders/RAssetFileLoader.h"
#include "game/data/SceneConfig.h"

enum class PrefabPriority : std::int32_t { High = 0, Medium = 1, Low = 2 };

class PrefabPool : public std::enable_shared_from_this<PrefabPool> {
public:
    using SpawnAction = std::function<void(engine::SceneObject* copy)>;

    // A pool of a template at a resource path; loading starts at once.
    PrefabPool(const std::string& resourcePath, engine::Transform* spawnRoot, engine::Transform* despawnRoot,
               bool isUIPrefab, std::shared_ptr<PrefabLightmapData> lightmapData, bool isNeedDestroyWhenDespawn,
               int maxSize, PrefabPriority priority);
    // A pool of copies of a live object.
    PrefabPool(engine::SceneObject* baseInstance, engine::Transform* spawnRoot, engine::Transform* despawnRoot,
               bool isUIPrefab, std::shared_ptr<PrefabLightmapData> lightmapData, bool isNeedDestroyWhenDespawn,
               int maxSize, PrefabPriority priority);
    // The queued copies go with the pool (a copy given back after the pool was deleted, by a
    // spawn still on its way, would otherwise stay under the holder for good).
    ~PrefabPool();

    std::string Name;
    PrefabPriority Priority = PrefabPriority::Medium;

    // The template's load has ended (or the pool needs none). A load that failed also ends it:
    // spawns then end with a logged error instead of waiting for ever.
    bool IsCompleted() const;
    bool IsSuccess() const;
    engine::SceneObject* BaseInstance() const;

    // Hands out a copy: the oldest queued one, or a new one. The action gets the copy once it
    // is placed; it is not called when no copy can be made. A null parent is the spawn root.
    engine::Routine SpawnAsync(bool isShow, engine::Transform* parent, SpawnAction action);
    engine::Routine SpawnAsync(bool isShow, engine::Transform* parent, SpawnAction action, engine::Vector3 position,
                               engine::Quaternion rotation, engine::Vector3 scale);
    // Creates one new copy.
    engine::Routine AsyncCreate(engine::Transform* parent, SpawnAction endAction);
    engine::Routine AsyncCreate(engine::Transform* parent, SpawnAction endAction, engine::Vector3 position,
                                engine::Quaternion rotation, engine::Vector3 scale);

    // Gives a copy back: queued under the holder, or destroyed when the pool destroys on give-back
    // or is full. A copy already queued is refused (logged); one this pool did not make is logged
    // and destroyed, since its caller is done with it.
    void Despawn(engine::SceneObject* copy);
    // Destroys the queued copies and lets go of the template; copies that are out stay.
    void Clear();

    int QueuedCount() const { return static_cast<int>(_prefabs.size()); }
    // Copies this pool made that are not back in it (shown, or lost by their user).
    int OutCount() const { return static_cast<int>(_created.size() - _queued.size()); }
    bool IsUIPrefab() const { return _isUIPrefab; }
    engine::Transform* SpawnRoot() const { return _spawnRootTransformTransform.Get(); }
    engine::Transform* DespawnRoot() const { return _despawnRootTransform.Get(); }
    const std::shared_ptr<RAssetFileLoader<engine::Template>>& AssetFileLoader() const { return _assetFileLoader; }

private:
    struct Pose {
        bool given = false;
        engine::Vector3 position;
        engine::Quaternion rotation = engine::Quaternion::identity();
        engine::Vector3 scale = engine::Vector3::one();
    };
    static engine::Routine Spawn(std::shared_ptr<PrefabPool> self, bool isShow, engine::Ref<engine::Transform> parent,
                                 bool hasParent, SpawnAction action, Pose pose);
    static engine::Routine Create(std::shared_ptr<PrefabPool> self, engine::Ref<engine::Transform> parent, bool hasParent,
                                  SpawnAction endAction, Pose pose);
    void Load(const std::string& resourcePath);
    bool IsLoading() const;

    engine::Ref<engine::SceneObject> _baseInstance;
    std::shared_ptr<RAssetFileLoader<engine::Template>> _assetFileLoader;
    engine::Ref<engine::Transform> _spawnRootTransformTransform;
    engine::Ref<engine::Transform> _despawnRootTransform;
    std::shared_ptr<PrefabLightmapData> _lightmapData;
    std::deque<engine::Ref<engine::SceneObject>> _prefabs;
    std::unordered_set<std::int32_t> _queued;   // instance ids in _prefabs
    std::unordered_set<std::int32_t> _created;  // instance ids of every copy this pool made
    bool _isUIPrefab = false;
    bool _isNeedDestroyWhenDespawn = false;
    int _maxSize = -1;
};
