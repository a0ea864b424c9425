#pragma once
// A light of the scene: kind, colour, intensity, range and spot angle, and the layers it lights.
// Headless it is state only; the window renderer reads what it can use.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    int cullingMask = -1;

    static void Fields(FieldTable<Light>& t);
};
// Also registered by whoever includes this, as light templates name the type.
ENGINE_COMPONENT(Light);

}  // namespace engine
