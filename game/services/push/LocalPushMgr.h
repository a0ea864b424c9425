#pragma once
// The facade over the push SDK the reminder notifications are planned through. The SDK's start
// reports back on a thread of its own; the proxy hands that to the main thread (Loom), where the
// completion reads and writes the player record.
#include <functional>
#include <memory>
#include <string>

#include "engine/NativeBridge.h"
#include "toolkit/Singleton.h"

namespace ZqSDK::push::Scripts {

class iPushModel {
public:
    virtual ~iPushModel() = default;
    virtual void Init(std::function<void()> onFinish) = 0;
    virtual void Register(int id, const std::string& title, const std::string& content, int delaySeconds) = 0;
    virtual void Unregister(int id) = 0;
    virtual void UnregisterAll() = 0;
};

// The static Java calls of the push SDK class, with the current activity.
class AndroidModel : public iPushModel {
public:
    static constexpr const char* ClassName = "t.push.api.PushAPI";

    // The callback the SDK calls when its start is done.
    class WithVoid : public engine::JavaProxy {
    public:
        static constexpr const char* InterfaceName = "t.push.utils.Callback.ZqAction$ActionVoid";
        explicit WithVoid(std::function<void()> action);
        std::function<void()> onCallBack;
    };

    AndroidModel();
    void Init(std::function<void()> onFinish) override;
    void Register(int id, const std::string& title, const std::string& content, int delaySeconds) override;
    void Unregister(int id) override;
    void UnregisterAll() override;

private:
    engine::JavaClass api{ClassName};
    engine::JavaObject androidContext;
};

// Starts at once and plans nothing; nothing makes one.
class DefaultModel : public iPushModel {
public:
    void Init(std::function<void()> onFinish) override {
        if (onFinish) onFinish();
    }
    void Register(int, const std::string&, const std::string&, int) override {}
    void Unregister(int) override {}
    void UnregisterAll() override {}
};

class LocalPushMgr : public Halvex::Singleton<LocalPushMgr> {
public:
    enum class PushType { Lang = 1, Game = 2 };

    void Init(std::function<void()> onFinish) { _model->Init(std::move(onFinish)); }
    void Register(int id, const std::string& title, const std::string& content, int delaySeconds) {
        _model->Register(id, title, content, delaySeconds);
    }
    void Unregister(int id) { _model->Unregister(id); }
    void UnregisterAll() { _model->UnregisterAll(); }

private:
    std::unique_ptr<iPushModel> _model = std::make_unique<AndroidModel>();
};

}  // namespace ZqSDK::push::Scripts
