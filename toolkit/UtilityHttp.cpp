/*
 * Collects facts about the device, screen, graphics and network into one JSON object for the
 * caller to send. Values are written as texts, numbers included, so a reader meets a single value
 * type. The engine log gets a masked copy, while the returned text holds the real values.
 */
#include "toolkit/UtilityHttp.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"

namespace Halvex {
namespace {

const char* PlatformName(engine::RuntimePlatform p) {
    switch (p) {
        case engine::RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case engine::RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case engine::RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case engine::RuntimePlatform::Android: return "Android";
        case engine::RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case engine::RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case engine::RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case engine::RuntimePlatform::OSXEditor: return "OSXEditor";
        case engine::RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
    }
    // Reached only by a value outside the listed platforms; with no default case, compilers can
    // warn when a new enumerator is not handled.
    return "Unknown";
}

// The shortest text that reads back as the same float ("320", "401.5").
std::string FloatText(float v) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
    // terminating zero, hence the string is built from the range up to end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::string UtilityHttp::GetDeviceInfo() {
    engine::DeviceFacts f = engine::SystemInfo::Facts();
    int width = engine::Screen::Width(), height = engine::Screen::Height();
    // The ordered variant keeps the order of insertion; plain nlohmann::json would sort the keys.
    // The order of the assignments below is therefore the order of the output.
    nlohmann::ordered_json info;
    info["DeviceId"] = f.deviceUniqueIdentifier;
    info["DeviceName"] = f.deviceName;
    info["DeviceModel"] = f.deviceModel;
    info["ProcessorType"] = f.processorType;
    info["ProcessorCount"] = std::to_string(f.processorCount);
    info["MemorySize"] = std::to_string(f.systemMemorySize);
    info["OperatingSystem"] = f.operatingSystem;
    // The iOS fields are left empty on every platform but still written, so the set of keys does
    // not vary.
    info["IOSGeneration"] = "";
    info["IOSSystemVersion"] = "";
    info["IOSVendorIdentifier"] = "";
    info["Platform"] = PlatformName(engine::Application::Platform());
    info["Language"] = f.systemLanguage;
    info["EngineVersion"] = f.engineVersion;
    info["InstallMode"] = f.installMode;
    info["SandboxType"] = f.sandboxType;
    info["ScreenWidth"] = std::to_string(width);
    info["ScreenHeight"] = std::to_string(height);
    info["ScreenDPI"] = FloatText(engine::Screen::Dpi());
    info["ScreenOrientation"] = f.screenOrientation;
    const engine::Resolution current = engine::Screen::CurrentResolution();
    info["ScreenResolution"] = std::to_string(current.width) + " x " + std::to_string(current.height) + " @ " +
                               std::to_string(current.refreshRate) + "Hz";
    // Only a local network connection counts; a mobile connection and no connection both give
    // "False".
    info["UseWifi"] = engine::Application::InternetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork ? "True" : "False";
    info["GraphicsDeviceID"] = std::to_string(f.graphicsDeviceID);
    info["GraphicsDeviceName"] = f.graphicsDeviceName;
    info["GraphicsDeviceType"] = f.graphicsDeviceType;
    info["GraphicsDeviceVendor"] = f.graphicsDeviceVendor;
    info["GraphicsDeviceVendorID"] = std::to_string(f.graphicsDeviceVendorID);
    info["GraphicsDeviceVersion"] = f.graphicsDeviceVersion;
    info["GraphicsMemorySize"] = std::to_string(f.graphicsMemorySize);
    // Serialized before the masking below. With its default settings dump throws if a text, such
    // as the device name, is not valid UTF-8.
    std::string json = info.dump();

    // The id and the name tell who the player is; the log keeps them out.
    nlohmann::ordered_json shown = info;
    // Assigning to an existing key keeps its position, so the logged object has the same layout as
    // the returned one.
    shown["DeviceId"] = "***";
    shown["DeviceName"] = "***";
    engine::Log::Info("[WebRequest] Request Info : " + shown.dump());
    return json;
}

}  // namespace Halvex
