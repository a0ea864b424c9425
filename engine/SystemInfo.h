#pragma once
// Facts about the device, its screen mode and its graphics, as the platform reports them.
// On the desktop they are read from the host where it can tell (name, processors, memory,
// system) and stand in with fixed values where it cannot; hosts and tests may replace them.
#include <string>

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
};

class SystemInfo {
public:
    static DeviceFacts Facts();
    static void SetFacts(DeviceFacts facts);
    // Back to what the host reports.
    static void Reset();
};

}  // namespace engine
