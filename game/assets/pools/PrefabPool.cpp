/*
 * Hands out copies of one prefab and takes them back for reuse. The template is either loaded from
 * a resource path or a scene object given by the caller. Spawn waits for the load, then reuses the
 * oldest queued copy or has Create make a new one; Despawn queues a copy again or destroys it. The
 * _created set holds the ids of copies this pool made and _queued those waiting in _prefabs, and
 * Despawn relies on both to refuse strangers and repeated returns.
 */
#include "game/assets/pools/PrefabPool.h"

#include "engine/RectTransform.h"
#include "game/assets/loaders/RInstancePrefabLoader.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"

PrefabPool::PrefabPool(const std::string& resourcePath, engine::Transform* spawnRoot, engine::Transform* despawnRoot,
                       bool isUIPrefab, std::shared_ptr<PrefabLightmapData> lightmapData, bool isNeedDestroyWhenDespawn,
                       int maxSize, PrefabPriority priority) {
    // A pool refused here keeps an empty Name and has no template.
    if (resourcePath.empty()) {
        LogManager::LogError("Invalid resource path");
        return;
    }
    Name = resourcePath;
    Priority = priority;
    _spawnRootTransformTransform = spawnRoot;
    _despawnRootTransform = despawnRoot;
    _isUIPrefab = isUIPrefab;
    _lightmapData = std::move(lightmapData);
    _isNeedDestroyWhenDespawn = isNeedDestroyWhenDespawn;
    _maxSize = maxSize;
    Load(resourcePath);
}

PrefabPool::PrefabPool(engine::SceneObject* baseInstance, engine::Transform* spawnRoot, engine::Transform* despawnRoot,
                       bool isUIPrefab, std::shared_ptr<PrefabLightmapData> lightmapData, bool isNeedDestroyWhenDespawn,
                       int maxSize, PrefabPriority priority) {
    if (!engine::IsLive(baseInstance)) {
        LogManager::LogError("Invalid baseInstance");
        return;
    }
    _baseInstance = baseInstance;
    Name = SceneObjectHelper::ToString(baseInstance);
    Priority = priority;
    _spawnRootTransformTransform = spawnRoot;
    _despawnRootTransform = despawnRoot;
    _isUIPrefab = isUIPrefab;
    _lightmapData = std::move(lightmapData);
    _isNeedDestroyWhenDespawn = isNeedDestroyWhenDespawn;
    _maxSize = maxSize;
}

PrefabPool::~PrefabPool() {
    // Only the waiting copies are destroyed; those handed out stay with their users.
    for (auto& queued : _prefabs)
        if (queued) SceneObjectHelper::Destroy(queued.Get());
    AbstractResourceLoader::Release(_assetFileLoader);
}

void PrefabPool::Load(const std::string& resourcePath) { _assetFileLoader = RInstancePrefabLoader::Preload(resourcePath, nullptr); }

// A pool without a loader counts as completed: one built on a scene object has nothing to wait
// for, and a cleared one must get past Spawn's wait so that Create can load it again.
bool PrefabPool::IsCompleted() const { return !_assetFileLoader || _assetFileLoader->IsCompleted(); }

bool PrefabPool::IsLoading() const { return _assetFileLoader && !_assetFileLoader->IsCompleted(); }

bool PrefabPool::IsSuccess() const {
    if (!_assetFileLoader) return static_cast<bool>(_baseInstance);
    return _assetFileLoader->IsSuccess();
}

engine::SceneObject* PrefabPool::BaseInstance() const {
    if (!_assetFileLoader) return _baseInstance.Get();
    auto tree = _assetFileLoader->Asset();
    return tree ? tree->Root() : nullptr;
}

// The routine gets shared ownership, so the pool outlives the frames it waits; the pool must
// therefore itself be held by a shared_ptr. Whether a parent was given is passed separately, since
// a parent destroyed during the wait would otherwise look like none.
engine::Routine PrefabPool::SpawnAsync(bool isShow, engine::Transform* parent, SpawnAction action) {
    return Spawn(shared_from_this(), isShow, parent, parent != nullptr, std::move(action), {});
}

engine::Routine PrefabPool::SpawnAsync(bool isShow, engine::Transform* parent, SpawnAction action,
                                       engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale) {
    return Spawn(shared_from_this(), isShow, parent, parent != nullptr, std::move(action), {true, position, rotation, scale});
}

engine::Routine PrefabPool::AsyncCreate(engine::Transform* parent, SpawnAction endAction) {
    return Create(shared_from_this(), parent, parent != nullptr, std::move(endAction), {});
}

engine::Routine PrefabPool::AsyncCreate(engine::Transform* parent, SpawnAction endAction, engine::Vector3 position,
                                        engine::Quaternion rotation, engine::Vector3 scale) {
    return Create(shared_from_this(), parent, parent != nullptr, std::move(endAction), {true, position, rotation, scale});
}

engine::Routine PrefabPool::Spawn(std::shared_ptr<PrefabPool> self, bool isShow, engine::Ref<engine::Transform> parent,
                                  bool hasParent, SpawnAction action, Pose pose) {
    while (!self->IsCompleted()) co_await engine::NextFrame{};
    // Only a call without a parent falls back to the spawn root. If the given parent has died
    // meanwhile, the target is null.
    engine::Transform* target = hasParent ? parent.Get() : self->_spawnRootTransformTransform.Get();
    if (!self->_prefabs.empty()) {
        // Taken and removed without a wait in between, so two spawns cannot get the same copy. If
        // the copy was destroyed while queued, a new one is created instead of trying the next in
        // the queue.
        engine::Ref<engine::SceneObject> head = self->_prefabs.front();
        self->_prefabs.pop_front();
        if (head) self->_queued.erase(head->InstanceId());
        if (engine::SceneObject* copy = head.Get()) {
            engine::Transform* t = copy->GetTransform();
            if (t->Parent() != target) t->SetParent(target, !self->_isUIPrefab);
            // Position, rotation and scale are all written, so nothing of the last user's
            // placement remains.
            if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition3D(pose.position);
            else t->SetLocalPosition(pose.position);
            t->SetLocalRotation(pose.rotation);
            t->SetLocalScale(pose.scale);
            SceneObjectHelper::SetActiveSilent(copy, isShow);
            if (action) action(copy);
            co_return;
        }
    }
    engine::Ref<engine::SceneObject> created;
    // The caller's action is held back until the active state is set, as for a reused copy.
    // Capturing created by reference works because this frame stays suspended until Create ends;
    // if Create fails, created stays empty and the action does not run.
    co_await Create(self, target, true, [&created](engine::SceneObject* copy) { created = copy; }, pose);
    if (!created) co_return;
    SceneObjectHelper::SetActiveSilent(created.Get(), isShow);
    if (action) action(created.Get());
}

// Makes a new copy without looking at the queue. It waits only for a reload it starts itself, so a
// first load must have completed before the call, which Spawn sees to.
engine::Routine PrefabPool::Create(std::shared_ptr<PrefabPool> self, engine::Ref<engine::Transform> parent, bool hasParent,
                                   SpawnAction endAction, Pose pose) {
    if (!self->_assetFileLoader && !self->_baseInstance) {
        // Cleared while its owner kept it: the template comes back by its name.
        self->Clear();
        self->Load(self->Name);
        while (self->IsLoading()) co_await engine::NextFrame{};
    }
    if (!self->_assetFileLoader && !self->_baseInstance) {
        LogManager::LogError("预设池加载的预设为null");
        co_return;
    }
    engine::SceneObject* prefab = self->BaseInstance();
    if (!prefab) {
        LogManager::LogError("预设池加载的预设为null");
        co_return;
    }
    engine::Transform* under = hasParent ? parent.Get() : nullptr;
    engine::SceneObject* copy = nullptr;
    if (pose.given) {
        copy = SceneObjectHelper::Instantiate(prefab, under, pose.position, pose.rotation, "");
        if (copy) copy->GetTransform()->SetLocalScale(pose.scale);
    } else {
        copy = SceneObjectHelper::Instantiate(prefab, under, "");
    }
    if (!copy) {
        LogManager::LogError("不能实例化预设", SceneObjectHelper::ToString(prefab));
        co_return;
    }
    // Recorded before endAction runs, since the action may return the copy at once and Despawn
    // destroys copies it does not know.
    self->_created.insert(copy->InstanceId());
    if (!self->_isUIPrefab && self->_lightmapData) self->_lightmapData->SetLightmapData(copy);
    if (endAction) endAction(copy);
}

void PrefabPool::Despawn(engine::SceneObject* copy) {
    if (!engine::IsLive(copy) || !_despawnRootTransform || ContextEntranceUtils::IsApplicationQuited()) return;
    LogManager::Guarded([&] {
        const std::int32_t id = copy->InstanceId();
        // Queued twice, one copy would be handed to two users. This test comes first because a
        // queued copy is in _created too.
        if (_queued.contains(id)) {
            LogManager::LogError("预设池重复回收: ", SceneObjectHelper::ToString(copy), " is already in pool ", Name);
            return;
        }
        if (!_created.contains(id)) {
            // Not ours: queueing it would hand a stranger out; the caller is done with it.
            LogManager::LogError("预设池回收错误: ", SceneObjectHelper::ToString(copy), " was not made by pool ", Name);
            SceneObjectHelper::Destroy(copy);
            return;
        }
        // A maximum of -1 means no limit. With a maximum of 2 and two copies waiting, 2 < 2 fails
        // and the third is destroyed; 0 keeps none.
        if (!_isNeedDestroyWhenDespawn && (_maxSize == -1 || static_cast<int>(_prefabs.size()) < _maxSize)) {
            engine::Transform* t = copy->GetTransform();
            if (t->Parent() != _despawnRootTransform.Get()) t->SetParent(_despawnRootTransform.Get(), !_isUIPrefab);
            SceneObjectHelper::SetActiveSilent(copy, false);
            _prefabs.emplace_back(copy);
            _queued.insert(id);
            return;
        }
        _created.erase(id);
        SceneObjectHelper::Destroy(copy);
    });
}

// Destroys the waiting copies and lets go of the template. Copies still in use keep their ids in
// _created, so they can be returned afterwards. A template given as a scene object is only
// forgotten, not destroyed.
void PrefabPool::Clear() {
    for (auto& queued : _prefabs) {
        if (queued) {
            _created.erase(queued->InstanceId());
            SceneObjectHelper::DestroyImmediate(queued.Get());
        }
    }
    _prefabs.clear();
    _queued.clear();
    AbstractResourceLoader::Release(_assetFileLoader);
    _baseInstance = nullptr;
}
