#pragma once
// A flat collider shape given by its points in the object's local plane (x, y), shifted by an
// offset. The UI uses it only as the outline of a hit area.
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Vector.h"

namespace engine {

class PolygonCollider2D : public Behaviour {
public:
    std::vector<Vector2> points;
    Vector2 offset;

    // Even-odd rule, so concave outlines work; the last point joins the first.
    static bool Contains(const std::vector<Vector2>& polygon, Vector2 point);
    // Whether the local point lies inside the shifted outline.
    bool OverlapLocalPoint(Vector2 localPoint) const;
    void CopyFrom(const PolygonCollider2D& original, const class CloneMap& map);
    static void Fields(FieldTable<PolygonCollider2D>& t);
};

}  // namespace engine
