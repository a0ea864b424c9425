#pragma once
// The base of the UI controls that take presses: interactable (and inside no canvas group that
// forbids it), tinted by state through their target graphic, selected when pressed.
#include "engine/Color.h"
#include "engine/ComponentFields.h"
#include "engine/Component.h"
#include "engine/EventHandlers.h"
#include "engine/Graphic.h"

namespace engine {


struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
};

class Selectable : public Script,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    void SetInteractable(bool interactable);
    SelectionState CurrentSelectionState() const;
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void CopyFrom(const Selectable& original, const class CloneMap& map);

    // The template fields every control has.
    template <class T>
    static void SelectableFields(FieldTable<T>& t) {
        t.template Field<bool>("interactable", &Selectable::_interactable)
            .template Field<Ref<Graphic>>("targetGraphic", &Selectable::targetGraphic)
            .template Field<Transition>("transition", &Selectable::transition);
    }

protected:
    void Awake() override;
    void OnEnable() override { UpdateVisuals(); }
    void OnDisable() override;
    // Canvas groups may change at any time; the tint follows every frame.
    void Update() override { UpdateVisuals(); }
    void UpdateVisuals();

private:
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
};

}  // namespace engine
