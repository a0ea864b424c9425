/*
 * Ties a view to a context when it starts and to a mediator when its type is bound, and undoes
 * both when the view is destroyed.
 */
#include "platform/context/MediationBinder.h"

#include "engine/Log.h"
#include "platform/context/Context.h"

namespace context {

Context* View::GetContext() const { return _contextLife.expired() ? nullptr : _context; }

void View::Start() {
    if (_registered) return;
    ContextView* holder = GetSceneObject()->GetComponentInParent<ContextView>(true);
    Context* found = holder && holder->GetContext() ? holder->GetContext() : Context::FirstContext();
    if (!found) {
        engine::Log::Warning("A view found no context to register with: " + GetSceneObject()->Name());
        return;
    }
    _context = found;
    _contextLife = found->Lifetime();
    _registered = true;
    found->AddView(*this);
}

void View::OnDestroy() {
    if (Context* c = GetContext(); c && _registered) c->RemoveView(*this);
    _registered = false;
}

void MediationBinder::Register(View& view) {
    _injection.InjectInto(view);
    // The lookup uses the view's exact run-time type, so a type derived from a bound one gets no
    // mediator unless it is bound itself.
    auto it = _bindings.find(typeid(view));
    if (it == _bindings.end()) return;
    Mediator* mediator = it->second(view.GetSceneObject());
    if (!mediator) return;
    mediator->_view = &view;
    _mediators[&view] = mediator;
    _injection.InjectInto(*mediator);
    // Marked before OnRegister runs, so a mediator that closes itself in there still gets its
    // OnRemove.
    mediator->_registered = true;
    mediator->OnRegister();
}

void MediationBinder::Remove(View& view) {
    auto it = _mediators.find(&view);
    if (it == _mediators.end()) return;
    // Taken out of the map before OnRemove runs, so a second Remove from inside it finds nothing.
    engine::Ref<Mediator> mediator = it->second;
    _mediators.erase(it);
    if (mediator) mediator->Remove();
}

Mediator* MediationBinder::MediatorOf(const View& view) const {
    auto it = _mediators.find(&view);
    return it == _mediators.end() ? nullptr : it->second.Get();
}

}  // namespace context
