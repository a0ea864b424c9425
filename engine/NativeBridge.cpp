/*
 * Routes calls by class name to registered NativeClass objects and turns failures into log
 * entries. JavaClass looks its name up in the process-wide registry on each call, then uses the
 * class found; whatever that throws is caught here, logged and answered with null. Calls in the
 * other direction enter through JavaProxy::Invoke, which contains exceptions the same way. One
 * mutex guards the registry and each class has another for its members, and CallStatic releases
 * its lock before the method body runs.
 */
#include "engine/NativeBridge.h"

#include <map>

#include "engine/Log.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparator lets Find search by string_view without building a string.
    std::map<std::string, std::shared_ptr<NativeClass>, std::less<>> classes;
};

// Built on first use, so a class may be registered from another file's static initialiser; C++
// makes that first construction thread-safe.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::string JavaValue::KindName() const {
    // Indexed by the variant's position, so the order must match JavaValue::Storage: index 2 is
    // std::int32_t, "int". A new alternative needs its name at the same place.
    static const char* const names[] = {"null", "boolean", "int", "long", "float", "double", "string", "object", "proxy"};
    return names[_v.index()];
}

// The handler table is read without a lock, so handlers must be in place before the proxy is
// shared. A handler may run on several threads at once and has to guard its own state.
JavaValue JavaProxy::Invoke(const std::string& method, const JavaArgs& args) {
    auto it = _methods.find(method);
    if (it == _methods.end()) {
        Log::Error("No such proxy method: " + _interface + "." + method);
        return {};
    }
    try {
        return it->second(args);
    } catch (...) {
        Log::Exception("Exception in proxy " + _interface + "." + method + ": " + DescribeException(std::current_exception()));
        return {};
    }
}

void NativeClass::DefineStatic(const std::string& method, Method body) {
    std::lock_guard lock(_mutex);
    // Redefining swaps the pointer and leaves the old body untouched, so a call already running it
    // can finish.
    _methods[method] = std::make_shared<const Method>(std::move(body));
}

void NativeClass::DefineField(const std::string& field, JavaValue initial) {
    std::lock_guard lock(_mutex);
    _fields[field] = std::move(initial);
}

JavaValue NativeClass::CallStatic(const std::string& method, const JavaArgs& args) const {
    // This copy of the pointer keeps the body alive after the lock is released, even if the method
    // is redefined meanwhile.
    std::shared_ptr<const Method> body;
    {
        std::lock_guard lock(_mutex);
        auto it = _methods.find(method);
        if (it != _methods.end()) body = it->second;
    }
    if (!body) throw JavaException("java.lang.NoSuchMethodError: no static method \"" + _name + "." + method + "\"");
    // Run unlocked: a method may call back into the bridge or hand work to another thread.
    return (*body)(args);
}

JavaValue NativeClass::GetStatic(const std::string& field) const {
    std::lock_guard lock(_mutex);
    auto it = _fields.find(field);
    if (it == _fields.end()) throw JavaException("java.lang.NoSuchFieldError: no static field \"" + _name + "." + field + "\"");
    // Copied out while the lock is still held, so a concurrent SetStatic cannot change it halfway.
    return it->second;
}

// Only replaces a field made by DefineField and never adds one. The new value may be of another
// kind than the old, as no kind is checked.
void NativeClass::SetStatic(const std::string& field, JavaValue value) {
    std::lock_guard lock(_mutex);
    auto it = _fields.find(field);
    if (it == _fields.end()) throw JavaException("java.lang.NoSuchFieldError: no static field \"" + _name + "." + field + "\"");
    it->second = std::move(value);
}

// Null is ignored, and a class already under the same name is replaced.
void NativeBridge::Register(std::shared_ptr<NativeClass> cls) {
    if (!cls) return;
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.classes[cls->Name()] = std::move(cls);
}

void NativeBridge::Unregister(const std::string& name) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.classes.erase(name);
}

// The returned pointer shares ownership, so a caller can finish with the class even if it is
// unregistered in between.
std::shared_ptr<NativeClass> NativeBridge::Find(std::string_view name) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(name);
    return it == r.classes.end() ? nullptr : it->second;
}

void NativeBridge::ResetForTests() {
    // Declared outside the locked block so the classes are destroyed after the mutex is released;
    // a destructor that called the bridge under the lock would deadlock.
    std::map<std::string, std::shared_ptr<NativeClass>, std::less<>> old;
    {
        Registry& r = GetRegistry();
        std::lock_guard lock(r.mutex);
        old.swap(r.classes);
    }
}

// Null is also a legitimate result, so the caller can't tell it from a failure; only the log shows
// the difference.
JavaValue JavaClass::CallStaticValue(const std::string& method, const JavaArgs& args) const {
    auto cls = NativeBridge::Find(_name);
    if (!cls) {
        Log::Error("java.lang.ClassNotFoundException: " + _name);
        return {};
    }
    try {
        return cls->CallStatic(method, args);
    } catch (...) {
        Log::Exception("Java exception in " + _name + "." + method + ": " + DescribeException(std::current_exception()));
        return {};
    }
}

JavaValue JavaClass::GetStaticValue(const std::string& field) const {
    auto cls = NativeBridge::Find(_name);
    if (!cls) {
        Log::Error("java.lang.ClassNotFoundException: " + _name);
        return {};
    }
    try {
        return cls->GetStatic(field);
    } catch (...) {
        Log::Exception("Java exception in " + _name + "." + field + ": " + DescribeException(std::current_exception()));
        return {};
    }
}

void JavaClass::SetStatic(const std::string& field, JavaValue value) const {
    auto cls = NativeBridge::Find(_name);
    if (!cls) {
        Log::Error("java.lang.ClassNotFoundException: " + _name);
        return;
    }
    try {
        cls->SetStatic(field, std::move(value));
    } catch (...) {
        Log::Exception("Java exception in " + _name + "." + field + ": " + DescribeException(std::current_exception()));
    }
}

// Reached from Expect, which then answers the neutral value. Kinds must match exactly, with no
// widening: an int result read as std::int64_t is logged and gives 0.
void JavaClass::WrongKind(const std::string& member, const JavaValue& got) const {
    Log::Error("Java result of " + _name + "." + member + " has the wrong type: " + got.KindName());
}

}  // namespace engine
