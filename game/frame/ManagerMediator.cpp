/*
 * Gives code anywhere a short way to the services of two hubs, CommonManager for the logic side
 * and ClientSDKManager for the scene side. Each call fetches the hub, then reads the member from
 * it, and gives null when either is absent, so callers must check the result. The pointers are
 * borrowed: the hubs keep the objects, and a caller should ask again instead of storing one. Types
 * are written with a leading :: because the methods bear the same names and hide them inside the
 * class.
 */
#include "game/frame/ManagerMediator.h"

#include "game/frame/ClientSDKManager.h"

namespace {

// Takes a pointer to one of CommonManager's getters and works out the service type from it:
// From(&CommonManager::GuidGenerator) gives a ::GuidGenerator*. Null comes back when there is no
// hub, or when the hub's constructor failed before it made that member.
template <class M>
M* From(M* (CommonManager::*member)() const) {
    CommonManager* hub = CommonManager::Instance();
    return hub ? (hub->*member)() : nullptr;
}

}  // namespace

::DataManager* ManagerMediator::DataManager() { return From(&CommonManager::DataManager); }
::ConfigManager* ManagerMediator::ConfigManager() {
    ::DataManager* data = DataManager();
    // The data manager hands out its configs by reference, and the address taken here is usable no
    // longer than that object lives. The texts below work the same way.
    return data ? &data->ConfigManager() : nullptr;
}
::TextDict* ManagerMediator::TextDict() {
    ::DataManager* data = DataManager();
    return data ? &data->TextDict() : nullptr;
}
::GuidGenerator* ManagerMediator::GuidGenerator() { return From(&CommonManager::GuidGenerator); }
::SystemTimeManager* ManagerMediator::SystemTimeManager() { return From(&CommonManager::SystemTimeManager); }
::CentreServerSystemTimeManager* ManagerMediator::CentreServerSystemTimeManager() {
    return From(&CommonManager::CentreServerSystemTimeManager);
}
::TaskQueueManager* ManagerMediator::TaskQueueManager() { return From(&CommonManager::TaskQueueManager); }
::DailyRefreshTimeManager* ManagerMediator::DailyRefreshTimeManager() {
    return From(&CommonManager::DailyRefreshTimeManager);
}
::CentreServerDailyRefreshTimeManager* ManagerMediator::CentreServerDailyRefreshTimeManager() {
    return From(&CommonManager::CentreServerDailyRefreshTimeManager);
}

engine::Camera* ManagerMediator::SceneCamera() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->SceneCamera.Get() : nullptr;
}
void ManagerMediator::SetSceneCamera(engine::Camera* camera) {
    // Without a hub the camera is dropped silently, and a later read does not find it.
    if (ClientSDKManager* hub = ClientSDKManager::Instance()) hub->SceneCamera = camera;
}
engine::Camera* ManagerMediator::SceneCameraTemp() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    // A second camera slot beside SceneCamera; setting one leaves the other as it was.
    return hub ? hub->SceneCameraTemp.Get() : nullptr;
}
void ManagerMediator::SetSceneCameraTemp(engine::Camera* camera) {
    if (ClientSDKManager* hub = ClientSDKManager::Instance()) hub->SceneCameraTemp = camera;
}
::AudioManager* ManagerMediator::AudioManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->AudioManager.get() : nullptr;
}
::DynamicSceneManager* ManagerMediator::DynamicSceneManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->DynamicSceneManager.get() : nullptr;
}
::PrefabPoolManager* ManagerMediator::PrefabPoolManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->PrefabPoolManager.get() : nullptr;
}
::PrefabPoolManager* ManagerMediator::ScenePreloadedPrefabPoolManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    // The three prefab pools share one type but are separate members of the hub, so the compiler
    // cannot notice when a caller asks for the wrong one.
    return hub ? hub->ScenePreloadedPrefabPoolManager.get() : nullptr;
}
::UIDynamicEffectManager* ManagerMediator::UIDynamicEffectManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->UIDynamicEffectManager.get() : nullptr;
}
::ActorObjectManager* ManagerMediator::ActorObjectManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->ActorObjectManager.get() : nullptr;
}

::EffectManager* ManagerMediator::EffectManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->EffectManager.get() : nullptr;
}

::EffectSegmentManager* ManagerMediator::EffectSegmentManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->EffectSegmentManager.get() : nullptr;
}
::PrefabPoolManager* ManagerMediator::UIModelPreloadedPrefabPoolManager() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->UIModelPreloadedPrefabPoolManager.get() : nullptr;
}
::ScreenDevice* ManagerMediator::ScreenDevice() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    return hub ? hub->ScreenDevice.get() : nullptr;
}
::GameRecord* ManagerMediator::GameRecord() {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    // Null is an expected answer here: HttpManager::WWWUpload, for one, then sends an empty
    // account name.
    return hub ? hub->GameRecord.get() : nullptr;
}
