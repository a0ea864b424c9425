#include "game/frame/context/IContextInjectInterface.h"

#include "game/frame/ClientSDKManager.h"
#include "game/frame/CommonManager.h"

void IContextInjectInterface::InjectHubs(context::InjectionBinder& binder, CommonManager*& commonManager,
                                         ClientSDKManager*& clientSDKManager) {
    commonManager = binder.GetInstance<CommonManager>().get();
    clientSDKManager = binder.GetInstance<ClientSDKManager>().get();
}
