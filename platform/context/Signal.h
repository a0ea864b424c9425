#pragma once
// Typed signals with zero to four arguments, built on the engine's comparable delegates.
//
// A listener that is already registered is not added again. Dispatch calls the listeners
// synchronously, in the order they were added. Changes made while a dispatch runs follow one
// rule: a listener added during the dispatch waits for the next one; a listener removed during
// the dispatch is not called again, not even later in the same dispatch.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Delegate.h"

namespace context {

// What every signal shares: binders hold signals of any payload through it and learn from its
// lifetime token when the signal is gone.
class SignalBase {
public:
    SignalBase() = default;
    virtual ~SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

    std::weak_ptr<const void> Lifetime() const { return _life; }

private:
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};

template <class... A>
class Signal : public SignalBase {
    static_assert(sizeof...(A) <= 4, "signals carry at most four arguments");

public:
    using Listener = engine::Delegate<void(A...)>;

    // False when the listener was already registered (or is empty).
    bool AddListener(Listener listener) {
        if (!listener || Find(listener) != _entries.end()) return false;
        _entries.push_back({std::move(listener), std::make_shared<bool>(true)});
        return true;
    }

    // False when the listener was not registered.
    bool RemoveListener(const Listener& listener) {
        auto it = Find(listener);
        if (it == _entries.end()) return false;
        *it->live = false;
        _entries.erase(it);
        return true;
    }

    void RemoveAllListeners() {
        for (auto& e : _entries) *e.live = false;
        _entries.clear();
    }

    void Dispatch(A... args) {
        const std::vector<Entry> snapshot = _entries;
        for (const auto& e : snapshot)
            if (*e.live) e.listener(args...);
    }

    std::size_t ListenerCount() const { return _entries.size(); }
    bool HasListener(const Listener& listener) const { return Find(listener) != _entries.end(); }

private:
    struct Entry {
        Listener listener;
        std::shared_ptr<bool> live;  // cleared on removal, read by dispatches in flight
    };

    auto Find(const Listener& listener) {
        return std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.listener == listener; });
    }
    auto Find(const Listener& listener) const {
        return std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.listener == listener; });
    }

    std::vector<Entry> _entries;
};

}  // namespace context
