#include "game/services/push/LocalPushMgr.h"

#include "toolkit/Loom.h"

namespace ZqSDK::push::Scripts {

AndroidModel::WithVoid::WithVoid(std::function<void()> action) : JavaProxy(InterfaceName), onCallBack(std::move(action)) {
    On("Invoke", [this](const engine::JavaArgs&) {
        // Called on the SDK's thread: the action runs on the main thread.
        if (onCallBack) Halvex::Loom::QueueOnMainThread(onCallBack);
        return engine::JavaValue{};
    });
}

AndroidModel::AndroidModel()
    : androidContext(engine::JavaClass(engine::NativeBridge::HostActivityClass)
                         .GetStatic<engine::JavaObject>(engine::NativeBridge::CurrentActivityField)) {}

void AndroidModel::Init(std::function<void()> onFinish) {
    // The queue the answer comes back through is made here, on the main thread.
    Halvex::Loom::Current();
    api.CallStatic("Init", androidContext, std::make_shared<WithVoid>(std::move(onFinish)));
}

void AndroidModel::Register(int id, const std::string& title, const std::string& content, int delaySeconds) {
    api.CallStatic("Register", id, title, content, delaySeconds, androidContext);
}

void AndroidModel::Unregister(int id) { api.CallStatic("Unregister", androidContext, id); }

void AndroidModel::UnregisterAll() { api.CallStatic("UnregisterAll", androidContext); }

}  // namespace ZqSDK::push::Scripts
