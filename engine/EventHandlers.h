#pragma once
// The handlers of UI events: interfaces that components implement. The event system sends an
// event to an object's enabled components that implement its interface; "up the hierarchy"
// sends it to the first object, from the hit towards the root, that has such a component.
// A handler that throws is logged and the next handler goes on.
#include <functional>

#include "engine/EventData.h"
#include "engine/SceneObject.h"

namespace engine {

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

struct ExecuteEvents {
    // Logs what a handler threw; the caller goes on.
    static void Guard(const std::function<void()>& call);

    // Whether the object has an enabled component implementing H.
    template <class H>
    static bool CanHandle(const SceneObject* object) {
        if (!IsLive(object) || !object->ActiveInHierarchy()) return false;
        for (const auto& c : object->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
        return false;
    }

    // Calls the handler on every enabled H of the object; true when there was one.
    template <class H, class F>
    static bool Execute(SceneObject* object, F&& call) {
        if (!IsLive(object) || !object->ActiveInHierarchy()) return false;
        std::vector<Ref<Component>> targets;
        for (const auto& c : object->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
        for (const Ref<Component>& target : targets) {
            // An earlier handler may have destroyed or disabled a later one.
            Component* c = target.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            H* handler = dynamic_cast<H*>(c);
            Guard([&] { call(*handler); });
        }
        return !targets.empty();
    }

    // The first object from `object` towards the root that handles H; null when none does.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* object) {
        for (Transform* t = IsLive(object) ? object->GetTransform() : nullptr; t; t = t->Parent())
            if (CanHandle<H>(t->GetSceneObject())) return t->GetSceneObject();
        return nullptr;
    }

    // Sends the event to the first object up the hierarchy that handles it; that object.
    template <class H, class F>
    static SceneObject* ExecuteHierarchy(SceneObject* object, F&& call) {
        SceneObject* handler = GetEventHandler<H>(object);
        if (handler) Execute<H>(handler, std::forward<F>(call));
        return handler;
    }
};

}  // namespace engine
