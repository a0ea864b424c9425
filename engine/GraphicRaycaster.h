#pragma once
// Marks a canvas whose graphics the UI event system ray-casts. A canvas without one (on itself
// or on its root) takes no pointer events.
#include "engine/Component.h"

namespace engine {

class GraphicRaycaster : public Behaviour {
public:
    // Graphics seen from behind take no hits.
    bool ignoreReversedGraphics = true;

    void CopyFrom(const GraphicRaycaster& original, const class CloneMap& map);
};

}  // namespace engine
