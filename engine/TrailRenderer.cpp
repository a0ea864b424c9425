/*
 * Records a trail of the transform's positions, adding a point after enough movement and dropping
 * points once their age reaches `time`.
 */
#include "engine/TrailRenderer.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    for (Point& p : _points) p.age += dt;
    std::erase_if(_points, [this](const Point& p) { return p.age >= time; });
    // Comes after the ageing, so an existing trail still fades out when emitting stops.
    if (!emitting) return;
    const Vector3 here = GetTransform()->Position();
    if (!_points.empty() && (here - _points.back().position).magnitude() < minVertexDistance) return;
    _points.push_back(Point{here, 0});
}

}  // namespace engine
