#include "game/frame/device/PlatformDevice.h"

#include <openssl/evp.h>

#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "game/frame/log/LogManager.h"

namespace {

// 32 lower-case hex digits of the MD5 of the text's bytes.
std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

}  // namespace

void PlatformDevice::Init() {
    DeviceModel = engine::SystemInfo::DeviceModel();
    DeviceName = engine::SystemInfo::DeviceName();
    OperatingSystem = engine::SystemInfo::OperatingSystem();
    Platform = GetPlatformName();
    Udid = Md5Hex(MacAddress);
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
    if (Addfam == ADDRESSFAM::IPv6 && !engine::SystemInfo::SupportsIPv6()) return std::nullopt;
    auto family = Addfam == ADDRESSFAM::IPv4 ? engine::AddressFamily::InterNetwork : engine::AddressFamily::InterNetworkV6;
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
