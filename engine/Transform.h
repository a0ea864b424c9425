#pragma once
// Position, rotation and scale, with a parent and ordered children.
#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {

// The frame a rotation or move is given in.
enum class Space { World, Self };

class Transform : public Component {
public:
    Transform* Parent() const { return _parent; }
    // Moves under a new parent (null: to the scene root). With worldPositionStays the world
    // pose is kept and the local one recomputed.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // The place among the parent's children, or among the scene's roots for a root.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // A direct child by name, or a "/" separated path of names below this transform.
    Transform* Find(std::string_view path) const;

    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalPosition(Vector3 p) { _localPosition = p; }
    void SetLocalRotation(Quaternion q) { _localRotation = q.normalized(); }
    void SetLocalScale(Vector3 s) { _localScale = s; }
    void SetLocalEulerAngles(Vector3 e) { _localRotation = Quaternion::Euler(e); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    // The world scale, exact for chains without rotated non-uniform scale.
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }

    Vector3 Forward() const { return Rotation() * Vector3::forward(); }
    Vector3 Up() const { return Rotation() * Vector3::up(); }
    Vector3 Right() const { return Rotation() * Vector3::right(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }
    void Translate(Vector3 delta) { SetPosition(Position() + Rotation() * delta); }
    // Rotates by Euler angles about the own axes (Self) or the world axes (World).
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

protected:
    // Called around a change of parent; a rectangle keeps its place among its new parent's anchors.
    virtual void BeforeParentChange() {}
    virtual void AfterParentChange(bool /*worldPositionStays*/) {}

private:
    friend class World;
    friend class SceneObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
};

}  // namespace engine
