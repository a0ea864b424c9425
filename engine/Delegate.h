#pragma once
// Comparable callbacks and the listener lists built on them.
//
// A Delegate compares equal to another when both call the same free function, the same
// member function on the same target, or carry the same token. A plain lambda gets a fresh
// identity, shared only by its copies. An Event calls its delegates in the order they were
// added; adding one twice calls it twice; removing takes the last equal one out.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free function (or a capture-less lambda converted to one).
    Delegate(R (*fn)(A...)) : _fn(fn), _kind(fn ? Kind::Free : Kind::None) {
        if (fn) std::memcpy(_method, &fn, sizeof fn);
    }

    template <class T>
    static Delegate Bind(T* target, R (T::*method)(A...)) {
        Delegate d;
        d._fn = [target, method](A... a) -> R { return (target->*method)(std::forward<A>(a)...); };
        d.SetMember(target, method);
        return d;
    }

    template <class T>
    static Delegate Bind(const T* target, R (T::*method)(A...) const) {
        Delegate d;
        d._fn = [target, method](A... a) -> R { return (target->*method)(std::forward<A>(a)...); };
        d.SetMember(target, method);
        return d;
    }

    // A callable whose identity is the token: two delegates with one token are equal.
    template <class F>
    static Delegate WithToken(const void* token, F&& fn) {
        Delegate d;
        d._fn = std::forward<F>(fn);
        d._kind = Kind::Token;
        d._target = token;
        return d;
    }

    // A callable with an identity of its own (its copies share it).
    template <class F>
        requires(!std::is_convertible_v<F, R (*)(A...)> && std::is_invocable_r_v<R, F, A...> &&
                 !std::is_same_v<std::decay_t<F>, Delegate>)
    Delegate(F&& fn) : _fn(std::forward<F>(fn)), _kind(Kind::Unique) {
        _unique = s_nextUnique.fetch_add(1, std::memory_order_relaxed);
    }

    R operator()(A... a) const { return _fn(std::forward<A>(a)...); }
    explicit operator bool() const { return _kind != Kind::None && static_cast<bool>(_fn); }

    bool operator==(const Delegate& o) const {
        if (_kind != o._kind) return false;
        switch (_kind) {
            case Kind::None: return true;
            case Kind::Free: return std::memcmp(_method, o._method, sizeof _method) == 0;
            case Kind::Member:
                return _target == o._target && std::memcmp(_method, o._method, sizeof _method) == 0;
            case Kind::Token: return _target == o._target;
            case Kind::Unique: return _unique == o._unique;
        }
        return false;
    }

    // The object a member delegate is bound to (or the token), else null.
    const void* Target() const { return _target; }

private:
    enum class Kind : std::uint8_t { None, Free, Member, Token, Unique };

    template <class T, class M>
    void SetMember(const T* target, M method) {
        static_assert(sizeof(M) <= sizeof(_method));
        _kind = Kind::Member;
        _target = target;
        std::memcpy(_method, &method, sizeof method);
    }

    // One counter for every callable type, so lambdas of different types never compare equal.
    static inline std::atomic<std::uintptr_t> s_nextUnique{1};

    std::function<R(A...)> _fn;
    Kind _kind = Kind::None;
    const void* _target = nullptr;
    std::uintptr_t _unique = 0;
    alignas(void*) unsigned char _method[2 * sizeof(void*)] = {};
};

// A multicast listener list. Raising works on a snapshot, so listeners added or removed
// while it runs take effect from the next raise. Safe to add and remove from any thread.
template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

    void Add(Handler h) {
        if (!h) return;
        std::lock_guard lock(_mutex);
        auto next = std::make_shared<std::vector<Handler>>(_list ? *_list : std::vector<Handler>{});
        next->push_back(std::move(h));
        _list = std::move(next);
    }

    // Removes the last added equal handler; false when none was found.
    bool Remove(const Handler& h) {
        std::lock_guard lock(_mutex);
        if (!_list) return false;
        for (auto i = _list->size(); i-- > 0;) {
            if ((*_list)[i] == h) {
                auto next = std::make_shared<std::vector<Handler>>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    // Removes every handler bound to the target (member delegates and tokens).
    void RemoveTarget(const void* target) {
        std::lock_guard lock(_mutex);
        if (!_list) return;
        auto next = std::make_shared<std::vector<Handler>>();
        for (const auto& h : *_list)
            if (h.Target() != target) next->push_back(h);
        _list = next->empty() ? nullptr : std::move(next);
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _list.reset();
    }

    void Invoke(A... a) const {
        auto snapshot = Snapshot();
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(a...);
    }

    std::size_t Count() const {
        auto snapshot = Snapshot();
        return snapshot ? snapshot->size() : 0;
    }
    bool Empty() const { return Count() == 0; }

    Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
    Event& operator-=(const Handler& h) { Remove(h); return *this; }

private:
    std::shared_ptr<const std::vector<Handler>> Snapshot() const {
        std::lock_guard lock(_mutex);
        return _list;
    }

    mutable std::mutex _mutex;
    std::shared_ptr<const std::vector<Handler>> _list;
};

}  // namespace engine
