/*
 * Joins a new context to the cross-context store of the contexts still alive, then starts it once
 * through a fixed sequence of steps.
 */
#include "platform/context/Context.h"

#include "engine/SceneObject.h"

namespace context {

namespace {
std::shared_ptr<InjectionBinder::CrossContextStore> JoinCrossContext(
    std::weak_ptr<InjectionBinder::CrossContextStore>& shared) {
    // The static keeps only a weak hold, so the store dies with its last holder, and a context
    // made after that starts with an empty one.
    auto store = shared.lock();
    if (!store) {
        store = std::make_shared<InjectionBinder::CrossContextStore>();
        shared = store;
    }
    return store;
}
}  // namespace

Context::Context(ContextView* view)
    : _contextView(view),
      _injectionBinder(JoinCrossContext(s_CrossContext)),
      _commandBinder(_injectionBinder),
      _mediationBinder(_injectionBinder) {
    if (!s_First) s_First = this;
}

Context::~Context() {
    if (s_First == this) s_First = nullptr;
}

Context& Context::Start() {
    if (_started) return *this;
    // Set before the steps run, so a Start called from inside one of them returns at once.
    _started = true;
    AddCoreComponents();
    MapBindings();
    PostBindings();
    Launch();
    return *this;
}

void Context::AddCoreComponents() {
    _injectionBinder.Bind<InjectionBinder>().ToValue(&_injectionBinder);
    _injectionBinder.Bind<CommandBinder>().ToValue(&_commandBinder);
    _injectionBinder.Bind<MediationBinder>().ToValue(&_mediationBinder);
    engine::SceneObject* viewObject = _contextView ? _contextView->GetSceneObject() : nullptr;
    _injectionBinder.Bind<engine::SceneObject>(std::string(kContextViewKey)).ToValue(viewObject);
}

ContextView::~ContextView() = default;

}  // namespace context
