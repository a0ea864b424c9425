#pragma once
// Copies the sorting layer of the nearest canvas to every canvas, particle effect and renderer
// below its object, each time the object moves to another parent.
#include "engine/Component.h"
#include "engine/ComponentFields.h"

class AutoSetSortingLayerComponent : public engine::Script {
public:
    void AutoReset();

    static void Fields(engine::FieldTable<AutoSetSortingLayerComponent>&) {}

protected:
    void OnTransformParentChanged() override { AutoReset(); }
};
ENGINE_COMPONENT(AutoSetSortingLayerComponent);
