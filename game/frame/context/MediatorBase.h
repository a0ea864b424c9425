#pragma once
// Base of the module mediators.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/frame/context/IContextInjectInterface.h"
#include "platform/context/MediationBinder.h"

class CommonManager;
class ClientSDKManager;
class UISignalManager;
class UIModel;

class MediatorBase : public context::Mediator, public IContextInjectInterface {
public:
    engine::SceneObject* GetContextView() const override { return _contextView.Get(); }
    void SetContextView(engine::SceneObject* contextView) override { _contextView = contextView; }

    // The two hubs, as the boot binds them; null before that.
    ::CommonManager* CommonManager = nullptr;
    ::ClientSDKManager* ClientSDKManager = nullptr;
    // The UI signals and the screen manager, as the UI context binds them; null before that.
    ::UISignalManager* UISignalManager = nullptr;
    ::UIModel* UIModel = nullptr;

    void Inject(context::InjectionBinder& binder) override {
        InjectContextView(binder);
        InjectHubs(binder, CommonManager, ClientSDKManager);
        InjectUI(binder, UISignalManager, UIModel);
    }

protected:
    MediatorBase() = default;

private:
    engine::Ref<engine::SceneObject> _contextView;
};
