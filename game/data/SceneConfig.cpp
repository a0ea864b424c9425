/*
 * Applies a stored scene config to the running engine and answers lookups on it. SceneSetting
 * writes the global render settings first, then loads the lightmap textures slot by slot and
 * publishes the finished list at the end. Object lookups go from purpose to sub-config, from row
 * and index to an instance id, and from that id to its record in B. Baked lighting is put on each
 * copied object separately, by child path. The point helpers carry poses between live objects and
 * their stored form.
 */
#include "game/data/SceneConfig.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/core/MathUtils.h"
#include "game/core/VectorHelper.h"
#include "game/frame/log/LogManager.h"

void PrefabLightmapData::SetLightmapData(engine::SceneObject* copy) const {
    if (!engine::IsLive(copy)) {
        LogManager::LogError("Can't set lightmap data");
        return;
    }
    // Children are found by index path rather than by name, so the copy must still have the child
    // order that the paths were recorded with.
    for (const PrefabBakedLightmapData& entry : A) {
        engine::Transform* child = TransformHelper::FindByInternalChildIndexPath(copy->GetTransform(), entry.A);
        if (!child) {
            LogManager::LogError("Can't get child ", entry.A, " of ", copy->Name());
            continue;
        }
        auto* renderer = child->GetSceneObject()->GetComponent<engine::Renderer>();
        if (!renderer) {
            LogManager::LogError(child->GetSceneObject()->Name(), " doesn't have a renderer component");
            continue;
        }
        renderer->lightmapIndex = entry.B;
        renderer->lightmapScaleOffset = entry.C;
    }
}

// Rounds this point itself and also returns a copy of it.
PointData PointData::ToLimitedPrecisionDecimal() {
    Position = VectorHelper::ToLimitedPrecisionDecimal(Position);
    Rotation = VectorHelper::ToLimitedPrecisionDecimal(Rotation);
    return *this;
}

PointData PointData::Set(engine::SceneObject* go) {
    if (!engine::IsLive(go)) {
        // Zeroed rather than left alone, so the pose of an earlier object cannot remain.
        Position = Rotation = engine::Vector3();
        return *this;
    }
    Position = go->GetTransform()->Position();
    Rotation = go->GetTransform()->EulerAngles();
    return ToLimitedPrecisionDecimal();
}

void PointData::Format(engine::SceneObject* go) const {
    if (!engine::IsLive(go)) return;
    go->GetTransform()->SetLocalPosition(Position);
    go->GetTransform()->SetLocalEulerAngles(Rotation);
}

// Angles are compared number by number: a stored y of 0 and an object reporting 360 differ,
// although the direction is the same.
bool PointData::Equals(engine::SceneObject* go) const {
    if (!engine::IsLive(go)) return false;
    auto same = [](engine::Vector3 a, engine::Vector3 b) {
        return MathUtils::IsEqual(a.x, b.x) && MathUtils::IsEqual(a.y, b.y) && MathUtils::IsEqual(a.z, b.z);
    };
    return same(go->GetTransform()->LocalPosition(), Position) && same(go->GetTransform()->LocalEulerAngles(), Rotation);
}

PrefabInstanceData::PrefabInstanceData(engine::SceneObject* go, std::string instanceHierarchyPath, std::string prefabResourcePath)
    : A(std::move(instanceHierarchyPath)), B(std::move(prefabResourcePath)) {
    // Without a live object the two paths are still kept and C stays at its default.
    if (engine::IsLive(go)) C.Save(go->GetTransform());
}

PointDataSerializable2DArray& PointDataSerializable2DArray::ToLimitedPrecisionDecimal() {
    for (int i = 0; i < SingleDCount(); ++i) {
        PointData p = GetSingleD(i);
        // p is a local copy, so the rounded point has to be written back.
        SetSingleD(i, p.ToLimitedPrecisionDecimal());
    }
    return *this;
}

// These settings are global, so loading replaces what an earlier scene set. H must hold a FogMode
// value, because the cast does not check it.
void SceneSetting::RenderSetting::Load() const {
    engine::RenderSettings::ambientLight = A;
    engine::RenderSettings::flareFadeSpeed = B;
    engine::RenderSettings::flareStrength = C;
    engine::RenderSettings::fog = D;
    engine::RenderSettings::fogColor = E;
    engine::RenderSettings::fogDensity = F;
    engine::RenderSettings::fogEndDistance = G;
    engine::RenderSettings::fogMode = static_cast<engine::FogMode>(H);
    engine::RenderSettings::fogStartDistance = I;
    engine::RenderSettings::haloStrength = J;
}

// Run-time half of one slot. An empty A gives a null record; otherwise the record exists even when
// a texture fails, just without that texture. The slot must outlive the routine, which writes to
// its members after each wait.
engine::Routine SceneSetting::LightmapSetting::LightmapData::LoadAsync() {
    if (A.empty()) {
        LoadedLightmapData = nullptr;
        co_return;
    }
    LoadedLightmapData = std::make_shared<engine::LightmapData>();
    // Lets go of the loader from an earlier load before its pointer is overwritten.
    AbstractResourceLoader::Release(_lightmapLightTextureLoader);
    _lightmapLightTextureLoader = RTextureLightmapLoader::Load(A, nullptr, false);
    if (_lightmapLightTextureLoader) co_await AbstractResourceLoader::WaitForCompleteAsync(_lightmapLightTextureLoader);
    if (auto texture = _lightmapLightTextureLoader ? _lightmapLightTextureLoader->Asset() : nullptr) LoadedLightmapData->lightmapColor = texture;
    else LogManager::LogError("加载光照图失败", A);
    // The direction texture is optional, so an empty B ends the load without an error.
    if (B.empty()) co_return;
    AbstractResourceLoader::Release(_lightmapDirTextureLoader);
    _lightmapDirTextureLoader = RTextureLightmapLoader::Load(B, nullptr, false);
    if (_lightmapDirTextureLoader) co_await AbstractResourceLoader::WaitForCompleteAsync(_lightmapDirTextureLoader);
    if (auto texture = _lightmapDirTextureLoader ? _lightmapDirTextureLoader->Asset() : nullptr) LoadedLightmapData->lightmapDir = texture;
    else LogManager::LogError("加载光照图失败", B);
}

// Wipes the stored paths too, so a later LoadAsync gives a null record until the slot is filled
// again.
void SceneSetting::LightmapSetting::LightmapData::Clear() {
    A.clear();
    B.clear();
    LoadedLightmapData = nullptr;
    AbstractResourceLoader::Release(_lightmapLightTextureLoader);
    AbstractResourceLoader::Release(_lightmapDirTextureLoader);
}

engine::Routine SceneSetting::LightmapSetting::LoadAsync() {
    engine::LightmapSettings::lightmapsMode = static_cast<engine::LightmapsMode>(B);
    if (A.empty()) {
        // Drops the lightmaps of an earlier scene, which would otherwise stay in use.
        engine::LightmapSettings::lightmaps.clear();
        co_return;
    }
    std::vector<std::shared_ptr<engine::LightmapData>> list(A.size());
    // Loads from the last slot to the first, one at a time: with three slots the order is 2, 1, 0.
    // Each result goes to its own index, so the list keeps the stored order, and a null record
    // still holds its place. The test runs before the decrement, so the unsigned i ends the loop
    // at 0 without wrapping.
    for (std::size_t i = A.size(); i-- > 0;) {
        co_await A[i].LoadAsync();
        list[i] = A[i].LoadedLightmapData;
    }
    // Replaced in one step after the last wait, so the global list is never seen half filled by
    // this load.
    engine::LightmapSettings::lightmaps = std::move(list);
}

void SceneSetting::LightmapSetting::Clear() {
    // Slots are cleared before the vector, since dropping them alone would skip the explicit
    // Release of their loaders.
    for (auto& slot : A) slot.Clear();
    A.clear();
    B = 0;
}

engine::Routine SceneSetting::LoadAsync() {
    // Render settings take effect before the first wait; the lightmaps follow later.
    A.Load();
    co_await B.LoadAsync();
}

void SceneSetting::Clear() {
    A.Clear();
    B.Clear();
}

SceneSubConfig* SceneConfig::GetSceneSubConfig(SceneSubConfig::SceneConfigType type) {
    switch (type) {
        case SceneSubConfig::SceneConfigType::Public: return &D;
        case SceneSubConfig::SceneConfigType::Login: return &E;
        case SceneSubConfig::SceneConfigType::Hall: return &F;
        case SceneSubConfig::SceneConfigType::BattleAttacker: return &G;
        case SceneSubConfig::SceneConfigType::BattleDefender: return &H;
        case SceneSubConfig::SceneConfigType::JiaoFei: return &I;
    }
    return nullptr;
}

namespace {

// A value outside the names is given as its number, so 9 becomes "9" in a message.
std::string PurposeName(SceneSubConfig::SceneConfigType type) {
    static const char* names[] = {"Public", "Login", "Hall", "BattleAttacker", "BattleDefender", "JiaoFei"};
    int t = static_cast<int>(type);
    return t >= 0 && t < 6 ? names[t] : std::to_string(t);
}

}  // namespace

// An unknown purpose or row counts as 0 without an error, so callers can use this to bound a loop
// over indexes.
int SceneConfig::GetPrefabInstanceCount(SceneSubConfig::SceneConfigType type, int prefabType) {
    SceneSubConfig* sub = GetSceneSubConfig(type);
    if (!sub || prefabType < 0 || prefabType >= sub->Instances.OneDCount()) return 0;
    return sub->Instances.Get2DCount(prefabType);
}

// An unknown purpose or row gives 0, while an index outside an existing row gives -1. For a row of
// three instances, 0 to 2 are valid and 3 is logged.
int SceneConfig::GetPrefabInstanceId(SceneSubConfig::SceneConfigType type, int prefabType, int index) {
    SceneSubConfig* sub = GetSceneSubConfig(type);
    if (!sub) return 0;
    if (prefabType < 0 || prefabType >= sub->Instances.OneDCount()) {
        LogManager::LogError("场景预设错误[", PurposeName(type), "][", prefabType, "]");
        return 0;
    }
    if (index < 0 || index >= sub->Instances.Get2DCount(prefabType)) {
        LogManager::LogError("场景预设错误[", PurposeName(type), "][", prefabType, "][", index, "]");
        return -1;
    }
    return sub->Instances.Get2DValue(prefabType, index);
}

PrefabInstanceData* SceneConfig::GetPrefabInstanceData(SceneSubConfig::SceneConfigType type, int prefabType, int index) {
    const int id = GetPrefabInstanceId(type, prefabType, index);
    const auto& keys = B.Keys();
    // Keys and values are separate lists matched by position. The shorter length bounds the
    // search, and the first matching key wins.
    const std::size_t n = std::min(keys.size(), B.Values().size());
    for (std::size_t i = 0; i < n; ++i)
        if (keys[i] == id) return &B.Values()[i];
    return nullptr;
}

engine::Routine SceneConfig::LoadSceneSettingAsync() { co_await A.LoadAsync(); }

std::string SceneConfig::Malformation() const {
    // Must follow the order of SceneConfigType, because i is cast back to name the purpose: a bad
    // Instances at i = 2 reads "Hall Instances". Only the first problem is reported.
    const SceneSubConfig* subs[] = {&D, &E, &F, &G, &H, &I};
    for (int i = 0; i < 6; ++i) {
        if (!subs[i]->Instances.IsWellFormed()) return PurposeName(static_cast<SceneSubConfig::SceneConfigType>(i)) + " Instances";
        if (!subs[i]->Points.IsWellFormed()) return PurposeName(static_cast<SceneSubConfig::SceneConfigType>(i)) + " Points";
    }
    return {};
}
