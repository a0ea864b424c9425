#pragma once
// The maker's security SDK on the phone, reached over the native bridge: the install
// referrer and the mobile operator's name and code. The referrer answer arrives on a thread
// of the SDK; a caller that touches game state moves its work over with Loom first.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/NativeBridge.h"

namespace Halvex::Securit {

// Where the install came from; the two times are in the SDK's units.
struct ReferrerInfo {
    std::string referrerUrl;
    std::int64_t referrerClickTime = 0;
    std::int64_t appInstallTime = 0;
    bool instantExperienceLaunched = false;
};

// The callback proxy for one text result of the SDK.
class WithString : public engine::JavaProxy {
public:
    static constexpr const char* Interface = "com.halvex.securit.IWithString";

    explicit WithString(std::function<void(const std::string&)> onGetResult);
    // Called by the SDK with the text result, on the SDK's thread.
    void Call(const std::string& result);

    std::function<void(const std::string&)> onGetResult;
};

class HalvexSecurit {
public:
    static constexpr const char* ApiClass = "com.halvex.securit.SecuritSDK";

    // Asynchronous; the callback gets the referrer read from the SDK's JSON answer. An
    // answer that is no referrer record is logged and not passed on.
    static void GetReferrerUrl(std::function<void(const ReferrerInfo&)> onCheckCallBack);
    static std::string getNetworkOperatorName();
    static std::string getNetworkOperator();

private:
    static const engine::JavaClass& api();
    static engine::JavaObject mContext();
};

}  // namespace Halvex::Securit
