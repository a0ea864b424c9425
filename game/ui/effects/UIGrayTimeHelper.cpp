/*
 * Writes the share of colour into the image's material, once or through a tween that calls Set
 * with each new value.
 */
#include "game/ui/effects/UIGrayTimeHelper.h"

#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/SceneObject.h"
#include "game/ui/tween/TweenBase.h"

void UIGrayTimeHelper::Set(float value) {
    auto* image = GetSceneObject()->GetComponent<engine::Image>();
    if (!image) return;
    if (const auto& material = image->GetMaterial()) material->SetFloat(LerpName, value);
}

void UIGrayTimeHelper::Do(float startValue, float endValue, float time) {
    Set(startValue);
    // Do(1, 0, 0) therefore leaves the image at 1, as the end value needs a tween.
    if (time <= 0) return;
    engine::Ref<UIGrayTimeHelper> self(this);
    _tween = TweenBase::DoValueActing(
        [self](float value) {
            if (self) self->Set(value);
        },
        startValue, endValue, time, tween::Ease::Linear, 0, nullptr);
}

// Ends a fade still running when the component goes.
void UIGrayTimeHelper::OnDestroy() { _tween.Kill(); }
