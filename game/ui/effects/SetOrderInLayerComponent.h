#pragma once
// Gives its object a fixed order on the sorting layer of the canvas it sits on, and applies it
// again one frame after each enable.
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Routine.h"

class SetOrderInLayerComponent : public engine::Script {
public:
    void SetOrderInLayer(bool isUI, int orderInLayer);
    // Applies the authored values at once.
    void AutoSet();
    // Waits one frame, then applies the authored values.
    engine::Routine SyncOnEnable();
    // Stops a pending SyncOnEnable.
    void DisEnable();

    static void Fields(engine::FieldTable<SetOrderInLayerComponent>& t) {
        t.Field("_isUI", &SetOrderInLayerComponent::_isUI)
            .Field("_orderInLayer", &SetOrderInLayerComponent::_orderInLayer);
    }

    bool _isUI = false;
    int _orderInLayer = 0;

protected:
    void OnEnable() override;
};
ENGINE_COMPONENT(SetOrderInLayerComponent);
