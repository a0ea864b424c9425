#pragma once
// The toolkit's single-instance bases. They are separate from the game's bases of the same
// names (game/core/Singleton.h) and keep their own statics per derived class.
//
//   ComponentSingleton            component; the first one is kept and carries a
//                                 PersistAcrossScenes; duplicates destroy their object
//   SimpleSingleton               plain object, created on first use
//   Singleton                     plain object, lazy and lock-free, can be destroyed
//   SingleSceneComponentSingleton component, one per scene, never created on demand
//   DataObjectSingleton           engine data object that belongs to no scene
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeName.h"
#include "toolkit/PersistAcrossScenes.h"

namespace Halvex {

namespace SingletonSupport {
// Test-only: every base registers how to put its state back to new.
void RegisterReset(std::function<void()> reset);
void ResetAllForTests();
}  // namespace SingletonSupport

template <class T>
class ComponentSingleton : public engine::Script {
public:
    static T* Instance() {
        if (instance) return instance.Get();
        if (isQuit) return nullptr;
        std::lock_guard lock(s_lock_instance);
        RegisterOnce();
        instance = engine::FindObjectOfType<T>();
        if (!instance) {
            engine::SceneObject* go = engine::SceneObject::Create(engine::SimpleTypeName<T>());
            instance = go->AddComponent<T>();
            engine::Object::DontDestroyOnLoad(go);
        }
        return instance.Get();
    }
    static T* GetInstance() { return Instance(); }
    static T* GetSingleton() { return Instance(); }

    virtual void Initialize() {}

protected:
    // The creation hook: the first component is kept, later ones destroy their object.
    void Awake() override {
        RegisterOnce();
        if (isQuit) return;
        if (!instance) {
            engine::SceneObject* go = GetSceneObject();
            if (!go->GetComponent<PersistAcrossScenes>()) go->AddComponent<PersistAcrossScenes>();
            instance = static_cast<T*>(this);
        } else if (instance.Get() != this) {
            engine::Object::Destroy(GetSceneObject());
            return;
        }
        onCreated();
    }
    void OnApplicationQuit() override { isQuit = true; }
    virtual void onCreated() {}

    // "[object name]text" to the engine log; the engine log has no context objects.
    void Log(const std::string& log, const engine::Object* /*context*/ = nullptr) const {
        engine::Log::Info("[" + GetSceneObject()->Name() + "]" + log);
    }
    void LogError(const std::string& log, const engine::Object* /*context*/ = nullptr) const {
        engine::Log::Error("[" + GetSceneObject()->Name() + "]" + log);
    }

    // The kept instance when it is live, without finding or creating one.
    static T* ExistingInstance() { return instance.Get(); }

    static inline bool isQuit = false;

private:
    static void RegisterOnce() {
        if (s_Registered.exchange(true)) return;
        SingletonSupport::RegisterReset([] {
            instance = nullptr;
            isQuit = false;
            s_Registered = false;
        });
    }
    static inline engine::Ref<T> instance;
    static inline std::recursive_mutex s_lock_instance;
    static inline std::atomic<bool> s_Registered{false};
};

template <class T>
class SimpleSingleton {
public:
    static T* GetSingleton() {
        T* existing = instance.load(std::memory_order_acquire);
        if (existing) return existing;
        std::lock_guard lock(s_Lock);
        if (!instance.load(std::memory_order_relaxed)) {
            instance.store(new T(), std::memory_order_release);
            SingletonSupport::RegisterReset([] { delete instance.exchange(nullptr); });
        }
        return instance.load(std::memory_order_acquire);
    }

protected:
    SimpleSingleton() = default;
    ~SimpleSingleton() = default;

private:
    static inline std::atomic<T*> instance{nullptr};
    static inline std::mutex s_Lock;
};

// T may keep its constructor private and befriend Singleton<T>.
template <class T>
class Singleton {
public:
    static T* Instance() {
        if (T* existing = _instance.load(std::memory_order_acquire)) return existing;
        Create();
        return _instance.load(std::memory_order_acquire);
    }
    static T* GetSingleton() { return Instance(); }

    // Creates T when there is none. No lock: when two threads race, each constructs one and
    // the first store is kept, so both callers see the same instance.
    static void Create() {
        if (_instance.load(std::memory_order_acquire)) return;
        T* made = new T();  // a throwing constructor passes its error to the caller
        T* expected = nullptr;
        if (!_instance.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
            delete made;
            return;
        }
        if (!s_Registered.exchange(true))
            SingletonSupport::RegisterReset([] {
                Destroy();
                std::lock_guard lock(s_ForgottenLock);
                for (T* old : s_Forgotten) delete old;
                s_Forgotten.clear();
                s_Registered = false;
            });
    }
    // Forgets the instance; the next access creates a new one. The old one stays alive, since
    // whoever still holds it may go on using it.
    static void Destroy() {
        if (T* old = _instance.exchange(nullptr, std::memory_order_acq_rel)) {
            std::lock_guard lock(s_ForgottenLock);
            s_Forgotten.push_back(old);
        }
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::atomic<bool> s_Registered{false};
    static inline std::mutex s_ForgottenLock;
    static inline std::vector<T*> s_Forgotten;
};

template <class T>
class SingleSceneComponentSingleton : public engine::Script {
public:
    // The T of the loaded scenes; throws when there is none.
    static T* Instance() {
        if (isQuit) return nullptr;
        RegisterOnce();
        if (!instance) instance = engine::FindObjectOfType<T>();
        if (!instance) throw std::runtime_error(engine::SimpleTypeName<T>() + " instance no init ");
        return instance.Get();
    }

protected:
    void Awake() override {
        RegisterOnce();
        if (!instance) instance = static_cast<T*>(this);
        else if (instance.Get() != this) engine::Object::Destroy(GetSceneObject());
    }
    void OnDestroy() override { instance = nullptr; }
    void OnApplicationQuit() override { isQuit = true; }

    static inline bool isQuit = false;

private:
    static void RegisterOnce() {
        if (s_Registered.exchange(true)) return;
        SingletonSupport::RegisterReset([] {
            instance = nullptr;
            isQuit = false;
            s_Registered = false;
        });
    }
    static inline engine::Ref<T> instance;
    static inline std::atomic<bool> s_Registered{false};
};

// T derives from DataObjectSingleton<T>. A data object belongs to no scene, so scene loads
// never take it; it lives until the process ends.
template <class T>
class DataObjectSingleton : public engine::Object {
public:
    static T* GetSingleton() {
        if (!instance || !instance->IsAlive()) {
            instance = std::make_unique<T>();
            if (!s_Registered.exchange(true))
                SingletonSupport::RegisterReset([] {
                    instance.reset();
                    s_Registered = false;
                });
        }
        return instance.get();
    }

protected:
    DataObjectSingleton() : engine::Object(engine::SimpleTypeName<T>()) {}

private:
    static inline std::unique_ptr<T> instance;
    static inline std::atomic<bool> s_Registered{false};
};

}  // namespace Halvex
