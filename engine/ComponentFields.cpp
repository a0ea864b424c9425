/*
 * Turns JSON number arrays into floats for the field codecs; after a failure, out may be partly
 * written.
 */
#include "engine/ComponentFields.h"

namespace engine::detail {

bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace engine::detail
