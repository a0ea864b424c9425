/*
 * Calls DescribeComponent during static initialisation, and binds the two flags to their field
 * names.
 */
#include "engine/Rigidbody.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<Rigidbody>(), true);
}

void Rigidbody::Fields(FieldTable<Rigidbody>& t) {
    t.Field("useGravity", &Rigidbody::useGravity).Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
