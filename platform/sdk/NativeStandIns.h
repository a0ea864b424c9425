#pragma once
// Registers the desktop stand-ins of the Java classes the game calls by name: the engine's
// host activity (its "currentActivity" field), the maker's security SDK, its ad SDK, and the
// all-in-one and bridge SDK classes.
#include <memory>

#include "platform/sdk/AdSdkStandIn.h"
#include "platform/sdk/SecuritStandIn.h"

namespace sdk {

class NativeStandIns {
public:
    static constexpr const char* ActivityClass = "android.app.Activity";

    // Registers a fresh set, replacing any registered before (their threads are joined).
    static void RegisterAll();
    // The registered security stand-in; registers the set when none is.
    static SecuritStandIn& Securit();
    static AdSdkStandIn& Ads();
    static CallSdkStandIn& AllInOne();
    static CallSdkStandIn& GameSdk();
    // Test-only: a fresh set in its default state.
    static void ResetForTests() { RegisterAll(); }
};

}  // namespace sdk
