#pragma once
// Module contexts. A context is made with its context view (a component) and started: it adds
// its core components (the injection binder, the context view under kContextViewKey, the
// signal-driven command binder and the mediation binder), maps its bindings, runs its
// post-bindings and launches. Every context joins the first one, so cross-context bindings
// made in any of them are seen by all.
#include <memory>

#include "engine/Component.h"
#include "platform/context/CommandBinder.h"
#include "platform/context/InjectionBinder.h"
#include "platform/context/MediationBinder.h"

namespace context {

class ContextView;

class Context {
public:
    explicit Context(ContextView* view);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Core components, bindings, post-bindings, launch; a second call does nothing.
    virtual Context& Start();
    bool IsStarted() const { return _started; }

    InjectionBinder& GetInjectionBinder() { return _injectionBinder; }
    CommandBinder& GetCommandBinder() { return _commandBinder; }
    MediationBinder& GetMediationBinder() { return _mediationBinder; }
    ContextView* GetContextView() const { return _contextView.Get(); }

    // The views of this context register and leave through these.
    void AddView(View& view) { _mediationBinder.Register(view); }
    void RemoveView(View& view) { _mediationBinder.Remove(view); }

    // The first context still alive, which the later ones joined; null when none lives.
    static Context* FirstContext() { return s_First; }
    bool IsFirst() const { return s_First == this; }
    std::weak_ptr<const void> Lifetime() const { return _life; }

protected:
    virtual void AddCoreComponents();
    virtual void MapBindings() {}
    virtual void PostBindings() {}
    virtual void Launch() {}

private:
    engine::Ref<ContextView> _contextView;
    InjectionBinder _injectionBinder;
    CommandBinder _commandBinder;
    MediationBinder _mediationBinder;
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
    bool _started = false;

    static inline Context* s_First = nullptr;
    static inline std::weak_ptr<InjectionBinder::CrossContextStore> s_CrossContext;
};

// The component that holds a context; the context lives as long as the component.
class ContextView : public engine::Script {
public:
    ~ContextView() override;
    Context* GetContext() const { return _context.get(); }

    // Makes a context of this type with this view and starts it (replacing an earlier one).
    template <class TContext>
    TContext* CreateContext() {
        auto made = std::make_unique<TContext>(this);
        TContext* raw = made.get();
        _context = std::move(made);
        raw->Start();
        return raw;
    }

private:
    std::unique_ptr<Context> _context;
};

}  // namespace context
