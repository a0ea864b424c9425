/*
 * Finds whether a point is inside an outline by flipping a flag at each edge that lies to its
 * right at its height.
 */
#include "engine/PolygonCollider2D.h"

#include "engine/ComponentFields.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<PolygonCollider2D>(), true);
}

bool PolygonCollider2D::Contains(const std::vector<Vector2>& polygon, Vector2 p) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 a = polygon[i];
        Vector2 b = polygon[(i + 1) % n];
        // Half-open in y, so a horizontal edge never counts and a shared vertex counts once.
        if ((p.y >= a.y && p.y < b.y) || (p.y < a.y && p.y >= b.y)) {
            // For a (4, 0), b (2, 4) and p.y 1, the edge is at x = 4 + 0.25 * -2 = 3.5, so a p.x
            // of 3 flips the flag. The divisor is not zero, as a flat edge fails the test above.
            if (p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
        }
    }
    return inside;
}

bool PolygonCollider2D::OverlapLocalPoint(Vector2 localPoint) const { return Contains(points, localPoint - offset); }

void PolygonCollider2D::CopyFrom(const PolygonCollider2D& o, const CloneMap&) {
    points = o.points;
    offset = o.offset;
}

void PolygonCollider2D::Fields(FieldTable<PolygonCollider2D>& t) {
    t.Field("points", &PolygonCollider2D::points).Field("offset", &PolygonCollider2D::offset);
}

}  // namespace engine
