#pragma once
// A generic accessor of a Java class's static members, one instance per accessor type, and
// its one use: the current Android activity. In the development editor every access does
// nothing and answers the neutral value; a Java failure is logged and answers it too.
#include <exception>
#include <string>

#include "engine/Application.h"
#include "engine/NativeBridge.h"
#include "game/frame/log/LogManager.h"

namespace com::velmora::nativecode::android {

template <class T>
class JavaClassStaticAgent {
public:
    virtual ~JavaClassStaticAgent() = default;
    virtual std::string JavaClassName() const = 0;

    static T& Singleton() {
        static T instance;
        return instance;
    }

    template <class... A>
    void CallStatic(const std::string& method, A&&... args) const {
        Guarded([&](const engine::NativeClass& cls) {
            cls.CallStatic(method, engine::JavaArgs{engine::JavaValue(std::forward<A>(args))...});
            return 0;
        }, "Could not get class " + JavaClassName());
    }

    template <class R, class... A>
    R CallStatic(const std::string& method, A&&... args) const {
        return Guarded([&](const engine::NativeClass& cls) {
            return cls.CallStatic(method, engine::JavaArgs{engine::JavaValue(std::forward<A>(args))...}).template As<R>();
        }, "Could not call class method " + method + " of class " + JavaClassName());
    }

    template <class R>
    R GetStatic(const std::string& fieldName) const {
        return Guarded([&](const engine::NativeClass& cls) { return cls.GetStatic(fieldName).template As<R>(); },
                       "Could not get class field " + fieldName + " of class " + JavaClassName());
    }

private:
    template <class F>
    auto Guarded(F&& body, const std::string& error) const -> decltype(body(std::declval<const engine::NativeClass&>())) {
        using R = decltype(body(std::declval<const engine::NativeClass&>()));
        if (engine::Application::IsEditor()) return R{};
        // The handle is a local: it is released whether or not the call succeeds.
        auto cls = engine::NativeBridge::Find(JavaClassName());
        try {
            if (!cls) throw engine::JavaException("java.lang.ClassNotFoundException: " + JavaClassName());
            return body(*cls);
        } catch (const std::exception& e) {
            LogManager::LogError(error);
            LogManager::LogException(e.what());
            return R{};
        }
    }
};

class PlayerActivityBridge : public JavaClassStaticAgent<PlayerActivityBridge> {
public:
    std::string JavaClassName() const override { return engine::NativeBridge::HostActivityClass; }
    static engine::JavaObject CurrentActivity() {
        return Singleton().GetStatic<engine::JavaObject>(engine::NativeBridge::CurrentActivityField);
    }
};

}  // namespace com::velmora::nativecode::android

namespace com::velmora::nativecode {
// Markers of the native code layer; they carry nothing.
class NativeCodeGlobalInterface {};
namespace ios {
class NativeCodeGlobalInterfaceIOS {};
}  // namespace ios
}  // namespace com::velmora::nativecode
