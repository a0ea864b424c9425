#pragma once
// Registers the desktop stand-ins of the Java classes the game calls by name: the engine's
// host activity (its "currentActivity" field) and the maker's security SDK.
#include <memory>

#include "platform/sdk/SecuritStandIn.h"

namespace sdk {

class NativeStandIns {
public:
    static constexpr const char* ActivityClass = "android.app.Activity";

    // Registers a fresh set, replacing any registered before (their threads are joined).
    static void RegisterAll();
    // The registered security stand-in; registers the set when none is.
    static SecuritStandIn& Securit();
    // Test-only: a fresh set in its default state.
    static void ResetForTests() { RegisterAll(); }
};

}  // namespace sdk
