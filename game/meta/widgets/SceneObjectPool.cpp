/*
 * Hands out instances of a template and takes them back for reuse. Create moves an object from the
 * front of _idle, or a freshly instantiated one, into _inUse; Destroy and ClearAll deactivate it
 * and put it at the back of _idle.
 */
#include "game/meta/widgets/SceneObjectPool.h"

#include <algorithm>

#include "game/frame/log/LogManager.h"

void SceneObjectPool::Awake() {
    if (!parent) parent = GetTransform();
}

engine::SceneObject* SceneObjectPool::Create(engine::Transform* under) {
    engine::Transform* to = under ? under : parent.Get();
    if (!to) to = GetTransform();
    engine::SceneObject* instance = nullptr;
    // A handle whose object is gone yields null and is discarded, until a live one turns up or the
    // queue runs out.
    while (!instance && !_idle.empty()) {
        instance = _idle.front().Get();
        _idle.pop_front();
    }
    if (instance) {
        instance->GetTransform()->SetParent(to, false);
    } else {
        // The template matters only once no idle instance is left; callers have to expect null
        // then.
        if (!templateObject) {
            LogManager::LogError("SceneObjectPool: no template on ", GetSceneObject()->Name());
            return nullptr;
        }
        instance = engine::SceneObject::Instantiate(templateObject.Get(), to);
    }
    instance->SetActive(true);
    _inUse.emplace_back(instance);
    return instance;
}

void SceneObjectPool::Destroy(engine::SceneObject* instance) {
    if (!instance) return;
    // Two cells must never be handed one object: an instance already idle is not queued again.
    if (std::any_of(_idle.begin(), _idle.end(), [instance](const auto& r) { return r.Get() == instance; })) {
        LogManager::LogError("SceneObjectPool: ", instance->Name(), " is already back in the pool");
        return;
    }
    instance->SetActive(false);
    // The same pass clears out handles whose objects have died while in use.
    std::erase_if(_inUse, [instance](const auto& r) { return !r || r.Get() == instance; });
    _idle.emplace_back(instance);
}

void SceneObjectPool::ClearAll() {
    for (const auto& r : _inUse) {
        if (!r) continue;
        r->SetActive(false);
        _idle.push_back(r);
    }
    _inUse.clear();
}
