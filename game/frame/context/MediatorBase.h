#pragma once
// Base of the module mediators.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/frame/context/IContextInjectInterface.h"
#include "platform/context/MediationBinder.h"

class CommonManager;
class ClientSDKManager;

class MediatorBase : public context::Mediator, public IContextInjectInterface {
public:
    engine::SceneObject* GetContextView() const override { return _contextView.Get(); }
    void SetContextView(engine::SceneObject* contextView) override { _contextView = contextView; }

    // The two hubs, as the boot binds them; null before that. The UI signals and the screen
    // manager join here with the UI framework.
    ::CommonManager* CommonManager = nullptr;
    ::ClientSDKManager* ClientSDKManager = nullptr;

    void Inject(context::InjectionBinder& binder) override {
        InjectContextView(binder);
        InjectHubs(binder, CommonManager, ClientSDKManager);
    }

protected:
    MediatorBase() = default;

private:
    engine::Ref<engine::SceneObject> _contextView;
};
