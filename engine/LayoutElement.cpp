/*
 * Copies a layout element's settings from one element to another and registers the same eight
 * settings by name in the field table, so a setting added to the class belongs in both lists.
 */
#include "engine/LayoutElement.h"

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"

namespace engine {

// The clone map goes unused because all the settings are plain values with no reference to remap.
void LayoutElement::CopyFrom(const LayoutElement& o, const CloneMap&) {
    ignoreLayout = o.ignoreLayout;
    minWidth = o.minWidth;
    minHeight = o.minHeight;
    preferredWidth = o.preferredWidth;
    preferredHeight = o.preferredHeight;
    flexibleWidth = o.flexibleWidth;
    flexibleHeight = o.flexibleHeight;
    layoutPriority = o.layoutPriority;
}

void LayoutElement::Fields(FieldTable<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

}  // namespace engine
