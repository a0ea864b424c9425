#pragma once
// Copies of one template object, handed out under a parent and taken back: the cells of a list
// that is rebuilt on every show. Copies given back wait inactive and are handed out again
// oldest first. The template stays inactive where the screen's template keeps it.
#include <deque>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

class TemplateCells {
public:
    TemplateCells() = default;
    TemplateCells(engine::SceneObject* templateObject, engine::Transform* parent)
        : _template(templateObject), _parent(parent) {}

    // An active copy, last under the parent; null without a template.
    engine::SceneObject* Create();
    // Takes one copy back; a copy this list did not hand out is left alone.
    void Destroy(engine::SceneObject* copy);
    // Takes every handed-out copy back.
    void ClearAll();
    int UsedCount() const { return static_cast<int>(_used.size()); }
    engine::Transform* Parent() const { return _parent.Get(); }

private:
    engine::Ref<engine::SceneObject> _template;
    engine::Ref<engine::Transform> _parent;
    std::vector<engine::Ref<engine::SceneObject>> _used;
    std::deque<engine::Ref<engine::SceneObject>> _idle;
};
