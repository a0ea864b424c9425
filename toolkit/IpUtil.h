#pragma once
// The device's own IP address from the system's network interfaces.
#include <optional>
#include <string>

namespace Halvex {

class IpUtil {
public:
    enum class ADDRESSFAM { IPv4 = 0, IPv6 = 1 };
    // The last address of the family over all interfaces, in the system's order; the empty
    // text when there is none; nothing when IPv6 is asked for and the system has no IPv6.
    static std::optional<std::string> GetIP(ADDRESSFAM family);
};

}  // namespace Halvex
