#pragma once
// Progress bars with their texts. The text slider shows the value as "current/max" and as a
// percent, an optional bar of a previous value under it, and a marker shown instead of the texts
// at the maximum. The section bar fills section after section with two images, the upper one over
// the lower one, and ends on the first section the value does not fill past.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Component.h"

class UITextSlider : public engine::Slider {
public:
    engine::Ref<engine::RectTransform> _pre;
    engine::Ref<engine::Text> _percentRect;
    engine::Ref<engine::Text> _percentValueRect;
    engine::Ref<engine::SceneObject> _max;

    // Whole-number sliders read back the nearest integer, ties to even (the slider rounds so).
    float value() const { return Value(); }
    void SetSliderValue(float v) { SetValue(v); }
    void SetValue(std::int64_t current, std::int64_t max, std::int64_t pre, bool isShowText,
                  const std::optional<std::string>& text = std::nullopt);
    using engine::Slider::SetValue;
    void Max(bool isMax);

    // The slider's copy and this bar's own parts.
    void CopyFrom(const UITextSlider& original, const engine::CloneMap& map);
    static void Fields(engine::FieldTable<UITextSlider>& t);
};
ENGINE_COMPONENT(UITextSlider);

class UIMultiTextSlider : public engine::Script {
public:
    engine::Ref<engine::Image> _down;
    engine::Ref<engine::Image> _up;
    engine::Ref<engine::Text> _percentRect;
    engine::Ref<engine::Text> _percentValueRect;

    // spriteIds: the sprite of each section, the lower image showing the previous section's.
    void SetValue(std::int64_t current, const std::vector<std::int64_t>& eachSectionMaxValue,
                  const std::vector<int>* spriteIds = nullptr);

    static void Fields(engine::FieldTable<UIMultiTextSlider>& t) {
        t.Field("_down", &UIMultiTextSlider::_down)
            .Field("_up", &UIMultiTextSlider::_up)
            .Field("_percentRect", &UIMultiTextSlider::_percentRect)
            .Field("_percentValueRect", &UIMultiTextSlider::_percentValueRect);
    }
};
ENGINE_COMPONENT(UIMultiTextSlider);
