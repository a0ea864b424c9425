#pragma once
// Facts about the device: model, name, operating system, processors, memory, graphics and the
// network interfaces. On the desktop they are read from the host where it can tell and stand
// in with fixed values where it cannot; hosts and tests may replace them. They live in the
// world, so a world reset puts the host's back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DeviceFacts {
    std::string deviceUniqueIdentifier;
    std::string deviceName;
    std::string deviceModel;
    std::string processorType;
    int processorCount = 1;
    int systemMemorySize = 0;  // MB
    std::string operatingSystem;
    std::string systemLanguage = "English";
    // The two-letter region of the device's locale ("de_DE.UTF-8" gives "DE"); "ZZ" when the
    // locale names none.
    std::string systemRegion = "ZZ";
    std::string engineVersion = "1.0.0";
    std::string installMode = "DeveloperBuild";
    std::string sandboxType = "NotSandboxed";
    std::string screenOrientation = "Portrait";
    int refreshRate = 60;  // Hz of the current resolution
    int graphicsDeviceID = 0;
    std::string graphicsDeviceName = "Null Device";
    std::string graphicsDeviceType = "Null";
    std::string graphicsDeviceVendor = "Halvex";
    int graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVersion = "NULL 1.0 [1.0]";
    int graphicsMemorySize = 0;  // MB

    static DeviceFacts FromHost();
};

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
    static const DeviceFacts& Facts();
    static void SetFacts(DeviceFacts facts);
    // Back to what the host reports.
    static void Reset();

    static const std::string& DeviceModel() { return Facts().deviceModel; }
    static void SetDeviceModel(std::string model);
    static const std::string& DeviceName() { return Facts().deviceName; }
    static void SetDeviceName(std::string name);
    static const std::string& OperatingSystem() { return Facts().operatingSystem; }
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
