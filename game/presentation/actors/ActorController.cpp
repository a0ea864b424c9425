#include "game/presentation/actors/ActorController.h"

#include <algorithm>

#include "game/assets/PrefabHelper.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/EffectSegment.h"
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
    RemoveAllEffect(false);
    _destroyed = true;
    if (engine::SceneObject* model = _model.Get(); model && _pool) _pool->Despawn(model);
    _model = nullptr;
    _pool = nullptr;
}

void ActorController::InitModelComponents() {
    engine::SceneObject* model = _model.Get();
    if (!model) return;
    _actor.ModelHelper = SceneObjectHelper::TouchComponent<::ModelHelper>(model);
    if (auto* marker = SceneObjectHelper::TouchComponent<PrefabHelper>(model)) marker->Guid = Guid();
}

engine::Transform* ActorController::GetModelPointTransform(const std::string& modelPointName) const {
    ::ModelHelper* helper = _actor.ModelHelper.Get();
    if (!helper) {
        LogManager::LogError("Not instiante yet");
        return nullptr;
    }
    return helper->GetModelPoint(modelPointName);
}

void ActorController::AddEffect(engine::SceneObject* effect) {
    if (!engine::IsLive(effect)) return;
    for (const auto& listed : _actor.Effects)
        if (listed.Get() == effect) return;
    _actor.Effects.emplace_back(effect);
    if (engine::SceneObject* model = _model.Get()) SceneObjectHelper::SetLayer(effect, model->Layer(), true);
}

void ActorController::AddEffect(const std::vector<int>& effectIds) {
    for (int id : effectIds) AddEffect(id);
}

void ActorController::AddEffect(int effectId) {
    RemoveEffect(effectId, false);
    ::EffectSegmentManager* segments = ManagerMediator::EffectSegmentManager();
    engine::SceneObject* model = _model.Get();
    std::shared_ptr<EffectSegment> segment =
        segments && model ? segments->PlayEffect(static_cast<EffectId>(effectId), model->GetTransform(), Guid()) : nullptr;
    if (!segment) {
        LogManager::LogError("Can't play effect ", effectId);
        return;
    }
    _actor.EffectsWithId[effectId] = std::move(segment);
}

void ActorController::RemoveEffect(engine::SceneObject* effect, bool isFadeOut) {
    auto it = std::find_if(_actor.Effects.begin(), _actor.Effects.end(),
                           [effect](const engine::Ref<engine::SceneObject>& e) { return e.Get() == effect; });
    if (!effect || it == _actor.Effects.end()) return;
    DestroyEffect(effect, isFadeOut);
    _actor.Effects.erase(it);
}

void ActorController::RemoveEffect(const std::vector<int>& effectIds, bool isFadeOut) {
    for (int id : effectIds) RemoveEffect(id, isFadeOut);
}

void ActorController::RemoveEffect(int effectId, bool isFadeOut) {
    auto it = _actor.EffectsWithId.find(effectId);
    if (it == _actor.EffectsWithId.end()) return;
    std::shared_ptr<EffectSegment> segment = it->second;
    _actor.EffectsWithId.erase(it);
    if (segment) segment->Stop(isFadeOut);
}

void ActorController::RemoveAllEffectsWithId(bool isFadeOut) {
    auto segments = std::move(_actor.EffectsWithId);
    _actor.EffectsWithId.clear();
    for (auto& [id, segment] : segments) {
        if (!segment) continue;
        segment->Stop(isFadeOut);
        segment->Clear();
    }
}

void ActorController::RemoveAllEffect(bool isFadeOut) {
    auto segments = std::move(_actor.EffectsWithId);
    _actor.EffectsWithId.clear();
    for (auto& [id, segment] : segments)
        if (segment) segment->Stop(false);
    auto effects = std::move(_actor.Effects);
    _actor.Effects.clear();
    for (const auto& effect : effects) DestroyEffect(effect.Get(), isFadeOut);
}

void ActorController::DestroyEffect(engine::SceneObject* effect, bool isFadeOut) {
    if (!engine::IsLive(effect)) return;
    if (::EffectManager* effects = ManagerMediator::EffectManager()) effects->HideEffect(effect, isFadeOut);
}
