#pragma once
// A control that calls its listeners when clicked (a press and release on it, no drag between).
#include "engine/Delegate.h"
#include "engine/Selectable.h"

namespace engine {

template <class T>
class FieldTable;

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void CopyFrom(const Button& original, const class CloneMap& map) { Selectable::CopyFrom(original, map); }
    static void Fields(FieldTable<Button>& t);
};

}  // namespace engine
