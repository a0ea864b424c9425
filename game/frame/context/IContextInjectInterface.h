#pragma once
// What every command, mediator and view of a module context receives: the context view, the
// scene object of the module's root.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "platform/context/InjectionBinder.h"

class CommonManager;
class ClientSDKManager;
class UISignalManager;
class UIModel;

class IContextInjectInterface {
public:
    virtual ~IContextInjectInterface() = default;
    virtual engine::SceneObject* GetContextView() const = 0;
    virtual void SetContextView(engine::SceneObject* contextView) = 0;

protected:
    // The injection shared by the three bases.
    void InjectContextView(context::InjectionBinder& binder) {
        SetContextView(binder.GetInstance<engine::SceneObject>(context::kContextViewKey).get());
    }
    // The service hub and the scene-service hub of the commands and mediators.
    static void InjectHubs(context::InjectionBinder& binder, CommonManager*& commonManager,
                           ClientSDKManager*& clientSDKManager);
    // The UI signals and the screen manager, as the UI context binds them.
    static void InjectUI(context::InjectionBinder& binder, UISignalManager*& signalManager, UIModel*& model);
};
