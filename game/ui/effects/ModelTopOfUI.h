#pragma once
// Placed in UI templates so that models, UI parts and effects shown together sort in order:
// a model inside a UI element draws above the screen (order 1 in its layer), a UI part or an
// effect that must cover the model above it (order 2). Each acts once, at start.
#include "engine/Component.h"
#include "engine/ComponentFields.h"

// On a 3D model inside a UI element.
class ModelTopOfUI : public engine::Script {
public:
    int OrderInModelDistance = 0;

    static void Fields(engine::FieldTable<ModelTopOfUI>& t) {
        t.Field("OrderInModelDistance", &ModelTopOfUI::OrderInModelDistance);
    }

protected:
    void Start() override;
};
ENGINE_COMPONENT(ModelTopOfUI);

// On a UI part that must cover a model.
class TopOfModelOnUI : public engine::Script {
protected:
    void Start() override;
};
ENGINE_COMPONENT(TopOfModelOnUI);

// On an effect inside a UI element; it keeps its position.
class UIModelEffectTopOfModel : public engine::Script {
protected:
    void Start() override;
};
ENGINE_COMPONENT(UIModelEffectTopOfModel);
