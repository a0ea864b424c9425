#pragma once
// Builds the visible scene of the current scene row from its configuration: one scene-preloaded
// pool per placed object, the configuration's camera in place of the scene camera, the
// terrain and buildings shown once for static batching, then the scene's objects and
// buildings. Everything shown lives under "TerrainRoot". Clear gives every copy back to its
// pool and brings back the previous camera, so switching back reuses the copies.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "game/assets/pools/PrefabPool.h"
#include "game/core/TransformHelper.h"
#include "game/data/SceneConfig.h"

// What one purpose shows: the copies by instance id, and its points rounded to two decimals.
struct DynamicSceneConfig {
    std::map<int, engine::Ref<engine::SceneObject>> Instances;
    PointDataSerializable2DArray Points;
};

// One building of a scene and its shown copy.
struct BaiJianObject {
    CombatJianZu JianZhu;
    engine::Ref<engine::SceneObject> Instance;
    int HpChange = 0;
    // The model the copy came from, so it goes back to that model's pool.
    int ShownInstanceId = 0;
};

class DynamicSceneManager {
public:
    using SceneConfigType = SceneSubConfig::SceneConfigType;
    using PublicPrefabType = SceneSubConfig::PublicPrefabType;
    using PoolEntry = std::pair<std::shared_ptr<PrefabPool>, TransformHelper::TransformData>;
    using CompletedAction = std::function<void(engine::SceneObject*)>;
    static constexpr const char* RootName = "TerrainRoot";

    explicit DynamicSceneManager(engine::Transform* root);

    engine::Transform* RootTransform() const { return _rootTransform.Get(); }

    engine::Routine PreloadSceneAsync();
    engine::Routine InitAsync();
    engine::Routine ShowCameraAsync();
    engine::Routine StaticBatchingAsync();
    engine::Routine ShowSceneAsync();

    engine::Routine ShowPrefabAsync(SceneConfigType type, int prefabType, int index, CompletedAction completedAction);
    engine::Routine ShowAllPrefabsAsync(SceneConfigType type, int prefabType, CompletedAction completedAction = nullptr);
    engine::Routine ShowJianZuAsync(int jianZhuIndex, bool isDead);
    engine::Routine ShowAllJianZhuForStaticBatchingAsync();

    void HidePrefab(SceneConfigType type, int prefabType, int index);
    void HideAllPrefabs(SceneConfigType type, int prefabType);
    void HideAllInstances(SceneConfigType type);
    void HideJianZhu(int jianZhuIndex, bool isDead);
    void HideAllJianZhu();
    void HideAllJianZhuForStaticBatching();
    void HideCamera();
    void HideAll();
    void Clear();

    int GetPrefabCount(SceneConfigType type, int prefabType) const;
    PrefabInstanceData* GetPrefabInstanceData(SceneConfigType type, int prefabType, int index) const;
    std::shared_ptr<PrefabPool> GetPrefabPool(SceneConfigType type, int prefabType, int index) const;
    int GetPointCount(SceneConfigType type, int pointType) const;
    PointData GetPointData(SceneConfigType type, int pointType, int index) const;
    TransformHelper::TransformData GetCameraDefaultData() const;
    // The field of view the pipeline gave the scene camera.
    float CameraFieldOfView() const { return _cameraFieldOfView; }

    const std::shared_ptr<SceneConfig>& CurrentSceneConfig() const { return _sceneConfig; }
    const std::map<int, PoolEntry>& PrefabPools() const { return _prefabPools; }
    const DynamicSceneConfig& Shown(SceneConfigType type) const { return _dynamicSceneConfigs[static_cast<std::size_t>(type)]; }
    std::map<int, BaiJianObject> JianZhus;

private:
    bool IsPurpose(SceneConfigType type) const;
    static std::string PurposeText(SceneConfigType type);
    void OnCameraShown(engine::SceneObject* copy);

    engine::Ref<engine::Transform> _rootTransform;
    engine::Ref<engine::Camera> _oldSceneCamera;
    float _cameraFieldOfView = 60;
    std::shared_ptr<SceneConfig> _sceneConfig;
    std::map<int, PoolEntry> _prefabPools;
    std::vector<DynamicSceneConfig> _dynamicSceneConfigs;
    std::vector<int> _allJianZhuPrefabInstanceIds;
    std::map<int, engine::Ref<engine::SceneObject>> _allJianZhuPrefabs;
};
