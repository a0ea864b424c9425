#pragma once
// Base of the module commands: filled by injection each time a command object is made for an
// execution.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/frame/context/IContextInjectInterface.h"
#include "platform/context/CommandBinder.h"

class CommandBase : public context::Command, public IContextInjectInterface {
public:
    engine::SceneObject* GetContextView() const override { return _contextView.Get(); }
    void SetContextView(engine::SceneObject* contextView) override { _contextView = contextView; }

    // The service hub, the scene-service hub, the UI signals, the screen manager and the
    // data manager join the injected values here as those services land.
    void Inject(context::InjectionBinder& binder) override { InjectContextView(binder); }

protected:
    CommandBase() = default;

private:
    engine::Ref<engine::SceneObject> _contextView;
};
