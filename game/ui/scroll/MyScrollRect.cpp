/*
 * Each drag event first checks the touch count; touchNum remembers a pinch, so the next one-finger
 * event restarts the base drag instead of continuing it.
 */
#include "game/ui/scroll/MyScrollRect.h"

#include "engine/Input.h"

void MyScrollRect::OnBeginDrag(engine::PointerEventData& eventData) {
    if (engine::Input::TouchCount() < 2) ScrollRect::OnBeginDrag(eventData);
}

void MyScrollRect::OnDrag(engine::PointerEventData& eventData) {
    const int touches = engine::Input::TouchCount();
    if (touches >= 2) {
        touchNum = touches;
        return;
    }
    if (touches == 1 && touchNum >= 2) {
        touchNum = 1;
        ScrollRect::OnBeginDrag(eventData);
        return;
    }
    ScrollRect::OnDrag(eventData);
}
