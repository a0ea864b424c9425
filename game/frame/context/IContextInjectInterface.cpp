/*
 * Resolves the shared services for commands, mediators and views, kept out of the header so that
 * it can do with forward declarations of the four classes.
 */
#include "game/frame/context/IContextInjectInterface.h"

#include "game/frame/ClientSDKManager.h"
#include "game/frame/CommonManager.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"

// Overwrites both caller fields with raw pointers that carry no ownership.
void IContextInjectInterface::InjectHubs(context::InjectionBinder& binder, CommonManager*& commonManager,
                                         ClientSDKManager*& clientSDKManager) {
    commonManager = binder.GetInstance<CommonManager>().get();
    clientSDKManager = binder.GetInstance<ClientSDKManager>().get();
}

void IContextInjectInterface::InjectUI(context::InjectionBinder& binder, UISignalManager*& signalManager,
                                       UIModel*& model) {
    signalManager = binder.GetInstance<UISignalManager>().get();
    model = binder.GetInstance<UIModel>().get();
}
