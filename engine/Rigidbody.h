#pragma once
// A physics body's state: whether gravity acts on it and whether it is moved by code only.
// There is no simulation: nothing falls or collides; code and templates read and set the flags.
#include "engine/Component.h"
#include "engine/ComponentFields.h"

namespace engine {

class Rigidbody : public Component {
public:
    bool useGravity = true;
    bool isKinematic = false;

    static void Fields(FieldTable<Rigidbody>& t);
};
ENGINE_COMPONENT(Rigidbody);

}  // namespace engine
