#include "engine/GraphicRaycaster.h"

#include "engine/ComponentTypes.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<GraphicRaycaster>(), true);
}

void GraphicRaycaster::CopyFrom(const GraphicRaycaster& o, const CloneMap&) {
    ignoreReversedGraphics = o.ignoreReversedGraphics;
}

}  // namespace engine
