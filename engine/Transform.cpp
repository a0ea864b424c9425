/*
 * Keeps a tree of local poses and works out world poses on demand by walking up the parent links,
 * so a change to a parent shows in its descendants at the next read. World setters go the other
 * way and turn the wanted pose into local values through the parent. Parent links change through
 * World, while sibling order is edited here, directly in the parent's or the scene's list.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Parenting below itself would close a loop, and the walks up to the root would never end.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("Cannot make a transform a child of itself or of its own children.");
        return;
    }
    // The world pose has to be read while the old parent is still in place; after Reparent these
    // calls would answer for the new one.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    BeforeParentChange();
    World::Get().Reparent(this, parent);
    if (!IsAlive()) return;
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3::one();
        // Per axis, world scale 2 under a parent of scale 4 gives local 0.5. A parent scale of 0
        // can't be divided out, so the world value is stored as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _localScale = {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)};
    }
    AfterParentChange(worldPositionStays);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("Transform child out of bounds");
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        const Scene* scene = GetSceneObject()->GetScene();
        if (!scene) return 0;
        const auto& roots = scene->RootObjects();
        auto it = std::find(roots.begin(), roots.end(), GetSceneObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

namespace {

template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // The index counts places after the removal: moving A to 2 in A B C D leaves B C D, then gives
    // B C A D. Clamping lets the largest int mean the end.
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        MoveTo(_parent->_children, this, index);
    } else if (Scene* scene = GetSceneObject()->GetScene()) {
        MoveTo(scene->_roots, GetSceneObject(), index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) _localRotation = (_localRotation * q).normalized();
    else SetRotation(q * Rotation());
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" finds the same as "a/b". Below, the first child of a
        // name is followed, with no return to a later namesake.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->GetSceneObject()->Name() == part) { next = c; break; }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Vector3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

Quaternion Transform::Rotation() const { return _parent ? (_parent->Rotation() * _localRotation).normalized() : _localRotation; }

Vector3 Transform::LossyScale() const {
    return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

void Transform::SetPosition(Vector3 p) { _localPosition = _parent ? _parent->InverseTransformPoint(p) : p; }

void Transform::SetRotation(Quaternion q) {
    _localRotation = _parent ? (Quaternion::Inverse(_parent->Rotation()) * q).normalized() : q.normalized();
}

// Applies scale, rotation and offset, then hands the result to the parent. With no rotation, scale
// 2 and offset 1, local x 3 becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = _localRotation * Vector3::Scale(_localScale, local) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down, hence the recursion before this level's own offset,
// rotation and scale. An axis of scale 0 has no inverse and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    Vector3 q = Quaternion::Inverse(_localRotation) * (p - _localPosition);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(q.x, _localScale.x), div(q.y, _localScale.y), div(q.z, _localScale.z)};
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 dir = worldPoint - Position();
    if (dir.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, up));
}

}  // namespace engine
