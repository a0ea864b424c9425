/*
 * Restarts the curve clock at each StartPlay and drives the element's height from it in the late
 * step.
 */
#include "game/presentation/ZhuiJiDropHelper.h"

#include "engine/Time.h"

void ZhuiJiDropHelper::StartPlay(engine::Vector2 startPosition) {
    IsPlay = true;
    _processTime = 0;
    // An object without a RectTransform leaves this empty, and LateUpdate then does nothing.
    _rectTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (engine::RectTransform* rect = _rectTransform.Get()) rect->SetAnchoredPosition(startPosition);
}

void ZhuiJiDropHelper::LateUpdate() {
    engine::RectTransform* rect = _rectTransform.Get();
    if (!IsPlay || !Curve || !rect) return;
    _processTime += engine::Time::DeltaTime();
    engine::Vector2 p = rect->AnchoredPosition();
    // The curve gives the height itself, not an offset, so the start position's y lasts only until
    // the first late step.
    p.y = Curve->Evaluate(_processTime);
    rect->SetAnchoredPosition(p);
}
