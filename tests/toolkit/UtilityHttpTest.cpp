/*
 * Gives the engine a made-up set of device facts, an Android platform on carrier data and a screen
 * resolution, then asks for the device description and checks it in two places. The returned JSON
 * must carry the real values, each as a string and in a fixed key order. The log must carry the
 * same request once with the device id and name absent. The facts have to be set before
 * GetDeviceInfo runs, since it reads them on that call.
 */
#include "toolkit/UtilityHttp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "tests/support/TestWorld.h"

namespace {

class UtilityHttpTest : public WorldTest {};

TEST_F(UtilityHttpTest, DescribesTheDeviceAndHidesItsIdentityInTheLog) {
    engine::DeviceFacts facts;
    facts.deviceUniqueIdentifier = "device-7f3a";
    facts.deviceName = "Ana's phone";
    facts.deviceModel = "Model X";
    facts.processorCount = 8;
    facts.systemMemorySize = 3712;
    facts.refreshRate = 90;
    engine::SystemInfo::SetFacts(facts);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);

    // The current resolution, not the best one the device offers.
    engine::Screen::SetResolutions({{720, 1280, 60}, {1440, 2560, 120}});
    engine::Screen::SetResolution(1080, 1920, true);
    auto info = nlohmann::ordered_json::parse(Halvex::UtilityHttp::GetDeviceInfo());
    std::vector<std::string> keys;
    // ordered_json keeps the keys in the order of the text, so the comparison with the expected
    // list checks order as well as presence.
    for (auto& [key, value] : info.items()) {
        keys.push_back(key);
        EXPECT_TRUE(value.is_string()) << key;
    }
    const std::vector<std::string> expected = {
        "DeviceId", "DeviceName", "DeviceModel", "ProcessorType", "ProcessorCount", "MemorySize", "OperatingSystem",
        "IOSGeneration", "IOSSystemVersion", "IOSVendorIdentifier", "Platform", "Language", "EngineVersion",
        "InstallMode", "SandboxType", "ScreenWidth", "ScreenHeight", "ScreenDPI", "ScreenOrientation",
        "ScreenResolution", "UseWifi", "GraphicsDeviceID", "GraphicsDeviceName", "GraphicsDeviceType",
        "GraphicsDeviceVendor", "GraphicsDeviceVendorID", "GraphicsDeviceVersion", "GraphicsMemorySize"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(info["DeviceId"], "device-7f3a");
    EXPECT_EQ(info["ProcessorCount"], "8");
    EXPECT_EQ(info["MemorySize"], "3712");
    EXPECT_EQ(info["Platform"], "Android");
    EXPECT_EQ(info["ScreenResolution"], "1080 x 1920 @ 60Hz");
    EXPECT_EQ(info["ScreenWidth"], "1080");
    EXPECT_EQ(info["ScreenDPI"], "320");
    // Carrier data is not wifi, and the flag travels as the word False rather than as a JSON
    // boolean.
    EXPECT_EQ(info["UseWifi"], "False");

    // Asserted before the loop, which would pass on an empty log without having checked anything.
    ASSERT_EQ(log.Count(engine::LogType::Log, "[WebRequest] Request Info : {"), 1);
    for (const std::string& line : log.Messages()) {
        EXPECT_EQ(line.find("device-7f3a"), std::string::npos) << line;
        EXPECT_EQ(line.find("Ana's phone"), std::string::npos) << line;
    }
    // Hiding is limited to the identity: the model must still be readable in the log.
    EXPECT_TRUE(log.Contains("\"DeviceModel\":\"Model X\""));
}

}  // namespace
