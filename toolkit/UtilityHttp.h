#pragma once
// A JSON description of the device for web services.
#include <string>

namespace Halvex {

class UtilityHttp {
public:
    // 28 values as texts in a fixed order (DeviceId, DeviceName, ... GraphicsMemorySize). The
    // engine log gets the same JSON with the device's id and name hidden.
    static std::string GetDeviceInfo();
};

}  // namespace Halvex
