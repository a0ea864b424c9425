#pragma once
// Facts about the device: model, name, operating system and the network interfaces. Read from
// the system when the world starts; tests set their own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AddressFamily { InterNetwork, InterNetworkV6 };

struct UnicastAddress {
    AddressFamily family;
    std::string text;  // the standard text form ("10.0.0.2", "fe80::1%2")
};

struct NetworkInterface {
    std::string name;
    std::vector<UnicastAddress> addresses;
};

class SystemInfo {
public:
    static const std::string& DeviceModel();
    static void SetDeviceModel(std::string model);
    static const std::string& DeviceName();
    static void SetDeviceName(std::string name);
    static const std::string& OperatingSystem();
    static void SetOperatingSystem(std::string os);

    // The interfaces in the system's order, each with its unicast addresses in order (loopback
    // and inactive ones included). Throws std::system_error when the system cannot list them.
    static std::vector<NetworkInterface> NetworkInterfaces();
    static bool SupportsIPv6();

    using InterfaceSource = std::function<std::vector<NetworkInterface>()>;
    // Replaces the system's list (an empty source puts the system's back).
    static void SetNetworkInterfaceSource(InterfaceSource source);
    // Overrides the IPv6 check (nullopt: ask the system).
    static void SetSupportsIPv6(std::optional<bool> supported);
};

}  // namespace engine
