/*
 * Hands the event system's callbacks to the delegates set on this object, with its scene object as
 * the first argument. Click handlers need a confirmed tap, drag and begin-drag stop when there is
 * one, and the other events pass untested. The four drag events go to their own delegate if it has
 * a handler, otherwise through RaycastToUIScrollViewContent to a list's scroll rect. The hit
 * buffer and the last list used are static, so all listeners share them, and a drag's end can rely
 * on the list that earlier events stored.
 */
#include "game/ui/widgets/EventTriggerListener.h"

#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/ScrollRect.h"
#include "game/ui/scroll/UIScrollViewContent.h"
#include "engine/SceneObject.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/device/InputDevice.h"

namespace {
[[maybe_unused]] const bool registered = (engine::ComponentTypes::Register<EventTriggerListener>(), true);

// Without an input device nothing counts as a tap: clicks are then dropped and drags go through.
bool Confirmed() {
    InputDevice* device = InputDevice::Instance();
    return device && device->IsClicked();
}
}  // namespace

std::vector<engine::RaycastResult> EventTriggerListener::s_RaycastResults;
engine::Ref<UIScrollViewContent> EventTriggerListener::s_LastUIScrollViewContent;

EventTriggerListener* EventTriggerListener::Get(engine::SceneObject* go) {
    return SceneObjectHelper::TouchComponent<EventTriggerListener>(go);
}

EventTriggerListener* EventTriggerListener::Get(engine::Transform* tr) {
    return Get(engine::IsLive(tr) ? tr->GetSceneObject() : nullptr);
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData& eventData) {
    if (!Confirmed()) return;
    // With two touches down, only OnMorePointClickDelegate runs; a count of 0, as with a mouse,
    // still passes this test.
    if (!OnClickDelegate.Empty() && engine::Input::TouchCount() <= 1) OnClickDelegate.Invoke(GetSceneObject(), eventData);
    if (!OnMorePointClickDelegate.Empty()) OnMorePointClickDelegate.Invoke(GetSceneObject(), eventData);
}

void EventTriggerListener::OnPointerDown(engine::PointerEventData& eventData) { OnDownDelegate.Invoke(GetSceneObject(), eventData); }
void EventTriggerListener::OnPointerUp(engine::PointerEventData& eventData) { OnUpDelegate.Invoke(GetSceneObject(), eventData); }
void EventTriggerListener::OnPointerEnter(engine::PointerEventData& eventData) { OnEnterDelegate.Invoke(GetSceneObject(), eventData); }
void EventTriggerListener::OnPointerExit(engine::PointerEventData& eventData) { OnExitDelegate.Invoke(GetSceneObject(), eventData); }
void EventTriggerListener::OnSelect(engine::BaseEventData& eventData) { OnSelectDelegate.Invoke(GetSceneObject(), eventData); }
void EventTriggerListener::OnUpdateSelected(engine::BaseEventData& eventData) {
    OnUpdateSelectDelegate.Invoke(GetSceneObject(), eventData);
}

void EventTriggerListener::OnDrag(engine::PointerEventData& eventData) {
    if (Confirmed()) return;
    // A handler on the object takes the drag for itself: the list then gets nothing.
    if (!OnDragDelegate.Empty()) {
        OnDragDelegate.Invoke(GetSceneObject(), eventData);
        return;
    }
    RaycastToUIScrollViewContent(eventData, [](engine::ScrollRect* s, engine::PointerEventData& e) { s->OnDrag(e); }, false);
}

void EventTriggerListener::OnBeginDrag(engine::PointerEventData& eventData) {
    if (Confirmed()) return;
    if (!OnBeginDragDelegate.Empty()) {
        OnBeginDragDelegate.Invoke(GetSceneObject(), eventData);
        return;
    }
    RaycastToUIScrollViewContent(eventData, [](engine::ScrollRect* s, engine::PointerEventData& e) { s->OnBeginDrag(e); }, false);
}

void EventTriggerListener::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    if (!OnInitializePotentialDragDelegate.Empty()) {
        OnInitializePotentialDragDelegate.Invoke(GetSceneObject(), eventData);
        return;
    }
    RaycastToUIScrollViewContent(
        eventData, [](engine::ScrollRect* s, engine::PointerEventData& e) { s->OnInitializePotentialDrag(e); }, false);
}

// No tap test here, unlike OnDrag: a list that has begun a drag must hear its end even in a frame
// where a tap is confirmed.
void EventTriggerListener::OnEndDrag(engine::PointerEventData& eventData) {
    if (!OnEndDragDelegate.Empty()) {
        OnEndDragDelegate.Invoke(GetSceneObject(), eventData);
        return;
    }
    RaycastToUIScrollViewContent(eventData, [](engine::ScrollRect* s, engine::PointerEventData& e) { s->OnEndDrag(e); }, true);
}

void EventTriggerListener::RaycastToUIScrollViewContent(
    engine::PointerEventData& eventData, const std::function<void(engine::ScrollRect*, engine::PointerEventData&)>& onRaycast,
    bool isFocrceProcess) {
    UIScrollViewContent* target = GetComponent<UIScrollViewContent>();
    if (!target) {
        s_RaycastResults.clear();
        if (engine::EventSystem* system = engine::EventSystem::Current()) system->RaycastAll(eventData, s_RaycastResults);
        // The first hit that carries a list itself wins; hits whose object is gone are skipped.
        for (const engine::RaycastResult& hit : s_RaycastResults) {
            engine::SceneObject* o = hit.gameObject.Get();
            if (!o) continue;
            if (auto* list = o->GetComponent<UIScrollViewContent>()) {
                target = list;
                break;
            }
        }
        s_RaycastResults.clear();
    }
    // Example: a drag leaves list A and ends over empty space. OnEndDrag forces, so A gets the
    // end, while a plain OnDrag there is dropped.
    if (!target) {
        // A destroyed list counts as none.
        if (!isFocrceProcess || !s_LastUIScrollViewContent) return;
        target = s_LastUIScrollViewContent.Get();
    }
    // Stored before the scroll rect is checked, so a list without one is still remembered.
    s_LastUIScrollViewContent = target;
    if (engine::ScrollRect* scroll = target->ScrollRect.Get()) onRaycast(scroll, eventData);
}

UIScrollViewContent* EventTriggerListener::LastUIScrollViewContent() { return s_LastUIScrollViewContent.Get(); }

void EventTriggerListener::ResetForTests() {
    s_RaycastResults.clear();
    s_LastUIScrollViewContent = nullptr;
}
