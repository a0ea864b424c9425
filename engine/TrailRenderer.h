#pragma once
// The trail an object leaves behind: each late step, once the object has moved at least
// minVertexDistance from the last point, its world position becomes a new point; a point lives
// `time` seconds of game time. Kept as state only (nothing draws it yet), so it is a plain
// script rather than a renderer.
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Vector.h"

namespace engine {

class TrailRenderer : public Script {
public:
    struct Point {
        Vector3 position;
        float age = 0;
    };

    float time = 5;
    float minVertexDistance = 0.1f;
    // Off: the living points age out and no new ones come.
    bool emitting = true;

    const std::vector<Point>& Points() const { return _points; }
    int PositionCount() const { return static_cast<int>(_points.size()); }
    // Removes every point; the next late step starts a new trail where the object is.
    void Clear() { _points.clear(); }

    void CopyFrom(const TrailRenderer& original, const class CloneMap&) {
        time = original.time;
        minVertexDistance = original.minVertexDistance;
        emitting = original.emitting;
    }
    static void Fields(FieldTable<TrailRenderer>& t) {
        t.Field("time", &TrailRenderer::time)
            .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .Field("emitting", &TrailRenderer::emitting);
    }

protected:
    void LateUpdate() override;

private:
    std::vector<Point> _points;
};
ENGINE_COMPONENT(TrailRenderer);

}  // namespace engine
