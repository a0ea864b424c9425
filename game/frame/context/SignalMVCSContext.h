#pragma once
// The module context: its start signal, bound once to the module's start command, is
// dispatched as soon as the context has started, so a module runs from its creation on.
#include "engine/TypeName.h"
#include "game/ui/UIDefine.h"
#include "platform/context/Context.h"

// A list of screen views with their mediators, bound in list order by BindScreens.
template <class TView, class TMediator>
struct ScreenBinding {};
template <class... TBindings>
struct ScreenBindings {};

template <class TStartSignal>
class SignalMVCSContext : public context::Context {
public:
    explicit SignalMVCSContext(context::ContextView* view) : context::Context(view) {}

    // The framework's start, then the start signal.
    context::Context& Start() override {
        if (IsStarted()) return *this;
        context::Context::Start();
        if (auto signal = GetInjectionBinder().template GetInstance<TStartSignal>()) signal->Dispatch();
        return *this;
    }

protected:
    // Each module maps its bindings here, beginning with the form below.
    void MapBindings() override = 0;

    // The signal manager and the model become values shared with every context; the start
    // signal runs the start command once.
    template <class TSignalManager, class TModel, class TStartCommand>
    void MapBindings(TSignalManager* signalManager, TModel* model) {
        GetInjectionBinder().template Bind<TSignalManager>().ToValue(signalManager).CrossContext();
        GetInjectionBinder().template Bind<TModel>().ToValue(model).CrossContext();
        GetCommandBinder().template Bind<TStartSignal>().template To<TStartCommand>().Once();
    }

    // The screen's view gets its mediator, and the screen table records this context for the
    // screen of that view (a view class of no screen is logged there).
    template <class TView, class TMediator>
    void BindUIView() {
        GetMediationBinder().template Bind<TView, TMediator>();
        UIDefine::BindContext(engine::SimpleTypeName<TView>(), this);
    }

    template <class... TViews, class... TMediators>
    void BindScreens(ScreenBindings<ScreenBinding<TViews, TMediators>...>) {
        (BindUIView<TViews, TMediators>(), ...);
    }
};
