#pragma once
// An indexed UI item the player can drag onto another one. It keeps the pointer listener's
// own drag behaviour (its delegates, or the scroll view under the pointer) and adds a copy of a
// drag template that follows the pointer on a panel, enter and exit sprites on a background,
// and callbacks with item indices. One drag runs at a time for the whole app; the dragged item
// is held weakly, so a destroyed one counts as no drag.
#include <functional>

#include "engine/Object.h"
#include "engine/Vector.h"
#include "game/data/tables/TableEnums.h"
#include "game/ui/widgets/EventTriggerListener.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class UIDragAndDropObject : public EventTriggerListener, public engine::IDropHandler {
public:
    using PointerAction = std::function<void(int, engine::PointerEventData&)>;
    using DropAction = std::function<void(int, int)>;
    using CanDragFunc = std::function<bool(int)>;

    int Index = 0;
    engine::Vector2 StartPosition;
    engine::Vector2 DragOffset;
    bool isShowDragGo = false;

    void Init(int index, engine::RectTransform* draggingPanelRectTransform, engine::Image* background,
              SpriteId enterSpriteId, SpriteId exitSpriteId, engine::SceneObject* dragGO, DropAction dragAndDropAction,
              CanDragFunc isDragAndDropFunc, PointerAction beginDragAction, PointerAction dragAction,
              PointerAction endDragAction, bool isShowDrag);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    // The item whose drag is under way; null when none is, or when it was destroyed.
    static UIDragAndDropObject* DraggingObject();
    // The copy that follows the pointer; null outside an allowed drag with a template.
    engine::SceneObject* DraggingGO() const;
    static void ResetForTests();

private:
    bool Refused() const;
    void ShowSprite(SpriteId id);

    engine::Ref<engine::RectTransform> _panelRectTransform;
    engine::Ref<engine::Image> _background;
    SpriteId _enterSpriteId = static_cast<SpriteId>(-1);
    SpriteId _exitSpriteId = static_cast<SpriteId>(-1);
    engine::Ref<engine::SceneObject> _dragGO;
    engine::Ref<engine::SceneObject> _draggingGO;
    PointerAction _beginDragAction;
    PointerAction _dragAction;
    PointerAction _endDragAction;
    DropAction _dragAndDropAction;
    CanDragFunc _isDragAndDropFunc;

    static engine::Ref<UIDragAndDropObject> _draggingObject;
};
