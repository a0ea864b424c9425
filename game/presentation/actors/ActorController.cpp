#include "game/presentation/actors/ActorController.h"

#include "game/assets/pools/PrefabPoolManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/presentation/actors/ActorObjectManager.h"

engine::Routine ActorController::InstantiateAsync(bool isShow, PrefabPoolManager* prefabPoolManager, PrefabPriority priority) {
    return Instantiate(shared_from_this(), isShow, prefabPoolManager, priority);
}

engine::Routine ActorController::Instantiate(std::shared_ptr<ActorController> self, bool isShow, PrefabPoolManager* manager,
                                             PrefabPriority priority) {
    if (self->_model || self->_destroyed) co_return;
    if (!manager) {
        LogManager::LogError("没有设置预设池管理器");
        co_return;
    }
    std::shared_ptr<PrefabPool> pool = manager->GetPrefabPool(self->_actor.ResourcePath);
    if (!pool) pool = manager->NewPrefabPool(self->_actor.ResourcePath, nullptr, nullptr, nullptr, false, -1, priority);
    if (!pool) {
        LogManager::LogError("无法创建预设池");
        co_return;
    }
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    engine::Transform* root = actors ? actors->RootTransform() : nullptr;
    engine::Ref<engine::SceneObject> made;
    co_await pool->SpawnAsync(isShow, root, [&made](engine::SceneObject* copy) { made = copy; }, self->_actor.BornPosition,
                              self->_actor.BornRotation, self->_actor.BornScale);
    if (!made) co_return;
    if (self->_destroyed) {
        pool->Despawn(made.Get());
        co_return;
    }
    self->_model = made;
    self->_pool = std::move(pool);
    self->InitModelComponents();
}

void ActorController::Show(bool isShow) {
    if (engine::SceneObject* model = _model.Get()) model->SetActive(isShow);
}

void ActorController::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    if (engine::SceneObject* model = _model.Get(); model && _pool) _pool->Despawn(model);
    _model = nullptr;
    _pool = nullptr;
}
