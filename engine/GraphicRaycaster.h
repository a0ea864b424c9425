#pragma once
// Ray-casts the graphics of a canvas for the UI event system. A canvas without one (on itself
// or on its root) takes no pointer events. It covers the canvases nested in its own, except
// those that carry a ray caster of their own.
//
// A graphic is hit when it is active and enabled, a ray-cast target, not culled, the point lies
// in its rectangle and inside its clip rectangle, it faces the camera (unless reversed graphics
// count), and every filter from it up to its sorting canvas lets the point through: canvas
// groups that block ray casts, masks, and any component implementing ICanvasRaycastFilter.
#include "engine/BaseRaycaster.h"

namespace engine {

template <class T>
class FieldTable;

class Canvas;
class Graphic;

// A component's say on whether a point may hit the graphics on it and below it.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

class GraphicRaycaster : public BaseRaycaster {
public:
    // Graphics seen from behind take no hits.
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* EventCamera() const override;
    Canvas* GetCanvas() const;

    // The filters from the graphic up to its sorting canvas let the point through.
    static bool PassesFilters(const Graphic* graphic, Vector2 screenPoint, const Camera* eventCamera);

    void CopyFrom(const GraphicRaycaster& original, const class CloneMap& map);
    static void Fields(FieldTable<GraphicRaycaster>& t);
};

}  // namespace engine
