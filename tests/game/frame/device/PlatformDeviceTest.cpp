/*
 * Tests the singleton that reports facts about the device, looks up its IP address and quits the
 * application. The engine's SystemInfo and Application are static and can be given made-up values,
 * so the tests set those first and then ask the device. Address lookups go back to the interface
 * source on each call, which lets one test swap the source under a living device. Quitting is
 * observed as a request flag and a log line, so the test process goes on.
 */
#include "game/frame/device/PlatformDevice.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "game/frame/context/GameRoot.h"
#include "tests/support/TestWorld.h"

using engine::AddressFamily;
using engine::NetworkInterface;
using engine::SystemInfo;

class PlatformDeviceTest : public WorldTest {};

TEST_F(PlatformDeviceTest, FactsComeFromTheEngineWhenCreated) {
    // The facts are set before the first Instance() call, because the device takes them when it is
    // created.
    SystemInfo::SetDeviceModel("Pixel 9");
    SystemInfo::SetDeviceName("bench phone");
    SystemInfo::SetOperatingSystem("Android OS 14 / API-34");
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);

    PlatformDevice* device = PlatformDevice::Instance();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetSceneObject()->Name(), "(singleton) PlatformDevice");
    EXPECT_EQ(PlatformDevice::Instance(), device);
    EXPECT_EQ(device->DeviceModel, "Pixel 9");
    EXPECT_EQ(device->DeviceName, "bench phone");
    EXPECT_EQ(device->OperatingSystem, "Android OS 14 / API-34");
    EXPECT_EQ(device->Platform, "Android");
    EXPECT_EQ(device->LangIsoCode, "CN");
    EXPECT_EQ(device->MacAddress, "");
    // Every device reports the digest of the empty text.
    EXPECT_EQ(device->Udid, "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(PlatformDeviceTest, PlatformNames) {
    using engine::RuntimePlatform;
    struct Case {
        RuntimePlatform platform;
        // Platforms without a name of their own give nullopt, not an empty string or a fallback
        // name.
        std::optional<std::string> name;
    } cases[] = {
        {RuntimePlatform::OSXPlayer, "OSX"},          {RuntimePlatform::WindowsPlayer, "Windows"},
        {RuntimePlatform::IPhonePlayer, "iOS"},       {RuntimePlatform::Android, "Android"},
        {RuntimePlatform::WebGLPlayer, "WebGL"},      {RuntimePlatform::LinuxEditor, std::nullopt},
        {RuntimePlatform::LinuxPlayer, std::nullopt},
    };
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        EXPECT_EQ(PlatformDevice::GetPlatformName(), c.name) << static_cast<int>(c.platform);
    }
}

TEST_F(PlatformDeviceTest, IpIsTheLastAddressOfTheFamily) {
    SystemInfo::SetNetworkInterfaceSource([] {
        return std::vector<NetworkInterface>{
            {"eth0", {{AddressFamily::InterNetwork, "10.0.0.2"}, {AddressFamily::InterNetworkV6, "fe80::1%2"}}},
            {"wlan0", {{AddressFamily::InterNetwork, "192.168.1.20"}, {AddressFamily::InterNetwork, "192.168.1.21"}}},
            {"lo", {{AddressFamily::InterNetwork, "127.0.0.1"}}},
            {"tun0", {}},
        };
    });
    SystemInfo::SetSupportsIPv6(true);
    PlatformDevice* device = PlatformDevice::Instance();
    EXPECT_EQ(device->GetIp(PlatformDevice::ADDRESSFAM::IPv4), "127.0.0.1");  // loopback is not skipped
    EXPECT_EQ(device->GetIp(PlatformDevice::ADDRESSFAM::IPv6), "fe80::1%2");

    SystemInfo::SetSupportsIPv6(false);
    // Two kinds of nothing are kept apart: nullopt when IPv6 is not supported, and an empty string
    // when the family is allowed but no interface has an address.
    EXPECT_EQ(device->GetIp(PlatformDevice::ADDRESSFAM::IPv6), std::nullopt);

    SystemInfo::SetNetworkInterfaceSource([] { return std::vector<NetworkInterface>{{"lo", {}}}; });
    EXPECT_EQ(device->GetIp(PlatformDevice::ADDRESSFAM::IPv4), "");

    SystemInfo::SetNetworkInterfaceSource([]() -> std::vector<NetworkInterface> {
        throw std::system_error(std::make_error_code(std::errc::permission_denied), "getifaddrs");
    });
    // A failure to list the interfaces is passed on to the caller, not turned into an empty
    // result.
    EXPECT_THROW(device->GetIp(PlatformDevice::ADDRESSFAM::IPv4), std::system_error);
}

TEST_F(PlatformDeviceTest, TheSystemsOwnInterfacesListTheLoopback) {
    // An empty function takes the made-up source away, so the machine's real interfaces are read.
    // Which address comes last depends on the machine, so only its presence is checked.
    SystemInfo::SetNetworkInterfaceSource({});
    std::optional<std::string> ip = PlatformDevice::Instance()->GetIp(PlatformDevice::ADDRESSFAM::IPv4);
    ASSERT_TRUE(ip.has_value());
    bool loopback = false;
    for (const NetworkInterface& i : SystemInfo::NetworkInterfaces())
        for (const auto& a : i.addresses) loopback |= a.text == "127.0.0.1";
    EXPECT_TRUE(loopback);
}

TEST_F(PlatformDeviceTest, QuitAppLogsAndAsksTheEngineToQuit) {
    PlatformDevice::Instance()->QuitApp();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(log.Count(engine::LogType::Log, "QuitApp"), 1);
}

TEST_F(PlatformDeviceTest, TheEscapeKeyOfTheGameRootQuitsThroughTheDevice) {
    auto* root = engine::SceneObject::Create("GameRoot")->AddComponent<GameRoot>();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    root->OnClickEscape();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(log.Count(engine::LogType::Log, "QuitApp"), 1);
    // This test never calls Instance() itself, so the singleton object was brought in by the
    // root's own code.
    EXPECT_NE(engine::SceneObject::Find("(singleton) PlatformDevice"), nullptr);
}
