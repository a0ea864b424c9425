#pragma once
// Keeps UI elements, models and particle effects mixed inside the UI canvases drawn in order:
// a UI element gets an overriding canvas on the chosen layer and order, a model's renderers get
// the layer and order, and higher orders are pushed along z to sit in front.
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "game/ui/SortingLayerType.h"

class SortingLayerComponent : public engine::Script {
public:
    static constexpr int MaxOrderInLayer = 20;
    static constexpr float UIHeightOfModelTop = 500.0f;     // z per order of a UI element
    static constexpr float ModelHeightOfModelTop = 100.0f;  // z per distance of a model

    // Stores the five values and applies them.
    void SetSortingLayer(bool isUI, SortingLayerType sortingLayerType, int orderInLayer, int orderInModelDistance,
                         bool frozenPositionZ);

    bool IsUI() const { return _isUI; }
    SortingLayerType GetSortingLayerType() const { return _sortingLayerType; }
    int OrderInLayer() const { return _orderInLayer; }

    static void Fields(engine::FieldTable<SortingLayerComponent>& t) {
        t.Field("_isUI", &SortingLayerComponent::_isUI)
            .Field("_sortingLayerType", &SortingLayerComponent::_sortingLayerType)
            .Field("_orderInLayer", &SortingLayerComponent::_orderInLayer)
            .Field("_orderInModelDistance", &SortingLayerComponent::_orderInModelDistance)
            .Field("_frozenPositionZ", &SortingLayerComponent::_frozenPositionZ);
    }

private:
    bool _isUI = false;
    SortingLayerType _sortingLayerType = SortingLayerType::Default;
    int _orderInLayer = 0;
    int _orderInModelDistance = 0;
    bool _frozenPositionZ = false;
};
ENGINE_COMPONENT(SortingLayerComponent);
