#pragma once
// Marks its scene object (the whole root) to survive scene loads when the engine creates it.
#include "engine/Component.h"

namespace Halvex {

class PersistAcrossScenes : public engine::Script {
protected:
    void Awake() override;
};

}  // namespace Halvex
