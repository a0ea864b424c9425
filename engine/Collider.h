#pragma once
// Colliders for ray casts: boxes and spheres in the object's own frame (position, rotation and
// scale apply). Physics::Raycast finds the nearest hit; RaycastAll every hit, nearest first.
// A ray that starts inside a collider does not hit it.
#include <vector>

#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/Vector.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

template <class T>
class FieldTable;

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    // The hit of a world ray within maxDistance; false when it misses.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    void CopyFrom(const BoxCollider& original, const class CloneMap& map);
    static void Fields(FieldTable<BoxCollider>& t);
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    void CopyFrom(const SphereCollider& original, const class CloneMap& map);
    static void Fields(FieldTable<SphereCollider>& t);
};

struct Physics {
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr int AllLayers = -1;

    // Enabled colliders on active objects of the layers in the mask; triggers count.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
