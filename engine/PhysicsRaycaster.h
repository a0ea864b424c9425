#pragma once
// Ray-casts the 3D colliders a camera sees for the UI event system, so scene objects get the
// same pointer events as the UI. Lives on the camera's object; nearest hit first.
#include "engine/BaseRaycaster.h"
#include "engine/Collider.h"

namespace engine {

template <class T>
class FieldTable;

class PhysicsRaycaster : public BaseRaycaster {
public:
    // Layers that take hits, together with the camera's culling mask.
    int eventMask = Physics::AllLayers;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* EventCamera() const override;

    void CopyFrom(const PhysicsRaycaster& original, const class CloneMap& map);
    static void Fields(FieldTable<PhysicsRaycaster>& t);
};

}  // namespace engine
