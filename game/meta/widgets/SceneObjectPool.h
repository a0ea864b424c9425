#pragma once
// A small pool of instances of one object template, for the lists and flying coins of the meta
// screens. Idle instances wait in a queue; each handed-out instance comes back once, by Destroy
// or ClearAll.
#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

class SceneObjectPool : public engine::Script {
public:
    // New instances go under it; the pool's own transform when the template leaves it empty.
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::SceneObject> templateObject;

    // An idle instance, else a new one, under `under` (the pool's parent when null), active.
    engine::SceneObject* Create(engine::Transform* under = nullptr);
    // Deactivates an instance and queues it for the next Create.
    void Destroy(engine::SceneObject* instance);
    // Every instance in use goes back to the queue.
    void ClearAll();

    const std::vector<engine::Ref<engine::SceneObject>>& InUse() const { return _inUse; }
    std::size_t IdleCount() const { return _idle.size(); }

    static void Fields(engine::FieldTable<SceneObjectPool>& t) {
        t.Field("parent", &SceneObjectPool::parent).Field("templateObject", &SceneObjectPool::templateObject);
    }

protected:
    void Awake() override;

private:
    // Weak handles: an idle instance destroyed with its parent is skipped.
    std::deque<engine::Ref<engine::SceneObject>> _idle;
    std::vector<engine::Ref<engine::SceneObject>> _inUse;
};
ENGINE_COMPONENT(SceneObjectPool);
