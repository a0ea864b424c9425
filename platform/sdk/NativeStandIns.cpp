#include "platform/sdk/NativeStandIns.h"

#include <mutex>

#include "engine/NativeBridge.h"
#include "platform/sdk/StandInSettings.h"

namespace sdk {
namespace {

std::mutex g_mutex;
std::shared_ptr<SecuritStandIn> g_securit;
std::shared_ptr<AdSdkStandIn> g_ads;
std::shared_ptr<CallSdkStandIn> g_allInOne;
std::shared_ptr<CallSdkStandIn> g_gameSdk;
std::shared_ptr<PushStandIn> g_push;

template <class T>
T& Registered(std::shared_ptr<T>& member) {
    {
        std::lock_guard lock(g_mutex);
        if (member) return *member;
    }
    NativeStandIns::RegisterAll();
    std::lock_guard lock(g_mutex);
    return *member;
}

std::shared_ptr<engine::NativeClass> HostActivity() {
    auto cls = std::make_shared<engine::NativeClass>(engine::NativeBridge::HostActivityClass);
    cls->DefineField(engine::NativeBridge::CurrentActivityField,
                     engine::JavaValue(std::make_shared<engine::NativeObject>(NativeStandIns::ActivityClass)));
    return cls;
}

std::shared_ptr<engine::NativeClass> AdvertisingId() {
    // Read when the class is built and copied into the method, so a changed setting takes effect
    // only with the next RegisterAll.
    bool fail = false;
    ReadStandInSetting("TILEGAME_AD_ID", [&fail](const std::string& key, double n) {
        // Returning false marks a key that this setting does not have.
        if (key != "fail") return false;
        fail = n != 0;
        return true;
    });
    auto cls = std::make_shared<engine::NativeClass>(NativeStandIns::AdvertisingIdClass);
    cls->DefineStatic("getAdvertisingIdInfo", [fail](const engine::JavaArgs&) -> engine::JavaValue {
        if (fail) throw engine::JavaException("java.io.IOException: the advertising id service is not available");
        return {};
    });
    return cls;
}

}  // namespace

void NativeStandIns::RegisterAll() {
    // These keep the old objects alive past the locked block. Waiting for their threads under
    // g_mutex would block the accessors for as long as that takes.
    std::shared_ptr<SecuritStandIn> old;
    std::shared_ptr<AdSdkStandIn> oldAds;
    std::shared_ptr<PushStandIn> oldPush;
    {
        std::lock_guard lock(g_mutex);
        old = std::move(g_securit);
        oldAds = std::move(g_ads);
        oldPush = std::move(g_push);
        g_securit = SecuritStandIn::Create();
        g_ads = AdSdkStandIn::Create(AdSdkSettings::FromEnvironment());
        g_allInOne = CallSdkStandIn::Create(CallSdkStandIn::AllInOneClassName);
        g_gameSdk = CallSdkStandIn::Create(CallSdkStandIn::GameSdkClassName);
        g_push = PushStandIn::Create(PushSettings::FromEnvironment());
        // Still under the lock, so an accessor on another thread sees the set only after its
        // classes are registered.
        engine::NativeBridge::Register(HostActivity());
        engine::NativeBridge::Register(g_securit->Class());
        engine::NativeBridge::Register(g_ads->Class());
        engine::NativeBridge::Register(g_allInOne->Class());
        engine::NativeBridge::Register(g_gameSdk->Class());
        engine::NativeBridge::Register(g_push->Class());
        engine::NativeBridge::Register(AdvertisingId());
    }
    // The old stand-ins' threads are joined here, outside the lock.
    old.reset();
    oldAds.reset();
    oldPush.reset();
}

SecuritStandIn& NativeStandIns::Securit() { return Registered(g_securit); }
AdSdkStandIn& NativeStandIns::Ads() { return Registered(g_ads); }
CallSdkStandIn& NativeStandIns::AllInOne() { return Registered(g_allInOne); }
CallSdkStandIn& NativeStandIns::GameSdk() { return Registered(g_gameSdk); }
PushStandIn& NativeStandIns::Push() { return Registered(g_push); }

}  // namespace sdk
