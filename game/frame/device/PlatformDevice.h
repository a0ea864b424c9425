#pragma once
// What the system reports about the device (model, name, operating system, platform name,
// device id), the device's IP address text, and quitting the app. Lives for the whole run.
#include <optional>
#include <string>

#include "game/core/Singleton.h"

class PlatformDevice : public PersistentSingleton<PlatformDevice> {
public:
    enum class PlatformDeviceName { Android = 0, iOS = 1, Windows = 2, OSX = 3 };
    enum class ADDRESSFAM { IPv4 = 0, IPv6 = 1 };

    std::string DeviceModel;
    std::string DeviceName;
    std::string OperatingSystem;
    std::optional<std::string> Platform;  // null off the players (an editor, for instance)
    std::string LangIsoCode = "CN";
    std::string MacAddress;
    // The MD5 of MacAddress, which nothing sets: every device reports the MD5 of the empty
    // text. Kept so, because the peers that read it may rely on it.
    std::string Udid;

    // Fills the facts from the engine; runs when the component is created.
    void Init();
    static std::optional<std::string> GetPlatformName();
    // The last address of the family over every interface, loopback included; empty text when
    // there is none, null for IPv6 on a system without it. Enumeration errors pass on.
    std::optional<std::string> GetIp(ADDRESSFAM Addfam) const;
    void QuitApp();

protected:
    void Awake() override { Init(); }
};
