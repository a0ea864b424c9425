#pragma once
// Moves a UI element up and down along a curve once a start position is given: the anchored y
// follows the curve over time, x stays.
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/RecordFields.h"
#include "engine/RectTransform.h"

class ZhuiJiDropHelper : public engine::Script {
public:
    bool IsPlay = false;
    std::optional<engine::AnimationCurve> Curve;
    float LifeTime = 0;

    void StartPlay(engine::Vector2 startPosition);
    void Stop() { IsPlay = false; }

    static void Fields(engine::FieldTable<ZhuiJiDropHelper>& t) {
        t.Field("Curve", &ZhuiJiDropHelper::Curve).Field("LifeTime", &ZhuiJiDropHelper::LifeTime);
    }

protected:
    void LateUpdate() override;
    void OnDisable() override { Stop(); }

private:
    float _processTime = 0;
    engine::Ref<engine::RectTransform> _rectTransform;
};
ENGINE_COMPONENT(ZhuiJiDropHelper);
