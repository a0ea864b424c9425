/*
 * Keeps the pools in a map by key and, beside it, lists of their names by priority. Creating a
 * pool looks the key up first, picks the holder node, builds the pool and passes it to Register,
 * which writes both the map and the list; the delete calls take the pool out of both and clear it.
 * Preloading goes through the same creation and then waits, frame by frame, for the template's
 * load to end. Map and lists have to stay in step, because the overflow check counts the map but
 * picks its victim from the lists.
 */
#include "game/assets/pools/PrefabPoolManager.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "game/core/PathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/screens/UIModel.h"

namespace {

// Compares whole names of direct children, so a key with slashes in it is matched as one name and
// not walked as a path. The first match wins; a null parent has no match.
engine::Transform* ChildNamed(engine::Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->Children())
        if (child->GetSceneObject()->Name() == name) return child;
    return nullptr;
}

// An enum with a fixed underlying type can hold any int32 value, so this is tested before a
// priority is used as an index into the three lists.
bool IsDefined(PrefabPriority p) { return p == PrefabPriority::High || p == PrefabPriority::Medium || p == PrefabPriority::Low; }

}  // namespace

PrefabPoolManager::PrefabPoolManager(engine::Transform* root) {
    engine::Transform* found = ChildNamed(root, RootName);
    // With a null root nothing can be found, so a new node is made.
    if (!found) {
        found = engine::SceneObject::Create(RootName)->GetTransform();
        found->SetParent(root, false);
    }
    _rootTransform = found;
}

engine::Transform* PrefabPoolManager::UIRootTransform() { return UIModel::Instance()->UIPrefabRoot.Get(); }

// Finds the key's holder or creates it, so this const method can change the scene tree.
engine::Transform* PrefabPoolManager::GetPrefabPoolDespawnRoot(const std::string& key, bool isUIPrefab) const {
    engine::Transform* parent = isUIPrefab ? UIRootTransform() : nullptr;
    if (!parent) parent = _rootTransform.Get();
    engine::Transform* holder = ChildNamed(parent, key);
    if (!holder) {
        // A holder of the same key may sit under the other root; one node per key.
        holder = ChildNamed(_rootTransform.Get(), key);
        if (!holder) holder = engine::SceneObject::Create(key)->GetTransform();
    }
    // Moves a holder that was made before the UI root was known: the first lookup misses it under
    // the UI root, the second finds it under the pool root, and here it changes parents.
    if (holder->Parent() != parent) holder->SetParent(parent, false);
    return holder;
}

std::shared_ptr<PrefabPool> PrefabPoolManager::NewPrefabPool(const std::string& resourcePath, engine::Transform* spawnRoot,
                                                             engine::Transform* despawnRoot,
                                                             std::shared_ptr<PrefabLightmapData> lightmapData,
                                                             bool isNeedDestroyWhenDespawn, int maxSize, PrefabPriority priority) {
    if (resourcePath.empty()) {
        LogManager::LogError("预设池路径错误");
        return nullptr;
    }
    if (auto found = GetPrefabPool(resourcePath)) return found;
    const bool isUIPrefab = PathUtils::IsUIPrefabPath(resourcePath);
    if (!despawnRoot) despawnRoot = GetPrefabPoolDespawnRoot(resourcePath, isUIPrefab);
    // Without a spawn root the copies spawn under the holder itself.
    return Register(std::make_shared<PrefabPool>(resourcePath, spawnRoot ? spawnRoot : despawnRoot, despawnRoot, isUIPrefab,
                                                 std::move(lightmapData), isNeedDestroyWhenDespawn, maxSize, priority));
}

std::shared_ptr<PrefabPool> PrefabPoolManager::NewPrefabPool(engine::SceneObject* baseInstance, engine::Transform* spawnRoot,
                                                             engine::Transform* despawnRoot,
                                                             std::shared_ptr<PrefabLightmapData> lightmapData,
                                                             bool isNeedDestroyWhenDespawn, int maxSize, PrefabPriority priority) {
    if (!engine::IsLive(baseInstance)) {
        LogManager::LogError("预设池预设错误");
        return nullptr;
    }
    // Register files the pool under its own Name, so this lookup finds it again only if the pool
    // names itself by this same key.
    const std::string key = SceneObjectHelper::ToString(baseInstance);
    if (auto found = GetPrefabPool(key)) return found;
    // There is no path to judge by here, so the kind of transform decides.
    const bool isUIPrefab = dynamic_cast<engine::RectTransform*>(baseInstance->GetTransform()) != nullptr;
    if (!despawnRoot) despawnRoot = GetPrefabPoolDespawnRoot(key, isUIPrefab);
    return Register(std::make_shared<PrefabPool>(baseInstance, spawnRoot ? spawnRoot : despawnRoot, despawnRoot, isUIPrefab,
                                                 std::move(lightmapData), isNeedDestroyWhenDespawn, maxSize, priority));
}

std::shared_ptr<PrefabPool> PrefabPoolManager::Register(std::shared_ptr<PrefabPool> pool) {
    _prefabs[pool->Name] = pool;
    // A pool with an undefined priority is still found by key, but it is in no list and the
    // overflow check can't pick it.
    if (IsDefined(pool->Priority)) _priorities[static_cast<std::size_t>(pool->Priority)].push_back(pool->Name);
    DeleteOverflowPrefab();
    return pool;
}

// The path is taken by value because the routine goes on over later frames, when a reference to
// the caller's string could be dangling.
engine::Routine PrefabPoolManager::PreloadAsync(std::string resourcePath, engine::Transform* spawnRoot,
                                                engine::Transform* despawnRoot, std::shared_ptr<PrefabLightmapData> lightmapData,
                                                bool isNeedDestroyWhenDespawn, int maxSize, PrefabPriority priority,
                                                std::function<void(std::shared_ptr<PrefabPool>)> endAction) {
    std::shared_ptr<PrefabPool> pool =
        NewPrefabPool(resourcePath, spawnRoot, despawnRoot, std::move(lightmapData), isNeedDestroyWhenDespawn, maxSize, priority);
    if (!pool) co_return;
    while (!pool->IsCompleted()) co_await engine::NextFrame{};
    // Completed means only that the load has ended; a missing base instance is what tells a failed
    // load.
    if (!pool->BaseInstance()) {
        LogManager::LogError("预设池加载的预设为null");
        co_return;
    }
    if (endAction) endAction(pool);
}

std::shared_ptr<PrefabPool> PrefabPoolManager::GetPrefabPool(const std::string& resourcePath) const {
    auto it = _prefabs.find(resourcePath);
    return it == _prefabs.end() ? nullptr : it->second;
}

std::shared_ptr<PrefabPool> PrefabPoolManager::GetPrefabPool(engine::SceneObject* prefab) const {
    if (!engine::IsLive(prefab)) return nullptr;
    return GetPrefabPool(SceneObjectHelper::ToString(prefab));
}

// Name and Priority must still be what Register saw, or the entry isn't found and stays in its
// list.
void PrefabPoolManager::Unfile(const std::shared_ptr<PrefabPool>& pool) {
    if (!IsDefined(pool->Priority)) return;
    auto& list = _priorities[static_cast<std::size_t>(pool->Priority)];
    if (auto it = std::find(list.begin(), list.end(), pool->Name); it != list.end()) list.erase(it);
}

void PrefabPoolManager::DeletePrefabPool(const std::string& resourcePath) {
    if (resourcePath.empty()) return;
    auto it = _prefabs.find(resourcePath);
    if (it == _prefabs.end() || !it->second) return;
    std::shared_ptr<PrefabPool> pool = it->second;
    Unfile(pool);
    pool->Clear();
    _prefabs.erase(resourcePath);
}

void PrefabPoolManager::DeletePrefabPool(const std::shared_ptr<PrefabPool>& pool) {
    if (!pool) return;
    // The argument may refer to the map's own entry, which the erase destroys; this copy keeps the
    // pool alive until it is cleared.
    std::shared_ptr<PrefabPool> held = pool;
    _prefabs.erase(held->Name);
    Unfile(held);
    held->Clear();
}

void PrefabPoolManager::DeleteAllPrefabPools() {
    // The map is emptied before the pools are cleared, so a lookup made meanwhile finds none of
    // them. The explicit clear is needed because a moved-from map has no specified content.
    auto pools = std::move(_prefabs);
    _prefabs.clear();
    for (auto& [name, pool] : pools)
        if (pool) pool->Clear();
    for (auto& list : _priorities) list.clear();
}

void PrefabPoolManager::DeleteOverflowPrefab() {
    if (MaxSize < 0) return;
    while (static_cast<int>(_prefabs.size()) > MaxSize) {
        // Searches from Low back to High. With one pool under High, two under Medium and none
        // under Low, the choice is the Medium pool filed first.
        auto filed = std::find_if(_priorities.rbegin(), _priorities.rend(), [](const auto& list) { return !list.empty(); });
        // The pools left over are in no list; without this return the loop would not end.
        if (filed == _priorities.rend()) return;
        DeletePrefabPool(filed->front());
    }
}
