#pragma once
// Clears its object's trail when the object is disabled, so a pooled object used again
// elsewhere does not drag an old trail behind it.
#include "engine/Component.h"
#include "engine/ComponentFields.h"

class TrailRendererHelper : public engine::Script {
public:
    void InvokeAction();
    static void Fields(engine::FieldTable<TrailRendererHelper>&) {}

protected:
    void OnDisable() override { InvokeAction(); }
};
ENGINE_COMPONENT(TrailRendererHelper);
