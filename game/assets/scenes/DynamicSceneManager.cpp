/*
 * Builds a scene from pooled copies as its config lists them, and takes it down again. Loading the
 * config fills the pools by instance id, the point tables and the building records; the camera,
 * the static batch and the remaining objects follow in that order. Copies on show are remembered
 * by purpose and instance id, buildings in their own records, and hiding looks the id up among the
 * pools to give the copy back. The pools may therefore be forgotten only after everything is
 * hidden. A null config means there is nothing to show, and the steps then end early.
 */
#include "game/assets/scenes/DynamicSceneManager.h"

#include "engine/AudioSource.h"
#include "engine/RenderSettings.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneHooks.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"

namespace {

// The config's lookups take the kind of prefab as a plain int, so the enum values are converted
// once here.
constexpr auto Public = SceneSubConfig::SceneConfigType::Public;
constexpr int All = static_cast<int>(SceneSubConfig::PublicPrefabType::All);
constexpr int Terrain = static_cast<int>(SceneSubConfig::PublicPrefabType::Terrain);
constexpr int CameraKind = static_cast<int>(SceneSubConfig::PublicPrefabType::Camera);

// One entry for each purpose, so a purpose's number is its index; IsPurpose checks against this
// size.
std::vector<DynamicSceneConfig> NewPurposes() { return std::vector<DynamicSceneConfig>(SceneSubConfig::SceneConfigTypeCount); }

engine::Quaternion RotationOf(const TransformHelper::TransformData& pose) { return engine::Quaternion::Euler(pose.Rotation); }

}  // namespace

DynamicSceneManager::DynamicSceneManager(engine::Transform* root) : _dynamicSceneConfigs(NewPurposes()) {
    engine::Transform* found = root ? root->Find(RootName) : nullptr;
    if (!found) {
        found = engine::SceneObject::Create(RootName)->GetTransform();
        found->SetParent(root, false);
    }
    _rootTransform = found;
}

bool DynamicSceneManager::IsPurpose(SceneConfigType type) const {
    const int t = static_cast<int>(type);
    return t >= 0 && t < static_cast<int>(_dynamicSceneConfigs.size());
}

std::string DynamicSceneManager::PurposeText(SceneConfigType type) { return std::to_string(static_cast<int>(type)); }

// The later steps read the config and pools that InitAsync sets up. The camera comes before the
// batching, and its callback takes it out from under the root that is then combined.
engine::Routine DynamicSceneManager::PreloadSceneAsync() {
    co_await InitAsync();
    co_await ShowCameraAsync();
    co_await StaticBatchingAsync();
    co_await ShowSceneAsync();
}

engine::Routine DynamicSceneManager::InitAsync() {
    // Has to run while _sceneConfig is still the old scene's: HidePrefab gets the instance id from
    // it and does nothing when it is null.
    Clear();
    // A scene without a row or config shows nothing of the one before.
    _sceneConfig = nullptr;
    TableTemplateScene* row = SceneModel::Instance()->Template;
    if (!row || row->SceneConfigResourcePath.empty()) co_return;
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    std::shared_ptr<SceneConfig> config = configs ? configs->GetConfig<SceneConfig>(row->SceneConfigResourcePath) : nullptr;
    if (config) {
        // A stored list whose row lengths overrun its values would misplace every object.
        if (std::string bad = config->Malformation(); !bad.empty()) {
            LogManager::LogError("场景配置损坏[", row->SceneConfigResourcePath, "]: ", bad);
            config = nullptr;
        }
    }
    // Reached for a missing config and for one refused above, so a damaged config logs two errors.
    if (!config) {
        LogManager::LogError("Can't load database of ", static_cast<int>(SceneModel::Instance()->CurrentSceneId()));
        co_return;
    }
    // Set only after the checks, so elsewhere a non-null _sceneConfig stands for a config that
    // passed them.
    _sceneConfig = config;
    co_await _sceneConfig->LoadConfigAsync(_rootTransform.Get(), &_prefabPools, &_dynamicSceneConfigs, &JianZhus);
    _allJianZhuPrefabInstanceIds.clear();
    _allJianZhuPrefabs.clear();
    for (const auto& [index, building] : JianZhus) {
        // Both models of a building are listed, so both get into the static batch: a building with
        // ids 12 and 13 adds 12, then 13.
        _allJianZhuPrefabInstanceIds.push_back(building.JianZhu.NormalInstanceId);
        _allJianZhuPrefabInstanceIds.push_back(building.JianZhu.DeadInstanceId);
    }
}

// Each output may be null. Without a dictionary or a pool manager the pools are skipped, without
// building records the buildings are skipped, and without a purpose table the points go into a
// local one that is dropped at the end.
engine::Routine SceneConfig::LoadConfigAsync(engine::Transform* parent, std::map<int, DynamicSceneManager::PoolEntry>* dict,
                                             std::vector<DynamicSceneConfig>* sceneConfigs,
                                             std::map<int, BaiJianObject>* jianZhus) {
    std::vector<DynamicSceneConfig> own;
    if (!sceneConfigs) {
        own = NewPurposes();
        sceneConfigs = &own;
    }
    co_await LoadSceneSettingAsync();
    PrefabPoolManager* pools = ManagerMediator::ScenePreloadedPrefabPoolManager();
    if (dict && pools) {
        dict->clear();
        // Keys and values are parallel lists; the shorter one bounds the loop, so neither is read
        // past its end.
        const std::size_t n = std::min(B.Keys().size(), B.Values().size());
        for (std::size_t i = 0; i < n; ++i) {
            const int id = B.Keys()[i];
            const PrefabInstanceData record = B.Values()[i];
            std::shared_ptr<PrefabLightmapData> lighting;
            PrefabLightmapData found;
            if (C.TryGetValue(record.B, found)) lighting = std::make_shared<PrefabLightmapData>(found);
            // Pools are keyed by path, so instances of one template share a pool and differ only
            // in their pose: ids 3 and 7 with the same path become two entries with one pool. The
            // settings and lighting of the first one hold for both, since an existing pool is
            // returned unchanged.
            std::shared_ptr<PrefabPool> pool =
                pools->NewPrefabPool(record.B, parent, nullptr, lighting, false, -1, PrefabPriority::Medium);
            if (!pool) continue;
            while (!pool->IsCompleted()) co_await engine::NextFrame{};
            // A failed load counts as completed too. Its id is left out of the dictionary, so a
            // later attempt to show it logs an invalid instance id.
            if (!pool->IsSuccess() || !pool->BaseInstance()) {
                LogManager::LogError("预设池生成失败", record.B);
                continue;
            }
            SceneModel::Instance()->UsePreloadedPrefabPool(pool->Name);
            (*dict)[id] = {pool, record.C};
        }
    }
    // The order must match the purpose numbers, since the loop below uses one number for both
    // tables. A new purpose needs an entry here, or the index runs past the array.
    SceneSubConfig* subs[] = {&D, &E, &F, &G, &H, &I};
    // A table shorter than the number of purposes is filled as far as it goes. The precision is
    // limited on a clone, which leaves the config's own points as loaded.
    for (int p = SceneSubConfig::SceneConfigTypeCount - 1; p >= 0; --p)
        if (static_cast<std::size_t>(p) < sceneConfigs->size())
            (*sceneConfigs)[static_cast<std::size_t>(p)].Points = subs[p]->Points.Clone().ToLimitedPrecisionDecimal();
    if (jianZhus) {
        jianZhus->clear();
        for (const CombatJianZu& building : J) {
            // The first record of an index wins; later ones are logged and dropped.
            if (jianZhus->contains(building.Index)) {
                LogManager::LogError("建筑重复[", building.Index, "]");
                continue;
            }
            (*jianZhus)[building.Index] = BaiJianObject{building.Clone(), nullptr, 0, 0};
        }
    }
}

engine::Routine DynamicSceneManager::ShowCameraAsync() {
    // Without a config the camera the clear brought back stays the scene's.
    if (!_sceneConfig) co_return;
    ClientSDKManager* hub = ClientSDKManager::Instance();
    // Remembered so that HideCamera can bring it back. It is switched off before the new camera is
    // spawned, so the two aren't active together.
    _oldSceneCamera = hub ? hub->SceneCamera.Get() : nullptr;
    if (_oldSceneCamera) SceneObjectHelper::SetActiveSilent(_oldSceneCamera->GetSceneObject(), false);
    co_await ShowPrefabAsync(Public, CameraKind, 0, [this](engine::SceneObject* copy) { OnCameraShown(copy); });
}

void DynamicSceneManager::OnCameraShown(engine::SceneObject* copy) {
    if (!engine::IsLive(copy)) {
        LogManager::LogError("无法创建场景摄像机");
        return;
    }
    // Cuts the seven characters of the suffix: "MainCamera(Clone)" becomes "MainCamera". A name
    // without the suffix stays as it is.
    const std::string suffix = "(Clone)";
    if (copy->Name().size() >= suffix.size() && copy->Name().ends_with(suffix))
        copy->SetName(copy->Name().substr(0, copy->Name().size() - suffix.size()));
    engine::Camera* camera = SceneObjectHelper::TouchComponent<engine::Camera>(copy);
    ManagerMediator::SetSceneCamera(camera);
    SceneObjectHelper::TouchComponent<engine::AudioListener>(copy);
    if (ClientSDKManager* hub = ClientSDKManager::Instance()) camera->rect = hub->ScreenDevice->CameraRect;
    const SceneType kind = SceneModel::Instance()->CurrentSceneType();
    // The stored pose was already applied by ShowPrefabAsync before this callback. Leaving the
    // root also keeps the camera out of the static batch.
    copy->GetTransform()->SetParent(nullptr, true);
    if (SceneHooks::SetUpSceneCamera) SceneHooks::SetUpSceneCamera(camera, false);
    // The hooks may be unset, so each is tested before it is called. Combat and Login share the
    // battle canvas and leave the camera component off; Login then calls the set-up hook a second
    // time, now with true.
    if (kind == SceneType::Combat || kind == SceneType::Login) {
        if (SceneHooks::SetBattleCanvasCamera) SceneHooks::SetBattleCanvasCamera(camera);
        camera->SetEnabled(false);
        if (kind == SceneType::Login && SceneHooks::SetUpSceneCamera) SceneHooks::SetUpSceneCamera(camera, true);
    } else {
        if (SceneHooks::SetSceneCanvasCamera) SceneHooks::SetSceneCanvasCamera(camera);
        // Only this branch sets the field of view; for Combat and Login the member keeps the value
        // it already holds.
        if (::ConfigManager* configs = ManagerMediator::ConfigManager(); configs && configs->ClientGameConfig)
            _cameraFieldOfView = configs->ClientGameConfig->HallCameraAmendFieldOfView();
    }
    camera->fieldOfView = _cameraFieldOfView;
    // Sent last, so listeners find the camera registered, with its rect and field of view set.
    SceneSignalManager::Instance()->CommandSignalManager.OnAfterShowCameraSignal.Dispatch();
}

// Terrain stays on show after this. The buildings are out only for the combining and go back to
// their pools, from which ShowJianZuAsync can take the combined copies again.
engine::Routine DynamicSceneManager::StaticBatchingAsync() {
    if (!_sceneConfig) co_return;
    co_await ShowAllPrefabsAsync(Public, Terrain);
    co_await ShowAllJianZhuForStaticBatchingAsync();
    engine::StaticBatching::Combine(_rootTransform.Get());
    HideAllJianZhuForStaticBatching();
}

engine::Routine DynamicSceneManager::ShowAllJianZhuForStaticBatchingAsync() {
    // Gives back what an earlier run may have left out, before the map is filled again.
    HideAllJianZhuForStaticBatching();
    for (int id : _allJianZhuPrefabInstanceIds) {
        auto it = _prefabPools.find(id);
        if (it == _prefabPools.end()) {
            LogManager::LogError("invalid prefab instance id ", id);
            continue;
        }
        const auto& [pool, pose] = it->second;
        // The pool doesn't call the action when it can't make a copy, so a null here after the
        // wait means the spawn failed.
        engine::Ref<engine::SceneObject> got;
        co_await pool->SpawnAsync(true, _rootTransform.Get(), [&got](engine::SceneObject* copy) { got = copy; }, pose.Position,
                                  RotationOf(pose), engine::Vector3::one());
        if (!got) {
            LogManager::LogError("不能实例化场景摆件预设", id);
            continue;
        }
        _allJianZhuPrefabs[id] = got;
    }
}

// Used both before a run and after the combining. The map is emptied at the end even if an id has
// no pool any more.
void DynamicSceneManager::HideAllJianZhuForStaticBatching() {
    for (auto& [id, copy] : _allJianZhuPrefabs) {
        if (!copy) continue;
        auto it = _prefabPools.find(id);
        if (it == _prefabPools.end()) {
            LogManager::LogError("invalid prefab instance id ", id);
            continue;
        }
        it->second.first->Despawn(copy.Get());
    }
    _allJianZhuPrefabs.clear();
}

engine::Routine DynamicSceneManager::ShowSceneAsync() {
    if (!_sceneConfig || !SceneModel::Instance()->Template) co_return;
    // Puts the terrain ahead of the rest in Combat scenes. Pieces still on show from the batching
    // are found by ShowPrefabAsync under their instance id and not spawned twice, so overlapping
    // calls do no harm.
    if (SceneModel::Instance()->CurrentSceneType() == SceneType::Combat) co_await ShowAllPrefabsAsync(Public, Terrain);
    co_await ShowAllPrefabsAsync(Public, All);
    // The keys are copied because showing a building can take several frames, and a clear in
    // between would invalidate an iterator into JianZhus. A key that is gone by its turn is passed
    // over.
    std::vector<int> keys;
    for (const auto& [index, building] : JianZhus) keys.push_back(index);
    for (int key : keys) co_await ShowJianZuAsync(key, false);
}

engine::Routine DynamicSceneManager::ShowAllPrefabsAsync(SceneConfigType type, int prefabType, CompletedAction completedAction) {
    // Copies are spawned one after another. The count is read again on each turn, so the loop ends
    // once the config is gone.
    for (int i = 0; i < GetPrefabCount(type, prefabType); ++i) co_await ShowPrefabAsync(type, prefabType, i, completedAction);
}

engine::Routine DynamicSceneManager::ShowPrefabAsync(SceneConfigType type, int prefabType, int index, CompletedAction completedAction) {
    if (!_sceneConfig || !IsPurpose(type)) {
        LogManager::LogError("invalid prefab config");
        co_return;
    }
    const int k = _sceneConfig->GetPrefabInstanceId(type, prefabType, index);
    auto it = _prefabPools.find(k);
    if (it == _prefabPools.end()) {
        LogManager::LogError("invalid prefab instance id ", k, " ", PurposeText(type), " ", prefabType, " ", index);
        co_return;
    }
    DynamicSceneConfig& shown = _dynamicSceneConfigs[static_cast<std::size_t>(type)];
    // An instance has at most one recorded copy: showing it again only calls the action with the
    // copy already there. An entry whose copy no longer exists falls through and is replaced
    // below.
    if (auto at = shown.Instances.find(k); at != shown.Instances.end() && at->second) {
        if (completedAction) completedAction(at->second.Get());
        co_return;
    }
    // Copied out of the map instead of referenced, since the entry may be cleared while the spawn
    // waits; the copy also keeps the pool alive.
    const auto [pool, pose] = it->second;
    engine::Ref<engine::SceneObject> got;
    co_await pool->SpawnAsync(true, _rootTransform.Get(), [&got](engine::SceneObject* copy) { got = copy; }, pose.Position,
                              RotationOf(pose), pose.Scale);
    if (!got) {
        LogManager::LogError("不能实例化动态场景预设", PurposeText(type), " ", k);
        co_return;
    }
    // The stored pose goes onto the copy before it is recorded and passed on, so the action finds
    // it in place.
    pose.Load(got->GetTransform());
    shown.Instances[k] = got;
    if (completedAction) completedAction(got.Get());
}

// A building shows one model at a time. To change from normal to dead, the normal one must be
// hidden first, or the call is refused with an error.
engine::Routine DynamicSceneManager::ShowJianZuAsync(int jianZhuIndex, bool isDead) {
    auto building = JianZhus.find(jianZhuIndex);
    if (building == JianZhus.end()) co_return;
    const int id = isDead ? building->second.JianZhu.DeadInstanceId : building->second.JianZhu.NormalInstanceId;
    auto it = _prefabPools.find(id);
    if (it == _prefabPools.end()) {
        LogManager::LogError("invalid prefab instance id ", id);
        co_return;
    }
    if (building->second.Instance) {
        LogManager::LogError("已经显示出来了[", jianZhuIndex, "]");
        co_return;
    }
    const auto [pool, pose] = it->second;
    engine::Ref<engine::SceneObject> got;
    // Spawned not shown and under the pool's own spawn root, so nothing appears before the
    // building's record has been checked again.
    co_await pool->SpawnAsync(false, nullptr, [&got](engine::SceneObject* copy) { got = copy; }, pose.Position, RotationOf(pose),
                              pose.Scale);
    if (!got) {
        LogManager::LogError("不能实例化场景摆件预设", id);
        co_return;
    }
    // The records may have been cleared during the wait, so the old iterator can't be used. If the
    // building is gone, the copy goes back to its pool at once; otherwise nothing would hold it to
    // give it back later.
    building = JianZhus.find(jianZhuIndex);
    if (building == JianZhus.end()) {
        pool->Despawn(got.Get());
        co_return;
    }
    got->GetTransform()->SetParent(_rootTransform.Get(), true);
    building->second.Instance = got;
    // Lets HideJianZhu tell which of the two models is out, and so which pool takes the copy.
    building->second.ShownInstanceId = id;
    // Made active last, once it has its parent and its record.
    SceneObjectHelper::SetActiveSilent(got.Get(), true);
}

// Undoes ShowPrefabAsync for the same type, kind and index, which lead to the same instance id as
// long as the config is the same. An instance that isn't on show is ignored without an error.
void DynamicSceneManager::HidePrefab(SceneConfigType type, int prefabType, int index) {
    if (!_sceneConfig || !IsPurpose(type)) return;
    const int k = _sceneConfig->GetPrefabInstanceId(type, prefabType, index);
    auto it = _prefabPools.find(k);
    if (it == _prefabPools.end()) {
        LogManager::LogError("invalid prefab instance id ", k);
        return;
    }
    DynamicSceneConfig& shown = _dynamicSceneConfigs[static_cast<std::size_t>(type)];
    auto at = shown.Instances.find(k);
    if (at == shown.Instances.end()) return;
    if (at->second) it->second.first->Despawn(at->second.Get());
    // The entry goes even if its copy no longer exists; GetPrefabPool looks only at whether there
    // is an entry.
    shown.Instances.erase(at);
}

void DynamicSceneManager::HideAllPrefabs(SceneConfigType type, int prefabType) {
    for (int i = 0; i < GetPrefabCount(type, prefabType); ++i) HidePrefab(type, prefabType, i);
}

// Goes by the recorded copies and not by the config, so it covers every kind of prefab in the
// purpose and works without a config too.
void DynamicSceneManager::HideAllInstances(SceneConfigType type) {
    if (!IsPurpose(type)) return;
    DynamicSceneConfig& shown = _dynamicSceneConfigs[static_cast<std::size_t>(type)];
    for (auto& [k, copy] : shown.Instances) {
        auto it = _prefabPools.find(k);
        if (it != _prefabPools.end() && copy) it->second.first->Despawn(copy.Get());
    }
    shown.Instances.clear();
}

// With normal id 12 on show, a call for dead id 13 changes nothing; only the call for 12 gives the
// copy back.
void DynamicSceneManager::HideJianZhu(int jianZhuIndex, bool isDead) {
    auto building = JianZhus.find(jianZhuIndex);
    if (building == JianZhus.end()) return;
    const int id = isDead ? building->second.JianZhu.DeadInstanceId : building->second.JianZhu.NormalInstanceId;
    auto it = _prefabPools.find(id);
    if (it == _prefabPools.end()) {
        LogManager::LogError("invalid prefab instance id ", id);
        return;
    }
    // Only the model the copy was shown with takes it back.
    if (!building->second.Instance || building->second.ShownInstanceId != id) return;
    it->second.first->Despawn(building->second.Instance.Get());
    building->second.Instance = nullptr;
}

void DynamicSceneManager::HideAllJianZhu() {
    for (auto& [index, building] : JianZhus) {
        // Both models are tried because the caller needn't know which is out; the call that
        // doesn't match returns without effect. The records are then dropped, so no building can
        // be shown before the next load.
        HideJianZhu(index, true);
        HideJianZhu(index, false);
    }
    JianZhus.clear();
}

void DynamicSceneManager::HideCamera() {
    // Null means that no camera was replaced. A scene camera copy still on show is then given back
    // by HideAllInstances.
    if (!_oldSceneCamera) return;
    // The scene's camera goes back to its pool before the old one is switched on, so they don't
    // overlap. Forgetting the old one at the end makes a second call do nothing.
    HidePrefab(Public, CameraKind, 0);
    SceneObjectHelper::SetActiveSilent(_oldSceneCamera->GetSceneObject(), true);
    ManagerMediator::SetSceneCamera(_oldSceneCamera.Get());
    _oldSceneCamera = nullptr;
}

// HideCamera erases the camera's entry, so HideAllInstances doesn't give the same copy back a
// second time.
void DynamicSceneManager::HideAll() {
    HideCamera();
    HideAllJianZhu();
    for (int p = static_cast<int>(_dynamicSceneConfigs.size()) - 1; p >= 0; --p) HideAllInstances(static_cast<SceneConfigType>(p));
}

// The order matters: hiding finds each copy's pool through _prefabPools. Only the references held
// here are dropped; the pools stay registered with their pool manager.
void DynamicSceneManager::Clear() {
    HideAll();
    _prefabPools.clear();
}

int DynamicSceneManager::GetPrefabCount(SceneConfigType type, int prefabType) const {
    // Zero without a config or for an unknown purpose, so the loops that show or hide all prefabs
    // simply don't run.
    if (!_sceneConfig || !IsPurpose(type)) return 0;
    return _sceneConfig->GetPrefabInstanceCount(type, prefabType);
}

PrefabInstanceData* DynamicSceneManager::GetPrefabInstanceData(SceneConfigType type, int prefabType, int index) const {
    return _sceneConfig ? _sceneConfig->GetPrefabInstanceData(type, prefabType, index) : nullptr;
}

std::shared_ptr<PrefabPool> DynamicSceneManager::GetPrefabPool(SceneConfigType type, int prefabType, int index) const {
    if (!_sceneConfig || !IsPurpose(type)) return nullptr;
    const int k = _sceneConfig->GetPrefabInstanceId(type, prefabType, index);
    auto it = _prefabPools.find(k);
    if (it == _prefabPools.end()) {
        LogManager::LogError("invalid prefab instance id ", k);
        return nullptr;
    }
    const DynamicSceneConfig& shown = _dynamicSceneConfigs[static_cast<std::size_t>(type)];
    // The pool is refused while the instance is recorded as shown.
    if (shown.Instances.contains(k)) {
        LogManager::LogError("已经显示出来了", PurposeText(type), "][", prefabType, "][", index, "]");
        return nullptr;
    }
    return it->second.first;
}

// Counts the limited-precision points that LoadConfigAsync stored, not the config's own; an
// unknown purpose has none.
int DynamicSceneManager::GetPointCount(SceneConfigType type, int pointType) const {
    if (!IsPurpose(type)) return 0;
    return _dynamicSceneConfigs[static_cast<std::size_t>(type)].Points.Get2DCount(pointType);
}

PointData DynamicSceneManager::GetPointData(SceneConfigType type, int pointType, int index) const {
    if (!IsPurpose(type)) return {};
    return _dynamicSceneConfigs[static_cast<std::size_t>(type)].Points.Get2DValue(pointType, index);
}

// Read from the config and not from the live camera, so later camera moves don't change it.
// Without a config or a camera record the result is a default pose.
TransformHelper::TransformData DynamicSceneManager::GetCameraDefaultData() const {
    if (!_sceneConfig || _sceneConfig->GetPrefabInstanceCount(Public, CameraKind) <= 0) return {};
    PrefabInstanceData* record = _sceneConfig->GetPrefabInstanceData(Public, CameraKind, 0);
    return record ? record->C : TransformHelper::TransformData{};
}
