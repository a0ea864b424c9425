#pragma once
// The pools of one purpose, keyed by resource path (or, for pools of a live object, by the
// object's name and instance id), each filed under a priority. Every manager hangs its pools'
// holder nodes under one shared "PrefabPoolRoot" below the root it is given; screen templates'
// holders go under the screen manager's template root instead.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/assets/pools/PrefabPool.h"

class PrefabPoolManager {
public:
    using PrefabPriority = ::PrefabPriority;
    static constexpr const char* RootName = "PrefabPoolRoot";

    explicit PrefabPoolManager(engine::Transform* root);

    // The screen manager's template root (UIModel::UIPrefabRoot). Before the UI start-up found
    // it, screen templates' holders stay under "PrefabPoolRoot".
    static engine::Transform* UIRootTransform();

    // The pool of the key, created with these settings when there is none (an existing pool is
    // returned as it is). Null, logged, for an empty path or no object.
    std::shared_ptr<PrefabPool> NewPrefabPool(const std::string& resourcePath, engine::Transform* spawnRoot,
                                              engine::Transform* despawnRoot, std::shared_ptr<PrefabLightmapData> lightmapData,
                                              bool isNeedDestroyWhenDespawn, int maxSize, PrefabPriority priority);
    std::shared_ptr<PrefabPool> NewPrefabPool(engine::SceneObject* baseInstance, engine::Transform* spawnRoot,
                                              engine::Transform* despawnRoot, std::shared_ptr<PrefabLightmapData> lightmapData,
                                              bool isNeedDestroyWhenDespawn, int maxSize, PrefabPriority priority);
    // Creates (or finds) the pool and waits for its template; endAction gets the pool when the
    // template loaded. A failed load is logged and ends without calling back.
    engine::Routine PreloadAsync(std::string resourcePath, engine::Transform* spawnRoot, engine::Transform* despawnRoot,
                                 std::shared_ptr<PrefabLightmapData> lightmapData, bool isNeedDestroyWhenDespawn, int maxSize,
                                 PrefabPriority priority, std::function<void(std::shared_ptr<PrefabPool>)> endAction);

    std::shared_ptr<PrefabPool> GetPrefabPool(const std::string& resourcePath) const;
    std::shared_ptr<PrefabPool> GetPrefabPool(engine::SceneObject* prefab) const;
    void DeletePrefabPool(const std::string& resourcePath);
    void DeletePrefabPool(const std::shared_ptr<PrefabPool>& pool);
    void DeleteAllPrefabPools();

    engine::Transform* GetPrefabPoolDespawnRoot(const std::string& key, bool isUIPrefab) const;
    // The pool-count limit; MaxSize is -1 (no limit), so nothing is ever deleted here.
    void DeleteOverflowPrefab();

    engine::Transform* RootTransform() const { return _rootTransform.Get(); }
    const std::map<std::string, std::shared_ptr<PrefabPool>>& Prefabs() const { return _prefabs; }
    const std::vector<std::string>& Priorities(PrefabPriority priority) const {
        return _priorities[static_cast<std::size_t>(priority)];
    }
    const int MaxSize = -1;

private:
    std::shared_ptr<PrefabPool> Register(std::shared_ptr<PrefabPool> pool);
    void Unfile(const std::shared_ptr<PrefabPool>& pool);

    engine::Ref<engine::Transform> _rootTransform;
    std::map<std::string, std::shared_ptr<PrefabPool>> _prefabs;
    std::array<std::vector<std::string>, 3> _priorities;
};
