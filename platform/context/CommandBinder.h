#pragma once
// The signal-driven command binder: a signal bound to command types runs them on every
// dispatch. Each run makes a fresh command object, injects it, hands it the signal's payload
// when its Execute takes one, and calls Execute. A once-only binding is gone after its first
// dispatch, before its commands run, so a dispatch from inside them runs nothing.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/context/InjectionBinder.h"
#include "platform/context/Signal.h"

namespace context {

// Base of the commands. Commands are held by shared pointer while they run, so work that
// outlives Execute (a routine) can keep its command alive with shared_from_this.
class Command : public IInjectable, public std::enable_shared_from_this<Command> {};

class CommandBinder {
    struct BindingBase {
        virtual ~BindingBase() = default;
        virtual void Detach() = 0;
        const SignalBase* signal = nullptr;
        std::weak_ptr<const void> signalLife;
        bool once = false;
    };

    template <class... A>
    struct TypedBinding final : BindingBase {
        void Detach() override {
            if (!signalLife.expired()) typed->RemoveListener(Signal<A...>::Listener::WithToken(this, [](A...) {}));
        }
        Signal<A...>* typed = nullptr;
        std::shared_ptr<Signal<A...>> owned;  // a signal bound by type lives with its binding
        std::vector<std::function<void(A...)>> commands;
    };

public:
    explicit CommandBinder(InjectionBinder& injection) : _injection(injection) {}
    ~CommandBinder() {
        for (auto& b : _bindings) b->Detach();
    }
    CommandBinder(const CommandBinder&) = delete;
    CommandBinder& operator=(const CommandBinder&) = delete;

    template <class... A>
    class Binding {
    public:
        template <class C>
        Binding& To() {
            _binding->commands.push_back([&injection = _injection](A... args) { Run<C, A...>(injection, args...); });
            return *this;
        }
        Binding& Once() {
            _binding->once = true;
            return *this;
        }

    private:
        friend class CommandBinder;
        Binding(TypedBinding<A...>* binding, InjectionBinder& injection) : _binding(binding), _injection(injection) {}
        TypedBinding<A...>* _binding;
        InjectionBinder& _injection;
    };

    // Binds the signal instance of this type that the injection binder holds (bound there as a
    // singleton when it is not bound yet). Binding a bound signal again adds to its commands.
    template <class S>
    auto Bind() {
        if (!_injection.HasBinding<S>()) _injection.Bind<S>().ToSingleton();
        std::shared_ptr<S> signal = _injection.GetInstance<S>();
        auto binding = BindSignal(static_cast<typename SignalOf<S>::type&>(*signal));
        if (!binding._binding->owned) binding._binding->owned = signal;
        return binding;
    }

    // Binds a signal owned elsewhere.
    template <class S>
    auto Bind(S& signal) {
        return BindSignal(static_cast<typename SignalOf<S>::type&>(signal));
    }

    template <class S>
    void Unbind() {
        if (auto signal = _injection.GetInstance<S>()) Unbind(*signal);
    }
    void Unbind(const SignalBase& signal) {
        for (auto it = _bindings.begin(); it != _bindings.end(); ++it) {
            if ((*it)->signal != &signal) continue;
            (*it)->Detach();
            _bindings.erase(it);
            return;
        }
    }

    bool IsBound(const SignalBase& signal) const { return FindBinding(signal) != nullptr; }

private:
    // The Signal<A...> base of a signal type.
    template <class S>
    struct SignalOf {
        template <class... A>
        static Signal<A...> Pick(Signal<A...>*);
        using type = decltype(Pick(static_cast<S*>(nullptr)));
    };

    template <class C, class... A>
    static void Run(InjectionBinder& injection, A... args) {
        auto command = std::make_shared<C>();
        injection.InjectInto(*command);
        if constexpr (requires { command->Execute(args...); })
            command->Execute(args...);
        else
            command->Execute();
    }

    BindingBase* FindBinding(const SignalBase& signal) const {
        for (const auto& b : _bindings)
            if (b->signal == &signal) return b.get();
        return nullptr;
    }

    template <class... A>
    Binding<A...> BindSignal(Signal<A...>& signal) {
        if (auto* existing = FindBinding(signal)) return Binding<A...>(static_cast<TypedBinding<A...>*>(existing), _injection);
        auto binding = std::make_unique<TypedBinding<A...>>();
        TypedBinding<A...>* raw = binding.get();
        raw->signal = &signal;
        raw->signalLife = signal.Lifetime();
        raw->typed = &signal;
        signal.AddListener(Signal<A...>::Listener::WithToken(raw, [this, raw](A... args) { Fire<A...>(raw, args...); }));
        _bindings.push_back(std::move(binding));
        return Binding<A...>(raw, _injection);
    }

    template <class... A>
    void Fire(TypedBinding<A...>* binding, A... args) {
        auto commands = binding->commands;
        if (binding->once) Unbind(*binding->signal);  // destroys the binding
        for (const auto& run : commands) run(args...);
    }

    InjectionBinder& _injection;
    std::vector<std::unique_ptr<BindingBase>> _bindings;
};

}  // namespace context
