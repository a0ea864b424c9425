/*
 * Copies the engine's facts about the device into plain fields when the component awakes, and
 * looks up the platform name and IP address on demand. The platform name is absent, not empty, for
 * a platform outside the switch.
 */
#include "game/frame/device/PlatformDevice.h"

#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "game/core/StringUtils.h"
#include "game/frame/log/LogManager.h"

void PlatformDevice::Init() {
    DeviceModel = engine::SystemInfo::DeviceModel();
    DeviceName = engine::SystemInfo::DeviceName();
    OperatingSystem = engine::SystemInfo::OperatingSystem();
    Platform = GetPlatformName();
    Udid = StringUtils::GetMD5(MacAddress);
}

std::optional<std::string> PlatformDevice::GetPlatformName() {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::OSXPlayer: return "OSX";
        case engine::RuntimePlatform::WindowsPlayer: return "Windows";
        case engine::RuntimePlatform::IPhonePlayer: return "iOS";
        case engine::RuntimePlatform::Android: return "Android";
        case engine::RuntimePlatform::WebGLPlayer: return "WebGL";
        default: return std::nullopt;
    }
}

std::optional<std::string> PlatformDevice::GetIp(ADDRESSFAM Addfam) const {
    // Null here means the system cannot do IPv6 at all; a supported family without an address
    // gives empty text instead.
    if (Addfam == ADDRESSFAM::IPv6 && !engine::SystemInfo::SupportsIPv6()) return std::nullopt;
    auto family = Addfam == ADDRESSFAM::IPv4 ? engine::AddressFamily::InterNetwork : engine::AddressFamily::InterNetworkV6;
    // Each match overwrites the one before, so with matches A, B and C the result is C: the
    // engine's interface order decides.
    std::string ret;
    for (const auto& item : engine::SystemInfo::NetworkInterfaces())
        for (const auto& address : item.addresses)
            if (address.family == family) ret = address.text;
    return ret;
}

void PlatformDevice::QuitApp() {
    LogManager::Log("QuitApp");
    engine::Application::Quit();
}
