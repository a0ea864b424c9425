#pragma once
// A scroll list that ignores pinches: with two fingers or more it does not scroll, and when the
// gesture comes back to one finger the drag starts again from where that finger is, so the
// content does not jump.
#include "engine/ComponentFields.h"
#include "engine/ScrollRect.h"

class MyScrollRect : public engine::ScrollRect {
public:
    // The touch count last seen during a multi-touch drag.
    int touchNum = 0;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    void CopyFrom(const MyScrollRect& original, const engine::CloneMap& map) {
        ScrollRect::CopyFrom(original, map);
        touchNum = original.touchNum;
    }
};
ENGINE_COMPONENT(MyScrollRect);
