#pragma once
// A polyline through its points, in world space or in the space of its object.
#include <vector>

#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count);
    // A point outside the line reads as zero and is not written.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& Positions() const { return _positions; }

    void CopyFrom(const LineRenderer& original, const class CloneMap& map);

private:
    std::vector<Vector3> _positions{Vector3::zero(), Vector3::zero()};
};

}  // namespace engine
