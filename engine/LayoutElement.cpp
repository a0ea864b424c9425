#include "engine/LayoutElement.h"

#include "engine/ComponentTypes.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<LayoutElement>(), true);
}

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

}  // namespace engine
