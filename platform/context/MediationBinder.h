#pragma once
// Views, mediators and the mediation binder. A view is a component that registers with its
// context when the engine first runs it; a view type bound to a mediator type then gets a
// mediator component on its scene object, injected and told it was registered, and told again
// when the view is removed.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "platform/context/InjectionBinder.h"

namespace context {

class Context;
class ContextView;
class View;

class Mediator : public engine::Script, public IInjectable {
public:
    // The view this mediator serves.
    View* GetView() const { return _view.Get(); }
    virtual void OnRegister() {}
    virtual void OnRemove() {}
    // Runs OnRemove once after a registration, whoever asks first: the binder when the view goes,
    // or the mediator's own close.
    void Remove() {
        if (!_registered) return;
        _registered = false;
        OnRemove();
    }

protected:
    // For mediators registered by hand, outside a binder.
    void MarkRegistered() { _registered = true; }

private:
    friend class MediationBinder;
    engine::Ref<View> _view;
    bool _registered = false;
};

class View : public engine::Script, public IInjectable {
public:
    bool IsRegisteredWithContext() const { return _registered; }
    // The context this view registered with, while it lives.
    Context* GetContext() const;

protected:
    // Registers with the context of the nearest context view among the object and its parents,
    // or with the first context. Types that replace Start or OnDestroy call these first.
    void Start() override;
    void OnDestroy() override;

private:
    std::weak_ptr<const void> _contextLife;
    Context* _context = nullptr;
    bool _registered = false;
};

class MediationBinder {
public:
    explicit MediationBinder(InjectionBinder& injection) : _injection(injection) {}
    MediationBinder(const MediationBinder&) = delete;
    MediationBinder& operator=(const MediationBinder&) = delete;

    template <class TView, class TMediator>
        requires std::is_base_of_v<View, TView> && std::is_base_of_v<Mediator, TMediator>
    void Bind() {
        _bindings[typeid(TView)] = [](engine::SceneObject* o) -> Mediator* { return o->AddComponent<TMediator>(); };
    }
    template <class TView>
    void Unbind() { _bindings.erase(typeid(TView)); }
    template <class TView>
    bool IsBound() const { return _bindings.count(typeid(TView)) != 0; }

    // Injects the view and, when its type is bound, creates and registers its mediator.
    void Register(View& view);
    // Tells the view's mediator that the view is gone.
    void Remove(View& view);
    // The mediator of a registered view, while it lives.
    Mediator* MediatorOf(const View& view) const;

private:
    InjectionBinder& _injection;
    std::map<std::type_index, std::function<Mediator*(engine::SceneObject*)>> _bindings;
    std::unordered_map<const View*, engine::Ref<Mediator>> _mediators;
};

}  // namespace context
