#pragma once
// Base of the module mediators.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/frame/context/IContextInjectInterface.h"
#include "platform/context/MediationBinder.h"

class MediatorBase : public context::Mediator, public IContextInjectInterface {
public:
    engine::SceneObject* GetContextView() const override { return _contextView.Get(); }
    void SetContextView(engine::SceneObject* contextView) override { _contextView = contextView; }

    // The service hub, the scene-service hub, the UI signals and the screen manager join the
    // injected values here as those services land.
    void Inject(context::InjectionBinder& binder) override { InjectContextView(binder); }

protected:
    MediatorBase() = default;

private:
    engine::Ref<engine::SceneObject> _contextView;
};
