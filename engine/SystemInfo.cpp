#include "engine/SystemInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/World.h"

namespace engine {
namespace {

World::DeviceState& D() { return World::Get().device; }

std::vector<NetworkInterface> SystemInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    std::vector<NetworkInterface> out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        std::string name = a->ifa_name ? a->ifa_name : "";
        auto it = std::find_if(out.begin(), out.end(), [&](const NetworkInterface& i) { return i.name == name; });
        if (it == out.end()) it = out.insert(out.end(), NetworkInterface{name, {}});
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
                if (in6->sin6_scope_id != 0) s += "%" + std::to_string(in6->sin6_scope_id);
                it->addresses.push_back({AddressFamily::InterNetworkV6, s});
            }
        }
    }
    freeifaddrs(list);
    return out;
}

}  // namespace

World::DeviceState World::DeviceState::FromSystem() {
    DeviceState d;
    utsname u{};
    if (uname(&u) == 0) {
        d.model = u.machine;
        d.name = u.nodename;
        d.operatingSystem = std::string(u.sysname) + " " + u.release;
    }
    return d;
}

const std::string& SystemInfo::DeviceModel() { return D().model; }
void SystemInfo::SetDeviceModel(std::string model) { D().model = std::move(model); }
const std::string& SystemInfo::DeviceName() { return D().name; }
void SystemInfo::SetDeviceName(std::string name) { D().name = std::move(name); }
const std::string& SystemInfo::OperatingSystem() { return D().operatingSystem; }
void SystemInfo::SetOperatingSystem(std::string os) { D().operatingSystem = std::move(os); }

std::vector<NetworkInterface> SystemInfo::NetworkInterfaces() {
    auto& source = D().interfaces;
    return source ? source() : SystemInterfaces();
}

bool SystemInfo::SupportsIPv6() {
    if (D().ipv6) return *D().ipv6;
    int fd = socket(AF_INET6, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void SystemInfo::SetNetworkInterfaceSource(InterfaceSource source) { D().interfaces = std::move(source); }
void SystemInfo::SetSupportsIPv6(std::optional<bool> supported) { D().ipv6 = supported; }

}  // namespace engine
