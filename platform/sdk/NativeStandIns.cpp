#include "platform/sdk/NativeStandIns.h"

#include <mutex>

#include "engine/NativeBridge.h"

namespace sdk {
namespace {

std::mutex g_mutex;
std::shared_ptr<SecuritStandIn> g_securit;

std::shared_ptr<engine::NativeClass> HostActivity() {
    auto cls = std::make_shared<engine::NativeClass>(engine::NativeBridge::HostActivityClass);
    cls->DefineField(engine::NativeBridge::CurrentActivityField,
                     engine::JavaValue(std::make_shared<engine::NativeObject>(NativeStandIns::ActivityClass)));
    return cls;
}

}  // namespace

void NativeStandIns::RegisterAll() {
    std::shared_ptr<SecuritStandIn> old;
    {
        std::lock_guard lock(g_mutex);
        old = std::move(g_securit);
        g_securit = SecuritStandIn::Create();
        engine::NativeBridge::Register(HostActivity());
        engine::NativeBridge::Register(g_securit->Class());
    }
    // The old stand-in's thread is joined here, outside the lock.
    old.reset();
}

SecuritStandIn& NativeStandIns::Securit() {
    {
        std::lock_guard lock(g_mutex);
        if (g_securit) return *g_securit;
    }
    RegisterAll();
    std::lock_guard lock(g_mutex);
    return *g_securit;
}

}  // namespace sdk
