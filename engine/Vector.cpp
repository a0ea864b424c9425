#include "engine/Vector.h"

#include <cstdio>

namespace engine {

std::string Vector2::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

std::string Vector3::ToString() const {
    char buf[192];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z));
    return buf;
}

}  // namespace engine
