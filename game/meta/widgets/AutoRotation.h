#pragma once
// Small components of the meta screens' templates: a picture that keeps turning, a marker that
// sits where a slider's value is, and the marker class the templates name without behaviour.
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Vector.h"

// Turns its object about z at `speed` degrees per second of frame time.
class AutoRotation : public engine::Script {
public:
    engine::Vector3 angle;
    float speed = 100;
    bool isForward = false;

    static void Fields(engine::FieldTable<AutoRotation>& t) {
        t.Field("speed", &AutoRotation::speed).Field("isForward", &AutoRotation::isForward);
    }

protected:
    void Start() override;
    void Update() override;
};
ENGINE_COMPONENT(AutoRotation);

// Places `target` along the slider bar at the slider's value.
class SliderFollow : public engine::Script {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::RectTransform> target;

    void Follow();

    static void Fields(engine::FieldTable<SliderFollow>& t) {
        t.Field("slider", &SliderFollow::slider).Field("target", &SliderFollow::target);
    }

protected:
    void Start() override { Follow(); }
    void OnEnable() override { Follow(); }
};
ENGINE_COMPONENT(SliderFollow);

class FollowSlider : public engine::Script {};
ENGINE_COMPONENT(FollowSlider);
