/*
 * Turns amounts into bar fills and texts. The text slider sets the slider from current/max and
 * builds its percent from the value read back, while a second bar is resized to the previous
 * amount. The section bar walks through the sections, subtracting each one's size until the amount
 * runs out, so its images and texts end up describing the last section visited.
 */
#include "game/ui/widgets/UITextSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/MathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/StringUtils.h"

void UITextSlider::Fields(engine::FieldTable<UITextSlider>& t) {
    // The slider's own settings go on the same type, read through the slider's table.
    engine::FieldTable<engine::Slider> slider(engine::ComponentTypes::Register<UITextSlider>());
    engine::Slider::Fields(slider);
    t.Field("_pre", &UITextSlider::_pre)
        .Field("_percentRect", &UITextSlider::_percentRect)
        .Field("_percentValueRect", &UITextSlider::_percentValueRect)
        .Field("_max", &UITextSlider::_max);
}

// References go through the clone map after the slider's own copy, so that the copy works with its
// own parts where the map has them.
void UITextSlider::CopyFrom(const UITextSlider& o, const engine::CloneMap& map) {
    engine::Slider::CopyFrom(o, map);
    _pre = map.Map(o._pre.Get());
    _percentRect = map.Map(o._percentRect.Get());
    _percentValueRect = map.Map(o._percentValueRect.Get());
    _max = map.Map(o._max.Get());
}

void UITextSlider::Max(bool isMax) {
    if (_percentRect) SceneObjectHelper::SetActiveSilent(_percentRect->GetSceneObject(), !isMax);
    if (_percentValueRect) SceneObjectHelper::SetActiveSilent(_percentValueRect->GetSceneObject(), !isMax);
    if (_max) SceneObjectHelper::SetActiveSilent(_max.Get(), isMax);
}

// A nonzero pre takes the place of current in the amount text, though not in the percent. On a
// slider from 0 to 1, current 50, max 100 and pre 30 show "30/100" and "50%". With isShowText
// false the marker replaces the texts, but the bars still move.
void UITextSlider::SetValue(std::int64_t current, std::int64_t max, std::int64_t pre, bool isShowText,
                            const std::optional<std::string>& text) {
    Max(!isShowText);
    if (isShowText && _percentValueRect)
        _percentValueRect->SetText(text ? *text : StringUtils::LinkText(pre != 0 ? pre : current, "/", max));
    double ratio = MathUtils::SafeDivideDouble(static_cast<double>(current), static_cast<double>(max));
    SetValue(static_cast<float>(ratio));
    if (isShowText && _percentRect)
        _percentRect->SetText(StringUtils::LinkText(static_cast<std::int64_t>(value() * 100), "%"));
    if (engine::RectTransform* preBar = _pre.Get()) {
        auto* own = dynamic_cast<engine::RectTransform*>(GetTransform());
        // Without a RectTransform the width counts as 0, and the previous bar shrinks to nothing.
        float width = own ? own->GetRect().width : 0;
        double share = MathUtils::SafeDivideDouble(static_cast<double>(pre), static_cast<double>(max));
        share = std::min(std::max(share, 0.0), 1.0);
        float target = width * static_cast<float>(share);
        float now = preBar->GetRect().width;
        // Size delta equals width only when the anchors coincide, so the difference is added
        // instead. With own width 200 and share 0.25 the target is 50; a bar now 80 wide with
        // delta -20 gets -50.
        preBar->SetSizeDelta({preBar->SizeDelta().x + (target - now), preBar->SizeDelta().y});
    }
}

// For 250 over sections 100, 200 and 300, the first pass fills the lower image and leaves 150. The
// second fills the upper one to 0.75, shows "150/200" and ends the walk. An empty section list
// changes nothing.
void UIMultiTextSlider::SetValue(std::int64_t current, const std::vector<std::int64_t>& eachSectionMaxValue,
                                 const std::vector<int>* spriteIds) {
    auto spriteAt = [spriteIds](std::size_t i) -> std::optional<int> {
        // A section without a sprite id keeps the image's present sprite.
        if (!spriteIds || i >= spriteIds->size()) return std::nullopt;
        return (*spriteIds)[i];
    };
    for (std::size_t i = 0; i < eachSectionMaxValue.size(); ++i) {
        if (_up) SceneObjectHelper::SetActiveSilent(_up->GetSceneObject(), i > 0);
        engine::Image* fill = _down.Get();
        // From the second section on, the lower image stands for the completed section before it
        // and the upper one takes the fill.
        if (i > 0) {
            if (std::optional<int> id = spriteAt(i - 1); id && _down) RSpriteLoader::SetSprite(_down.Get(), *id);
            if (std::optional<int> id = spriteAt(i); id && _up) RSpriteLoader::SetSprite(_up.Get(), *id);
            if (_down) _down->SetFillAmount(1);
            fill = _up.Get();
        }
        std::int64_t section = eachSectionMaxValue[i];
        double share = MathUtils::SafeDivideDouble(static_cast<double>(current), static_cast<double>(section));
        if (fill) fill->SetFillAmount(static_cast<float>(std::min(1.0, share)));
        if (_percentValueRect) _percentValueRect->SetText(StringUtils::LinkText(current, "/", section));
        if (_percentRect)
            _percentRect->SetText(StringUtils::LinkText(
                MathUtils::SafeDivideFloat(static_cast<float>(current * 100), static_cast<float>(section)), "%"));
        current -= section;
        // An amount that exactly fills a section stops there, showing it full rather than the next
        // one empty.
        if (current <= 0) break;
    }
}
