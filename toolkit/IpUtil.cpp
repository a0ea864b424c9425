/*
 * Walks the system's interface list and formats the addresses of the wanted family as text, each
 * match overwriting the one before.
 */
#include "toolkit/IpUtil.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Halvex {
namespace {

// Opening a datagram socket sends nothing; it only shows whether the system offers the family.
bool SupportsIPv6() {
    int fd = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

std::optional<std::string> IpUtil::GetIP(ADDRESSFAM family) {
    if (family == ADDRESSFAM::IPv6 && !SupportsIPv6()) return std::nullopt;
    int wanted = family == ADDRESSFAM::IPv4 ? AF_INET : AF_INET6;
    std::string result;
    ifaddrs* list = nullptr;
    // A failed query gives the empty text, the same as finding no address.
    if (::getifaddrs(&list) != 0) return result;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (!it->ifa_addr || it->ifa_addr->sa_family != wanted) continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (wanted == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(it->ifa_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text))) result = text;
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(it->ifa_addr);
            if (::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof(text))) {
                result = text;
                // A scoped address is ambiguous without its interface, so scope 3 appends %3.
                if (in6->sin6_scope_id != 0) {
                    result.push_back('%');
                    result += std::to_string(in6->sin6_scope_id);
                }
            }
        }
    }
    ::freeifaddrs(list);
    return result;
}

}  // namespace Halvex
