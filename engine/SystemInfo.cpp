/*
 * Collects facts about the host and serves them from the current world's device state. FromHost
 * fills a record once, and later reads and setters work on that stored copy. Network interfaces
 * and IPv6 support are instead asked of the system on each call, unless the world holds a
 * replacement for them.
 */
#include "engine/SystemInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

#include "engine/World.h"

namespace engine {
namespace {

// Fetched anew on each call, so the accessors follow whichever world is current.
World::DeviceState& D() { return World::Get().device; }

std::vector<NetworkInterface> SystemInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    std::vector<NetworkInterface> out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        std::string name = a->ifa_name ? a->ifa_name : "";
        // getifaddrs gives one entry per address, so a name can come up several times. Entries are
        // merged by name, in order of first appearance.
        auto it = std::find_if(out.begin(), out.end(), [&](const NetworkInterface& i) { return i.name == name; });
        if (it == out.end()) it = out.insert(out.end(), NetworkInterface{name, {}});
        // The interface is already listed by now, so one without an address stays with an empty
        // list.
        if (!a->ifa_addr) continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ifa_addr->sa_family == AF_INET) {
            auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
                it->addresses.push_back({AddressFamily::InterNetwork, text});
        } else if (a->ifa_addr->sa_family == AF_INET6) {
            auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            if (inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text)) {
                std::string s = text;
                // inet_ntop leaves out the scope, which a link-local address needs to be usable:
                // scope 2 gives "fe80::1%2".
                if (in6->sin6_scope_id != 0) s += "%" + std::to_string(in6->sin6_scope_id);
                it->addresses.push_back({AddressFamily::InterNetworkV6, s});
            }
        }
    }
    freeifaddrs(list);
    return out;
}

// The first locale setting that names a region, in the order the C library reads them for
// messages: "language_REGION.codeset@modifier".
std::string RegionOfLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        const std::string text = value;
        const std::size_t sep = text.find('_');
        // Needs two characters after the underscore. "C" has no underscore, so the search moves on
        // to the next variable.
        if (sep == std::string::npos || text.size() < sep + 3) continue;
        std::string region = text.substr(sep + 1, 2);
        // The casts matter: isalpha and toupper are undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(region[0])) || !std::isalpha(static_cast<unsigned char>(region[1])))
            continue;
        for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return region;
    }
    return "ZZ";
}

}  // namespace

DeviceFacts DeviceFacts::FromHost() {
    DeviceFacts f;
    char host[256] = {};
    // One byte is held back so that a truncated name still ends in a zero.
    if (gethostname(host, sizeof(host) - 1) == 0) f.deviceName = host;
    // A stable id of this machine, as phones have one; a container without one falls back to
    // its host name, so the id is never empty.
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream id(file);
        if (std::getline(id, f.deviceUniqueIdentifier) && !f.deviceUniqueIdentifier.empty()) break;
        f.deviceUniqueIdentifier.clear();
    }
    if (f.deviceUniqueIdentifier.empty()) f.deviceUniqueIdentifier = "host-" + f.deviceName;
    utsname u{};
    if (uname(&u) == 0) {
        f.operatingSystem = std::string(u.sysname) + " " + u.release;
        f.deviceModel = u.machine;
        f.processorType = u.machine;
    }
    // hardware_concurrency may return 0 when the count is unknown.
    f.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    f.systemRegion = RegionOfLocale();
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // Dividing the pages first keeps the product small: 4194304 pages of 4096 bytes become 4096 *
    // 4096 / 1024 = 16384 MB. If sysconf fails it returns -1, and the size stays 0.
    if (pages > 0 && pageSize > 0) f.systemMemorySize = static_cast<int>(pages / 1024 * pageSize / 1024);
    return f;
}

// The replacements start out empty, so both queries go to the system.
World::DeviceState World::DeviceState::FromSystem() { return DeviceState{DeviceFacts::FromHost(), {}, {}}; }

const DeviceFacts& SystemInfo::Facts() { return D().facts; }
void SystemInfo::SetFacts(DeviceFacts facts) { D().facts = std::move(facts); }
// Rereads the facts only; an interface source or IPv6 override stays in place.
void SystemInfo::Reset() { D().facts = DeviceFacts::FromHost(); }
void SystemInfo::SetDeviceModel(std::string model) { D().facts.deviceModel = std::move(model); }
void SystemInfo::SetDeviceName(std::string name) { D().facts.deviceName = std::move(name); }
void SystemInfo::SetOperatingSystem(std::string os) { D().facts.operatingSystem = std::move(os); }

std::vector<NetworkInterface> SystemInfo::NetworkInterfaces() {
    auto& source = D().interfaces;
    return source ? source() : SystemInterfaces();
}

bool SystemInfo::SupportsIPv6() {
    // Tests whether an override is present, not its value, so an override of false is honoured.
    if (D().ipv6) return *D().ipv6;
    // Opening a socket sends nothing. It shows that the system supports the address family, not
    // that an IPv6 network can be reached.
    int fd = socket(AF_INET6, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void SystemInfo::SetNetworkInterfaceSource(InterfaceSource source) { D().interfaces = std::move(source); }
void SystemInfo::SetSupportsIPv6(std::optional<bool> supported) { D().ipv6 = supported; }

}  // namespace engine
