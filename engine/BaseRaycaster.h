#pragma once
// A ray caster finds what lies under a screen point for the event system: the graphics of a
// canvas, or the colliders a camera sees. Every enabled one takes part.
#include <vector>

#include "engine/Component.h"
#include "engine/EventData.h"

namespace engine {

class BaseRaycaster : public Behaviour {
public:
    // Adds its hits at the event's position to the list.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // The camera its rays come from; null for overlay canvases, which lie in front of all.
    virtual Camera* EventCamera() const = 0;

    // Every enabled ray caster on an active object, in the order they were enabled.
    static std::vector<BaseRaycaster*> All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
