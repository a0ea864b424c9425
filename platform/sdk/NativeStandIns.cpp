#include "platform/sdk/NativeStandIns.h"

#include <mutex>

#include "engine/NativeBridge.h"

namespace sdk {
namespace {

std::mutex g_mutex;
std::shared_ptr<SecuritStandIn> g_securit;
std::shared_ptr<AdSdkStandIn> g_ads;
std::shared_ptr<CallSdkStandIn> g_allInOne;
std::shared_ptr<CallSdkStandIn> g_gameSdk;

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

}  // namespace

void NativeStandIns::RegisterAll() {
    std::shared_ptr<SecuritStandIn> old;
    std::shared_ptr<AdSdkStandIn> oldAds;
    {
        std::lock_guard lock(g_mutex);
        old = std::move(g_securit);
        oldAds = std::move(g_ads);
        g_securit = SecuritStandIn::Create();
        g_ads = AdSdkStandIn::Create(AdSdkSettings::FromEnvironment());
        g_allInOne = CallSdkStandIn::Create(CallSdkStandIn::AllInOneClassName);
        g_gameSdk = CallSdkStandIn::Create(CallSdkStandIn::GameSdkClassName);
        engine::NativeBridge::Register(HostActivity());
        engine::NativeBridge::Register(g_securit->Class());
        engine::NativeBridge::Register(g_ads->Class());
        engine::NativeBridge::Register(g_allInOne->Class());
        engine::NativeBridge::Register(g_gameSdk->Class());
    }
    // The old stand-ins' threads are joined here, outside the lock.
    old.reset();
    oldAds.reset();
}

SecuritStandIn& NativeStandIns::Securit() { return Registered(g_securit); }
AdSdkStandIn& NativeStandIns::Ads() { return Registered(g_ads); }
CallSdkStandIn& NativeStandIns::AllInOne() { return Registered(g_allInOne); }
CallSdkStandIn& NativeStandIns::GameSdk() { return Registered(g_gameSdk); }

}  // namespace sdk
