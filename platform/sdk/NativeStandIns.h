#pragma once
// Registers the desktop stand-ins of the Java classes the game calls by name: the engine's
// host activity (its "currentActivity" field), the maker's security SDK, its ad SDK, the
// all-in-one and bridge SDK classes, the push SDK and the advertising-id client.
#include <memory>

#include "platform/sdk/AdSdkStandIn.h"
#include "platform/sdk/PushStandIn.h"
#include "platform/sdk/SecuritStandIn.h"

namespace sdk {

class NativeStandIns {
public:
    static constexpr const char* ActivityClass = "android.app.Activity";
    // The desktop has no advertising id: "getAdvertisingIdInfo" answers null, or throws as the
    // Java side does when the service is missing with TILEGAME_AD_ID="fail=1".
    static constexpr const char* AdvertisingIdClass = "com.google.android.gms.ads.identifier.AdvertisingIdClient";

    // Registers a fresh set, replacing any registered before (their threads are joined).
    static void RegisterAll();
    // The registered security stand-in; registers the set when none is.
    static SecuritStandIn& Securit();
    static AdSdkStandIn& Ads();
    static CallSdkStandIn& AllInOne();
    static CallSdkStandIn& GameSdk();
    static PushStandIn& Push();
    // Test-only: a fresh set in its default state.
    static void ResetForTests() { RegisterAll(); }
};

}  // namespace sdk
