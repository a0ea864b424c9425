/*
 * Stores the points of a line and guards every indexed access, so callers may pass an index
 * outside the line. It also registers the renderer types.
 */
#include "engine/LineRenderer.h"

#include <algorithm>

#include "engine/ComponentTypes.h"
#include "engine/MeshRenderer.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them.
[[maybe_unused]] const bool registered = (ComponentTypes::Register<LineRenderer>(),
                                          ComponentTypes::Register<MeshRenderer>(),
                                          ComponentTypes::Register<SkinnedMeshRenderer>(), true);
}  // namespace

// A negative count empties the line. Growing keeps the points already set, and shrinking drops
// those at the end.
void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<std::size_t>(std::max(0, count))); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::zero();
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) return;
    _positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::CopyFrom(const LineRenderer& o, const CloneMap& map) {
    // The base class copies its own state first; the points are then copied by value, so clone and
    // original change independently.
    Renderer::CopyFrom(o, map);
    useWorldSpace = o.useWorldSpace;
    _positions = o._positions;
}

}  // namespace engine
