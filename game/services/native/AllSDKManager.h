#pragma once
// The static entry points through which the game starts its native services (the ad layer
// and the reminder notifications, once per run) and reaches the native all-in-one SDK with
// a text-in, text-out call; and the iOS counterpart, which does nothing.
#include <optional>
#include <string>

namespace com::velmora::ChannelSDK {

class AllSDKManager {
public:
    static constexpr const char* AllInOneSdkClass = "com.mebrin.lib.AllInOneSdk";
    static constexpr const char* GameSdkClass = "cn.vorsk.sdk.GameSdk";

    static inline bool IsDebug = false;
    static inline std::string JavaSDKClassName = AllInOneSdkClass;
    static inline bool isInit = false;

    // The first call starts the ad layer and the notifications; later calls do nothing.
    static void InitSDK();
    static void Init() {}
    static void InitFB() {}
    static void CallSDK(const std::string& apiName, const std::string& argument);
    // The native answer; nothing when the call failed.
    static std::optional<std::string> CallSDK(const std::string& apiName, const std::string& argument,
                                              const std::string& unused);
    static void Register(const std::string& userId);
    static void Vibrate();
    static void Login(const std::string& autologin, const std::string& yybtype);
    static std::string GetDeviceID(const std::string& userId);

    static void ResetForTests();
};

enum class IOSPlatform { IOSQUICK = 12, IOSAPPSTORE = 17 };

class AllIOSSDKManager {
public:
    static inline IOSPlatform PlatformId = IOSPlatform::IOSAPPSTORE;
    static inline bool IsInit = false;
    static inline bool IsDebug = false;
    static inline bool haveLogin = false;

    static void InitSDK() {}
    static void Init() {}
    static bool GetIsLogined() { return false; }
    static void SetRoleData(const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                            const std::string& zoneId, const std::string& zoneName, const std::string& gang,
                            const std::string& balances, const std::string& vipLevel);
    static void AccountSwitch() {}
    static void getCertificationInfo() {}
    static void Login();
    static void Logout();
};

}  // namespace com::velmora::ChannelSDK
