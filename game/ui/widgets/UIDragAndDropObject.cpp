/*
 * Lets a UI object be dragged and dropped on another, on top of the listener's own event handling.
 * OnBeginDrag records this object in the static _draggingObject and puts a copy of the dragged
 * scene object on the panel, OnDrag moves the copy, OnDrop reports source and target index, and
 * OnEndDrag destroys the copy and clears the record. The record is shared, so it holds one drag at
 * a time and lets the target find the source. Init supplies the callbacks and objects these steps
 * use.
 */
#include "game/ui/widgets/UIDragAndDropObject.h"

#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/TypeUtils.h"
#include "game/frame/device/InputDevice.h"

namespace {
[[maybe_unused]] const bool registered = (engine::ComponentTypes::Register<UIDragAndDropObject>(), true);

constexpr int UILayer = 5;

bool Pressing() {
    InputDevice* device = InputDevice::Instance();
    return device && device->IsPress();
}
}  // namespace

engine::Ref<UIDragAndDropObject> UIDragAndDropObject::_draggingObject;

void UIDragAndDropObject::Init(int index, engine::RectTransform* draggingPanelRectTransform, engine::Image* background,
                               SpriteId enterSpriteId, SpriteId exitSpriteId, engine::SceneObject* dragGO,
                               DropAction dragAndDropAction, CanDragFunc isDragAndDropFunc,
                               PointerAction beginDragAction, PointerAction dragAction, PointerAction endDragAction,
                               bool isShowDrag) {
    Index = index;
    _panelRectTransform = draggingPanelRectTransform;
    _background = background;
    _enterSpriteId = enterSpriteId;
    _exitSpriteId = exitSpriteId;
    _dragGO = dragGO;
    // Callbacks may be empty, as each is tested before its call.
    _dragAndDropAction = std::move(dragAndDropAction);
    _isDragAndDropFunc = std::move(isDragAndDropFunc);
    _beginDragAction = std::move(beginDragAction);
    _dragAction = std::move(dragAction);
    _endDragAction = std::move(endDragAction);
    isShowDragGo = isShowDrag;
}

UIDragAndDropObject* UIDragAndDropObject::DraggingObject() { return _draggingObject.Get(); }
engine::SceneObject* UIDragAndDropObject::DraggingGO() const { return _draggingGO.Get(); }
void UIDragAndDropObject::ResetForTests() { _draggingObject = nullptr; }

// Without a predicate nothing is refused. OnDrag asks again at each event, so a drag can be halted
// midway.
bool UIDragAndDropObject::Refused() const { return _isDragAndDropFunc && !_isDragAndDropFunc(Index); }

void UIDragAndDropObject::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!Pressing()) return;
    StartPosition = eventData.position;
    EventTriggerListener::OnBeginDrag(eventData);
    _draggingObject = this;
    if (Refused()) return;
    if (_beginDragAction) _beginDragAction(Index, eventData);
    if (engine::SceneObject* dragGO = _dragGO.Get()) {
        engine::RectTransform* panel = _panelRectTransform.Get();
        engine::SceneObject* copy = SceneObjectHelper::Instantiate(dragGO, panel, "");
        if (copy) {
            copy->GetTransform()->SetLocalScale(engine::Vector3::one());
            SceneObjectHelper::SetLayer(copy, UILayer, true);
            _draggingGO = copy;
        }
        // The original is hidden or left visible during the drag; OnEndDrag switches it on again.
        SceneObjectHelper::SetActiveSilent(dragGO, isShowDragGo);
    }
}

void UIDragAndDropObject::OnDrag(engine::PointerEventData& eventData) {
    if (!Pressing()) return;
    // From a start at (100, 200), a pointer at (130, 180) gives (30, -20). It is updated even when
    // the drag is refused.
    DragOffset = eventData.position - StartPosition;
    if (!DraggingObject() || Refused()) return;
    if (_dragAction) _dragAction(Index, eventData);
    EventTriggerListener::OnDrag(eventData);
    engine::SceneObject* copy = _draggingGO.Get();
    engine::RectTransform* panel = _panelRectTransform.Get();
    if (!_dragGO || !copy || !panel) return;
    engine::Vector3 world;
    // The pointer is projected onto the panel's plane, so the copy follows it there with the
    // panel's rotation; if that fails, the copy keeps its place.
    if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(panel, eventData.position,
                                                                         eventData.PressEventCamera(), world)) {
        copy->GetTransform()->SetPosition(world);
        copy->GetTransform()->SetRotation(panel->Rotation());
    }
}

void UIDragAndDropObject::OnEndDrag(engine::PointerEventData& eventData) {
    // No press test here, since the finger may already be up and the copy must still be removed.
    EventTriggerListener::OnEndDrag(eventData);
    UIDragAndDropObject* dragged = DraggingObject();
    if (!dragged) return;
    if (_endDragAction) _endDragAction(dragged->Index, eventData);
    if (engine::SceneObject* copy = dragged->_draggingGO.Get()) {
        // Detaching first takes the copy out of the panel at once, whenever the destruction itself
        // takes effect.
        copy->GetTransform()->SetParent(nullptr);
        SceneObjectHelper::Destroy(copy);
        dragged->_draggingGO = nullptr;
    }
    if (_dragGO) {
        if (engine::SceneObject* shown = dragged->_dragGO.Get()) SceneObjectHelper::SetActiveSilent(shown, true);
    }
    _draggingObject = nullptr;
    ShowSprite(_exitSpriteId);
}

// Runs on the target: dropping the object with index 2 on the one with index 5 calls the action
// with (2, 5). It has to come before OnEndDrag, which clears the source.
void UIDragAndDropObject::OnDrop(engine::PointerEventData&) {
    UIDragAndDropObject* dragged = DraggingObject();
    if (dragged && _dragAndDropAction) _dragAndDropAction(dragged->Index, Index);
}

void UIDragAndDropObject::OnPointerEnter(engine::PointerEventData& eventData) {
    EventTriggerListener::OnPointerEnter(eventData);
    ShowSprite(_enterSpriteId);
}

void UIDragAndDropObject::OnPointerExit(engine::PointerEventData& eventData) {
    EventTriggerListener::OnPointerExit(eventData);
    ShowSprite(_exitSpriteId);
}

// An undefined id leaves the picture alone, so passing one to Init switches that hover change off.
void UIDragAndDropObject::ShowSprite(SpriteId id) {
    engine::Image* background = _background.Get();
    if (background && TypeUtils::IsEnumDefined(id)) RSpriteLoader::SetSprite(background, id, false);
}
