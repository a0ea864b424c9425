#pragma once
// The bridge to the phone's Java classes. The game names a class ("com.maker.Api") and calls
// its static methods, reads and writes its static fields, and hands it callback proxies that
// implement a named Java interface. On the desktop, the platform layer registers a stand-in
// class under each name the game uses; the call surface is the same either way.
//
// Errors follow the engine's rule: a missing class, method or field, a Java exception or a
// result of the wrong kind is logged and answers the neutral value of the asked type.
// Proxies may be called from any thread, as the Java side calls them from threads of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A Java object handed across the bridge; the game only passes it back.
class NativeObject {
public:
    explicit NativeObject(std::string className) : _className(std::move(className)) {}
    virtual ~NativeObject() = default;
    const std::string& ClassName() const { return _className; }

private:
    std::string _className;
};
using JavaObject = std::shared_ptr<NativeObject>;

class JavaProxy;

// One argument or result: null, a primitive, a text, an object or a proxy.
class JavaValue {
public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                                 JavaObject, std::shared_ptr<JavaProxy>>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : _v(v) {}
    JavaValue(std::int32_t v) : _v(v) {}
    JavaValue(std::int64_t v) : _v(v) {}
    JavaValue(float v) : _v(v) {}
    JavaValue(double v) : _v(v) {}
    JavaValue(std::string v) : _v(std::move(v)) {}
    JavaValue(std::string_view v) : _v(std::string(v)) {}
    JavaValue(const char* v) : _v(std::string(v ? v : "")) {}
    JavaValue(JavaObject v) { if (v) _v = std::move(v); }
    template <class P>
        requires std::is_base_of_v<JavaProxy, P>
    JavaValue(std::shared_ptr<P> v) {
        if (v) _v = std::shared_ptr<JavaProxy>(std::move(v));
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(_v); }
    template <class T>
    bool Is() const { return std::holds_alternative<T>(_v); }
    // The value as T, or T's neutral value when it holds something else.
    template <class T>
    T As() const {
        if (const T* p = std::get_if<T>(&_v)) return *p;
        return T{};
    }
    // "null", "int", "string", ... for messages.
    std::string KindName() const;

private:
    Storage _v;
};
using JavaArgs = std::vector<JavaValue>;

// Thrown by a stand-in where the Java side would throw; the bridge logs it.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A game-side object that implements a named Java interface. The Java side calls Invoke,
// from whatever thread it likes; handlers are set up in the derived constructor.
class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName) : _interface(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const std::string& InterfaceName() const { return _interface; }
    // An unknown method or a handler that throws is logged and answers null.
    JavaValue Invoke(const std::string& method, const JavaArgs& args);

protected:
    using Handler = std::function<JavaValue(const JavaArgs&)>;
    void On(std::string method, Handler handler) { _methods[std::move(method)] = std::move(handler); }

private:
    std::string _interface;
    std::unordered_map<std::string, Handler> _methods;
};

// The Java side of one class: its static methods and fields. Stand-ins build one and
// register it under the Java class name.
class NativeClass {
public:
    using Method = std::function<JavaValue(const JavaArgs&)>;

    explicit NativeClass(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }

    void DefineStatic(const std::string& method, Method body);
    void DefineField(const std::string& field, JavaValue initial);

    // Throw JavaException for a missing member, as the Java side would.
    JavaValue CallStatic(const std::string& method, const JavaArgs& args) const;
    JavaValue GetStatic(const std::string& field) const;
    void SetStatic(const std::string& field, JavaValue value);

private:
    std::string _name;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, std::shared_ptr<const Method>> _methods;
    std::unordered_map<std::string, JavaValue> _fields;
};

// The registry of Java classes by name. Thread-safe.
class NativeBridge {
public:
    // The engine's host activity class and its static field holding the current activity.
    static constexpr const char* HostActivityClass = "engine.android.HostActivity";
    static constexpr const char* CurrentActivityField = "currentActivity";

    static void Register(std::shared_ptr<NativeClass> cls);
    static void Unregister(const std::string& name);
    static std::shared_ptr<NativeClass> Find(std::string_view name);
    // Test-only: forgets every class.
    static void ResetForTests();
};

// The game's handle on a Java class by name. The class is looked up at each call, so a
// handle kept in a static stays valid when the registered class is replaced.
class JavaClass {
public:
    explicit JavaClass(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    bool Exists() const { return NativeBridge::Find(_name) != nullptr; }

    JavaValue CallStaticValue(const std::string& method, const JavaArgs& args) const;
    JavaValue GetStaticValue(const std::string& field) const;
    void SetStatic(const std::string& field, JavaValue value) const;

    // R is void, bool, std::int32_t, std::int64_t, float, double, std::string, JavaObject.
    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) const {
        JavaValue result = CallStaticValue(method, JavaArgs{JavaValue(std::forward<A>(args))...});
        if constexpr (!std::is_void_v<R>) return Expect<R>(result, method);
    }
    template <class R>
    R GetStatic(const std::string& field) const {
        return Expect<R>(GetStaticValue(field), field);
    }

private:
    // Null reads as the neutral value; another kind is logged.
    template <class R>
    R Expect(const JavaValue& v, const std::string& member) const {
        if (!v.IsNull() && !v.Is<R>()) WrongKind(member, v);
        return v.As<R>();
    }
    void WrongKind(const std::string& member, const JavaValue& got) const;
    std::string _name;
};

}  // namespace engine
