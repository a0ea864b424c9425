#pragma once
// The injection binder: types bound to a value or to an implementation, optionally as a
// singleton and across contexts. There is no reflection: every injectable class says what it
// takes in its Inject, which reads the binder.
//
//   binder.Bind<GameModel>().ToValue(GameModel::Instance()).CrossContext();
//   binder.Bind<IService>().To<Service>().ToSingleton();
//   std::shared_ptr<IService> s = binder.GetInstance<IService>();
//
// Values are not owned; singletons are owned by their binding; an implementation bound without
// ToSingleton gives a fresh object, owned by the caller, on every GetInstance.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace context {

class InjectionBinder;

// The key under which every context binds its context view's scene object.
inline constexpr std::string_view kContextViewKey = "ContextView";

// A class that the framework fills when it creates it (commands, mediators, views).
class IInjectable {
public:
    virtual ~IInjectable() = default;
    // Reads what the object takes from the binder.
    virtual void Inject(InjectionBinder& /*binder*/) {}
    // Runs right after Inject.
    virtual void PostConstruct() {}
};

class InjectionBinder {
    struct Entry {
        std::shared_ptr<void> value;                   // a bound value or the made singleton
        std::function<std::shared_ptr<void>()> make;   // the implementation's factory
        bool singleton = false;
    };
    using Key = std::pair<std::type_index, std::string>;
    using Store = std::map<Key, Entry>;

public:
    // The bindings shared by every context that joined the first one.
    using CrossContextStore = Store;

    explicit InjectionBinder(std::shared_ptr<CrossContextStore> crossContext = nullptr)
        : _cross(crossContext ? std::move(crossContext) : std::make_shared<Store>()) {}
    InjectionBinder(const InjectionBinder&) = delete;
    InjectionBinder& operator=(const InjectionBinder&) = delete;

    template <class T>
    class Binding {
    public:
        // Every injection gets this object; the binder does not own it.
        Binding& ToValue(T* value) {
            Get().value = std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void*>(value));
            Get().make = nullptr;
            return *this;
        }
        template <class Impl>
            requires std::is_base_of_v<T, Impl> || std::is_same_v<T, Impl>
        Binding& To() {
            Get().value.reset();
            Get().make = [] { return std::shared_ptr<void>(std::static_pointer_cast<T>(std::make_shared<Impl>())); };
            return *this;
        }
        // The first GetInstance makes the object; later ones give the same.
        Binding& ToSingleton() {
            Get().singleton = true;
            return *this;
        }
        // Visible from every context that joined the first one.
        Binding& CrossContext() {
            _binder.MoveToCrossContext(_key);
            return *this;
        }

    private:
        friend class InjectionBinder;
        Binding(InjectionBinder& binder, Key key) : _binder(binder), _key(std::move(key)) {}
        Entry& Get() { return *_binder.Find(_key); }
        InjectionBinder& _binder;
        Key _key;
    };

    // A fresh binding (an earlier one of the same type and name is replaced). Until To or
    // ToValue says otherwise, a concrete type is bound to itself.
    template <class T>
    Binding<T> Bind(std::string name = {}) {
        Key key{typeid(T), std::move(name)};
        Entry entry;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            entry.make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        _local[key] = std::move(entry);
        return Binding<T>(*this, key);
    }

    // Removes the binding of this context, or else the cross-context one.
    template <class T>
    void Unbind(std::string_view name = {}) {
        Key key{typeid(T), std::string(name)};
        if (_local.erase(key) == 0) _cross->erase(key);
    }

    template <class T>
    bool HasBinding(std::string_view name = {}) const {
        Key key{typeid(T), std::string(name)};
        return _local.count(key) != 0 || _cross->count(key) != 0;
    }

    // The instance of a type, or null when it is not bound.
    template <class T>
    std::shared_ptr<T> GetInstance(std::string_view name = {}) {
        Entry* entry = Find({typeid(T), std::string(name)});
        if (!entry) return nullptr;
        if (entry->value) return std::static_pointer_cast<T>(entry->value);
        if (!entry->make) return nullptr;
        std::shared_ptr<void> made = entry->make();
        if (entry->singleton) entry->value = made;
        return std::static_pointer_cast<T>(made);
    }

    // Fills an object the framework created: its Inject, then its PostConstruct.
    void InjectInto(IInjectable& target) {
        target.Inject(*this);
        target.PostConstruct();
    }

    const std::shared_ptr<CrossContextStore>& CrossContextBindings() const { return _cross; }

private:
    Entry* Find(const Key& key) {
        if (auto it = _local.find(key); it != _local.end()) return &it->second;
        if (auto it = _cross->find(key); it != _cross->end()) return &it->second;
        return nullptr;
    }
    void MoveToCrossContext(const Key& key) {
        auto node = _local.extract(key);
        if (node.empty()) return;
        _cross->erase(key);
        _cross->insert(std::move(node));
    }

    Store _local;
    std::shared_ptr<Store> _cross;
};

}  // namespace context
