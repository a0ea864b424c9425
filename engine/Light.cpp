/*
 * Registers Light as a component during static initialisation and binds its public settings to the
 * names the field table uses for them.
 */
#include "engine/Light.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<Light>(), true);
}

void Light::Fields(FieldTable<Light>& t) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("cullingMask", &Light::cullingMask);
}

}  // namespace engine
