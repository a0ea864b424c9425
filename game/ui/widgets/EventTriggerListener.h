#pragma once
// The pointer component of every button and touch area: it turns the UI event system's pointer
// and selection events on its object into calls of delegates that screens and widgets set.
// A click passes only when the input device confirms a real tap (short, still, single touch);
// the plain one needs at most one touch on the screen. Drag events that nobody on the object
// handles go to the scroll view under the pointer, so buttons inside a list do not block its
// scrolling; the end of a drag reaches the last scroll view that got one even when the pointer
// has left every list, so the list can settle.
//
// The UI dispatch runs in the input phase, before the input device's own step registers the
// tap, so IsClicked still answers true in the frame the tap ended.
#include <vector>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/EventHandlers.h"

namespace engine {
class ScrollRect;
}
class UIScrollViewContent;

class EventTriggerListener : public engine::Behaviour,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::IDragHandler,
                             public engine::IBeginDragHandler,
                             public engine::IInitializePotentialDragHandler,
                             public engine::IEndDragHandler,
                             public engine::ISelectHandler,
                             public engine::IUpdateSelectedHandler {
public:
    // Chained handlers: Add adds one, Clear then Add replaces them.
    using PointerDelegate = engine::Event<engine::SceneObject*, engine::PointerEventData&>;
    using BaseDelegate = engine::Event<engine::SceneObject*, engine::BaseEventData&>;

    PointerDelegate OnClickDelegate;
    PointerDelegate OnMorePointClickDelegate;
    PointerDelegate OnEnterDelegate;
    PointerDelegate OnExitDelegate;
    PointerDelegate OnDownDelegate;
    PointerDelegate OnUpDelegate;
    PointerDelegate OnDragDelegate;
    PointerDelegate OnBeginDragDelegate;
    PointerDelegate OnInitializePotentialDragDelegate;
    PointerDelegate OnEndDragDelegate;
    BaseDelegate OnSelectDelegate;
    BaseDelegate OnUpdateSelectDelegate;

    // The object's listener, added when missing; null (after the helper's error line) for a
    // missing object.
    static EventTriggerListener* Get(engine::SceneObject* go);
    static EventTriggerListener* Get(engine::Transform* tr);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnUpdateSelected(engine::BaseEventData& eventData) override;

    // Finds the list for a drag event: the one on this object, else the front-most one under
    // the pointer, else (when forced) the last one used; calls onRaycast with its scroll rect.
    void RaycastToUIScrollViewContent(engine::PointerEventData& eventData,
                                      const std::function<void(engine::ScrollRect*, engine::PointerEventData&)>& onRaycast,
                                      bool isFocrceProcess);

    // The list that last got a forwarded drag event; null once it is destroyed.
    static UIScrollViewContent* LastUIScrollViewContent();
    static void ResetForTests();

private:
    static std::vector<engine::RaycastResult> s_RaycastResults;
    static engine::Ref<UIScrollViewContent> s_LastUIScrollViewContent;
};
