#pragma once
// The game's single-instance bases. Each derived class instantiates the base on itself
// (`class CommonManager : public Singleton<CommonManager>`) and so owns its static state.
//
//   Singleton           plain object, created on first Instance() under a class-wide lock
//   SimpleSingleton     plain object, created when the class is first touched
//   PersistentSingleton component, found in the loaded scenes or created on a new object;
//                       null (with a warning) once any T component was destroyed
//   ComponentSingleton  component, the first instance is kept; duplicates destroy themselves
//   BehaviourSingleton  component, no lock and no end state
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <string>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeName.h"
#include "game/core/SceneObjectHelper.h"

namespace SingletonSupport {
// Logs a failed construction as an exception line of the client log.
void CreationFailed(std::exception_ptr error);
void PersistentDestroyedWarning(const std::string& fullTypeName);
void PersistentTooManyError();
// Test-only: every base registers how to put its state back to new.
void RegisterReset(std::function<void()> reset);
void ResetAllForTests();
}  // namespace SingletonSupport

template <class T>
class Singleton {
public:
    static T* Instance() {
        T* existing = s_Instance.load(std::memory_order_acquire);
        if (existing) return existing;
        std::lock_guard lock(s_Lock);
        if (!s_Instance.load(std::memory_order_relaxed)) {
            try {
                s_Instance.store(new T(), std::memory_order_release);
                SingletonSupport::RegisterReset([] {
                    delete s_Instance.exchange(nullptr);
                });
            } catch (...) {
                SingletonSupport::CreationFailed(std::current_exception());
            }
        }
        return s_Instance.load(std::memory_order_acquire);
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::atomic<T*> s_Instance{nullptr};
    static inline std::mutex s_Lock;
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
    static T* Instance() { return GetSingleton(); }
    SimpleSingleton() = default;
    ~SimpleSingleton() = default;

private:
    static inline std::atomic<T*> instance{nullptr};
    static inline std::mutex s_Lock;
};

template <class T>
class PersistentSingleton : public engine::Script {
public:
    static T* Instance() {
        if (s_ApplicationIsQuitting) {
            SingletonSupport::PersistentDestroyedWarning(engine::FullTypeName<T>());
            return nullptr;
        }
        std::lock_guard lock(s_Lock);
        if (!s_Instance) {
            auto all = engine::FindObjectsOfType<T>();
            s_Instance = all.empty() ? nullptr : all.front();
            if (all.size() > 1) {
                SingletonSupport::PersistentTooManyError();
            } else if (!s_Instance) {
                engine::SceneObject* go = engine::SceneObject::Create("(singleton) " + engine::SimpleTypeName<T>());
                s_Instance = SceneObjectHelper::TouchComponent<T>(go);
                if (engine::Application::IsPlaying()) engine::Object::DontDestroyOnLoad(go);
            }
            RegisterOnce();
        }
        return s_Instance.Get();
    }

protected:
    // The base's destroy hook: from now on Instance() gives null. A derived class that
    // replaces it keeps the flag clear.
    void OnDestroy() override { s_ApplicationIsQuitting = true; RegisterOnce(); }

private:
    static void RegisterOnce() {
        if (s_Registered.exchange(true)) return;
        SingletonSupport::RegisterReset([] {
            s_Instance = nullptr;
            s_ApplicationIsQuitting = false;
            s_Registered = false;
        });
    }
    static inline engine::Ref<T> s_Instance;
    static inline std::recursive_mutex s_Lock;
    static inline bool s_ApplicationIsQuitting = false;
    static inline std::atomic<bool> s_Registered{false};
};

template <class T>
class ComponentSingleton : public engine::Script {
public:
    static T* Instance() {
        if (instance) return instance.Get();
        if (isQuit) return nullptr;
        std::lock_guard lock(s_lock_instance);
        instance = engine::FindObjectOfType<T>();
        if (!instance) {
            engine::SceneObject* go = engine::SceneObject::Create(engine::SimpleTypeName<T>());
            T* created = go->AddComponent<T>();
            instance = created;
            engine::Object::DontDestroyOnLoad(go);
        }
        RegisterOnce();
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
            engine::Object::DontDestroyOnLoad(GetSceneObject());
            instance = static_cast<T*>(this);
        } else if (instance.Get() != this) {
            engine::Object::Destroy(GetSceneObject());
            return;
        }
        onCreated();
    }
    void OnApplicationQuit() override { isQuit = true; }
    virtual void onCreated() {}

    void Log(const std::string& log, const engine::Object* context = nullptr) const;
    void LogError(const std::string& log, const engine::Object* context = nullptr) const;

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
void ComponentSingleton<T>::Log(const std::string& log, const engine::Object* context) const {
    (void)context;  // the engine log has no context objects
    engine::Log::Info("[" + GetSceneObject()->Name() + "]" + log);
}

template <class T>
void ComponentSingleton<T>::LogError(const std::string& log, const engine::Object* context) const {
    (void)context;
    engine::Log::Error("[" + GetSceneObject()->Name() + "]" + log);
}

template <class T>
class BehaviourSingleton : public engine::Script {
public:
    static T* GetSingleton() {
        if (instance) return instance.Get();
        instance = engine::FindObjectOfType<T>();
        if (!instance) {
            engine::SceneObject* go = engine::SceneObject::Create(engine::SimpleTypeName<T>());
            instance = go->AddComponent<T>();
            if (engine::Application::IsPlaying()) engine::Object::DontDestroyOnLoad(go);
        }
        return instance.Get();
    }

private:
    static inline engine::Ref<T> instance;
};
