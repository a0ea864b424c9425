/*
 * Opens UI effects by name, limits how many are live, and gives them back. Open lets Create build
 * the pool and a controller without a view, then files the controller in the name's group; the
 * Spawn routine fetches the object and hands its TweenGroup to the controller. Ending runs the
 * other way: the controller is destroyed first, then its view goes through GiveBack. The
 * dictionary of groups is shared by these paths and may change while Spawn waits, so Spawn copies
 * what it needs beforehand and checks Active() afterwards.
 */
#include "game/ui/effects/UIDynamicEffectManager.h"

#include <algorithm>
#include <exception>

#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/core/SceneObjectHelper.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/effects/LifeTimeHelper.h"
#include "game/ui/screens/UIModel.h"

namespace {

// A value outside the enum table becomes its number, so log lines still identify it.
std::string NameText(UIDynamicEffectName name) {
    const std::string* member = EnumTableOf<UIDynamicEffectName>().NameOf(name);
    return member ? *member : std::to_string(static_cast<std::int32_t>(name));
}

// Quiet: the getters answer 0 or none without a row.
UIDynamicEffectData* FindRow(UIDynamicEffectName name, bool logMissing) {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    // Before the configs are there, both modes answer null without a message from here.
    if (!configs || !configs->UIDynamicEffectConfig) return nullptr;
    // The quiet path searches the table by the member's text instead of calling Find. A value
    // without a member gets the end iterator and so null.
    if (!logMissing) {
        auto& rows = configs->UIDynamicEffectConfig->_values;
        const std::string* member = EnumTableOf<UIDynamicEffectName>().NameOf(name);
        auto it = member ? rows.find(*member) : rows.end();
        return it == rows.end() ? nullptr : &it->second;
    }
    return configs->UIDynamicEffectConfig->Find(name);
}

}  // namespace

std::shared_ptr<UIDynamicEffectController> UIDynamicEffectManager::Open(UIDynamicEffectName name, engine::Transform* parent,
                                                                        UIDynamicEffectDestroyEvent destroyEvent) {
    auto controller = Create(name, parent, std::move(destroyEvent));
    if (!controller) {
        LogManager::LogError("Can't create ui dynamcontroller");
        return nullptr;
    }
    UIDynamicEffectGroup& group = _uiDynamicEffectDict[name];
    group.Controllers.push_back(controller);
    // -1 means no limit. The new controller is already counted: with a limit of 2, the third Open
    // makes the size 3 and the front one is destroyed. With a limit of 0 the new controller is
    // itself the oldest and comes back destroyed.
    const int limit = controller->ControllerData().SameTimeShowMaxCount;
    if (limit == -1) return controller;
    if (limit < static_cast<int>(group.Controllers.size())) {
        auto oldest = group.Controllers.front();
        Destroy(oldest.get());
    }
    return controller;
}

// The result is not in the group's list, so neither the limit nor Destroy by name nor Clear
// reaches it. Once Spawn has finished, the caller's pointer is what keeps it alive; Destroy with
// the controller still returns its view to the pool.
std::shared_ptr<UIDynamicEffectController> UIDynamicEffectManager::Create(UIDynamicEffectName name, engine::Transform* parent,
                                                                          UIDynamicEffectDestroyEvent destroyEvent) {
    UIDynamicEffectData* row = FindRow(name, true);
    if (!row) {
        LogManager::LogError("Invalid database");
        return nullptr;
    }
    if (row->Id() != name) LogManager::LogError("Invalid ui dynamic effect data ", NameText(name));
    // A null or dead parent is replaced by the canvas of the row's sorting layer; the request
    // fails only if that gives no live transform either.
    if (!engine::IsLive(parent))
        if (engine::Canvas* canvas = UIModel::Instance()->GetCanvas(row->SortingLayerType())) parent = canvas->GetTransform();
    if (!engine::IsLive(parent)) {
        LogManager::LogError("Invalid parent");
        return nullptr;
    }
    _uiDynamicEffectDict.try_emplace(name);
    // Builds the pool on the first request for this name and returns at once on later ones.
    CreatePrefabPool(name);
    if (!_uiDynamicEffectDict[name].PrefabPool) {
        LogManager::LogError("加载预设池出错", NameText(name));
        return nullptr;
    }
    auto controller = UIDynamicEffectControllerFactory::New(row->ControllerData, name, nullptr, std::move(destroyEvent));
    if (!controller) {
        LogManager::LogError("Can not get widget of ui ", NameText(name), " of ", row->PrefabPath);
        return nullptr;
    }
    // The routine holds its own shared pointer, so the controller outlives a caller that drops it
    // during the load.
    ContextEntranceUtils::StaticStartRoutine(Spawn(controller, name, engine::Ref<engine::Transform>(parent)));
    return controller;
}

// Static, with its arguments taken by value: the routine can outlast the call that started it, so
// it asks the mediator for the manager instead of relying on this.
engine::Routine UIDynamicEffectManager::Spawn(std::shared_ptr<UIDynamicEffectController> controller, UIDynamicEffectName name,
                                              engine::Ref<engine::Transform> parent) {
    UIDynamicEffectManager* self = ManagerMediator::UIDynamicEffectManager();
    UIDynamicEffectData* row = FindRow(name, true);
    if (!row || !self) {
        LogManager::LogError("Invalid database");
        co_return;
    }
    if (!parent) {
        LogManager::LogError("Invalid parent");
        co_return;
    }
    auto groupIt = self->_uiDynamicEffectDict.find(row->Id());
    if (groupIt == self->_uiDynamicEffectDict.end() || !groupIt->second.PrefabPool) {
        LogManager::LogError("can't find ui dynamic effect group ", NameText(name));
        co_return;
    }
    // Pool and path are copied before the wait, because Clear may empty the dictionary meanwhile
    // and leave groupIt dangling.
    std::shared_ptr<PrefabPool> pool = groupIt->second.PrefabPool;
    const std::string path = row->PrefabPath;
    engine::Ref<engine::SceneObject> delivered;
    // The callback writes to a local by reference. That holds because the local sits in the
    // routine's frame, which lives on across the wait.
    co_await pool->SpawnAsync(false, parent.Get(), [&delivered](engine::SceneObject* copy) { delivered = copy; });
    if (!delivered) {
        LogManager::LogError("Can not instantiate ui ", NameText(name), " of ", path);
        controller->OnLoaded(nullptr);
        co_return;
    }
    if (!controller->Active()) {
        // Destroyed while its object was on the way: the object goes straight back, unplayed.
        pool->Despawn(delivered.Get());
        controller->OnLoaded(nullptr);
        co_return;
    }
    engine::SceneObject* go = delivered.Get();
    auto* view = SceneObjectHelper::TouchComponent<TweenGroup>(go);
    auto* life = go->GetComponent<LifeTimeHelper>();
    // A helper that came with the object keeps its state; one added here is switched off.
    if (!life) {
        life = go->AddComponent<LifeTimeHelper>();
        life->SetEnabled(false);
    }
    // Held weakly, so the helper on the view does not keep the controller alive. If the controller
    // is gone when the lifetime ends, the action does nothing.
    std::weak_ptr<UIDynamicEffectController> weak = controller;
    life->SetEndAction([weak] {
        auto alive = weak.lock();
        UIDynamicEffectManager* manager = ManagerMediator::UIDynamicEffectManager();
        if (alive && manager) manager->Destroy(alive.get());
    });
    controller->OnLoaded(view);
}

// No view means the object has not arrived yet; Spawn then returns it to the pool itself when it
// finds the controller inactive.
void UIDynamicEffectManager::GiveBack(const UIDynamicEffectGroup& group, TweenGroup* view) {
    if (!view) return;
    engine::SceneObject* go = view->GetSceneObject();
    if (group.PrefabPool) {
        group.PrefabPool->Despawn(go);
        return;
    }
    go->GetTransform()->SetParent(nullptr, true);
    SceneObjectHelper::Destroy(go);
}

void UIDynamicEffectManager::Destroy(IUIDynamicEffectController* controller) {
    if (!controller || !controller->Active()) return;
    auto it = _uiDynamicEffectDict.find(controller->Name());
    if (it == _uiDynamicEffectDict.end()) return;
    UIDynamicEffectGroup& group = it->second;
    // Kept alive until the view is back: the list may hold the last reference.
    std::shared_ptr<UIDynamicEffectController> keep;
    // A controller made by Create alone is not in the list; keep stays empty and the caller's
    // reference has to last through this call.
    for (const auto& c : group.Controllers)
        if (c.get() == controller) keep = c;
    // The controller is ended before its object is returned, so it is already inactive when the
    // pool may hand that object to another request.
    controller->Destroy();
    std::erase_if(group.Controllers, [controller](const auto& c) { return c.get() == controller; });
    GiveBack(group, controller->View());
}

void UIDynamicEffectManager::Destroy(UIDynamicEffectName name) {
    auto it = _uiDynamicEffectDict.find(name);
    if (it == _uiDynamicEffectDict.end()) return;
    UIDynamicEffectGroup& group = it->second;
    // The list is moved out first, so whatever a controller's Destroy sets off cannot change the
    // list under this loop. The group and its pool stay for later requests.
    auto controllers = std::move(group.Controllers);
    group.Controllers.clear();
    for (const auto& controller : controllers) {
        // Caught per controller: one that throws is logged and the rest are still ended.
        try {
            if (!controller->Active()) continue;
            controller->Destroy();
            GiveBack(group, controller->View());
        } catch (const std::exception& e) {
            LogManager::LogWarning("如果看到这句话，就说明有逻辑Controllers被Destroy后没有remove掉,这是空指针报错 不会有bug，但是要通知前端：", e.what());
        }
    }
}

void UIDynamicEffectManager::Clear() {
    // The whole dictionary is taken out before anything is destroyed, so an effect opened during
    // the loop lands in a fresh group and is not swept up here.
    auto groups = std::move(_uiDynamicEffectDict);
    _uiDynamicEffectDict.clear();
    for (auto& [name, group] : groups) {
        if (group.Controllers.empty()) continue;
        // Newest first, the reverse of the list's order. The warning comes before the Active()
        // check, so a controller already destroyed but still listed is reported as well.
        for (auto c = group.Controllers.rbegin(); c != group.Controllers.rend(); ++c) {
            const auto& controller = *c;
            try {
                LogManager::LogWarning("如果看到这句话，就说明有动效没释放，不会有bug，但是要通知前端：", NameText(name));
                if (!controller->Active()) continue;
                controller->Destroy();
                GiveBack(group, controller->View());
            } catch (const std::exception& e) {
                LogManager::LogWarning("如果看到这句话，就说明有动效没释放，不会有bug，但是要通知前端：", e.what(), NameText(name));
            }
        }
        // Must follow the loop above, because GiveBack still returns views to this pool.
        if (group.PrefabPool)
            if (::PrefabPoolManager* pools = ManagerMediator::PrefabPoolManager()) pools->DeletePrefabPool(group.PrefabPool);
    }
}

void UIDynamicEffectManager::Preload(UIDynamicEffectName name) {
    // A value outside the enum is skipped quietly, where CreatePrefabPool would log a missing row.
    if (EnumTableOf<UIDynamicEffectName>().NameOf(name)) CreatePrefabPool(name);
}

engine::Routine UIDynamicEffectManager::PreloadAsync(UIDynamicEffectName name) {
    // Puts the pool's creation off to the end of the frame. The manager is looked up after the
    // wait, since it may be gone by then.
    co_await engine::EndOfFrame{};
    if (UIDynamicEffectManager* self = ManagerMediator::UIDynamicEffectManager()) self->CreatePrefabPool(name);
}

void UIDynamicEffectManager::CreatePrefabPool(UIDynamicEffectName name) {
    UIDynamicEffectData* row = FindRow(name, true);
    if (!row) {
        LogManager::LogError("Invalid database");
        return;
    }
    // Reached only with a row, so an unknown name leaves no empty group behind. If there is no
    // pool manager the group stays without a pool, and the next call tries again.
    UIDynamicEffectGroup& group = _uiDynamicEffectDict[name];
    if (group.PrefabPool) return;
    if (::PrefabPoolManager* pools = ManagerMediator::PrefabPoolManager())
        group.PrefabPool = pools->NewPrefabPool(row->PrefabPath, nullptr, nullptr, nullptr, !row->IsPool, -1, PrefabPriority::Medium);
}

// Zero stands for both a missing row and a row whose time is 0; GetControllerData tells the two
// apart by returning null.
float UIDynamicEffectManager::GetLogicTime(UIDynamicEffectName name) const {
    const UIDynamicEffectData* row = FindRow(name, false);
    return row ? row->ControllerData.LogicTime : 0;
}

float UIDynamicEffectManager::GetDelayTime(UIDynamicEffectName name) const {
    const UIDynamicEffectData* row = FindRow(name, false);
    return row ? row->ControllerData.DelayTime : 0;
}

UIDynamicEffectControllerType UIDynamicEffectManager::GetUIDynamicEffectControllerType(UIDynamicEffectName name) const {
    const UIDynamicEffectData* row = FindRow(name, false);
    // The -1 matches no kind: the controller factory answers null for it.
    return row ? row->ControllerData.ControllerType() : static_cast<UIDynamicEffectControllerType>(-1);
}

const UIDynamicEffectControllerData* UIDynamicEffectManager::GetControllerData(UIDynamicEffectName name) const {
    const UIDynamicEffectData* row = FindRow(name, false);
    // Points into the config table's own row, not a copy, so it is good only while the table keeps
    // that row.
    return row ? &row->ControllerData : nullptr;
}
