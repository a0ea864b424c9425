#pragma once
// Fades its image between colour and grey through the grey material's "_Lerp" (the share of
// colour: 1 in colour, 0 all grey).
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "platform/tween/Tween.h"

class UIGrayTimeHelper : public engine::Script {
public:
    static constexpr const char* LerpName = "_Lerp";

    // Sets the start value at once; with a time above 0 tweens linearly to the end value.
    void Do(float startValue, float endValue, float time);

    static void Fields(engine::FieldTable<UIGrayTimeHelper>&) {}

protected:
    void OnDestroy() override;

private:
    void Set(float value);
    tween::Tween _tween;
};
ENGINE_COMPONENT(UIGrayTimeHelper);
