#pragma once
// The static locator of the hubs' services. Each call looks the member up again, so it always
// gives the hub's current member; nothing is cached. Reading one creates its hub when needed.
#include "engine/Camera.h"
#include "game/data/DataManager.h"
#include "game/frame/CommonManager.h"

class ActorObjectManager;
class AudioManager;
class DynamicSceneManager;
class EffectManager;
class EffectSegmentManager;
class GameRecord;
class PrefabPoolManager;
class ScreenDevice;
class UIDynamicEffectManager;

class ManagerMediator {
public:
    // The hub's table store, its configs and its texts: there before the tables are loaded.
    static ::DataManager* DataManager();
    static ::ConfigManager* ConfigManager();
    static ::TextDict* TextDict();
    static ::GuidGenerator* GuidGenerator();
    static ::SystemTimeManager* SystemTimeManager();
    static ::CentreServerSystemTimeManager* CentreServerSystemTimeManager();
    static ::TaskQueueManager* TaskQueueManager();
    static ::DailyRefreshTimeManager* DailyRefreshTimeManager();
    static ::CentreServerDailyRefreshTimeManager* CentreServerDailyRefreshTimeManager();

    // The scene-service hub's members; null while there is no hub.
    static engine::Camera* SceneCamera();
    static void SetSceneCamera(engine::Camera* camera);
    static engine::Camera* SceneCameraTemp();
    static void SetSceneCameraTemp(engine::Camera* camera);
    static ::AudioManager* AudioManager();
    static ::DynamicSceneManager* DynamicSceneManager();
    static ::PrefabPoolManager* PrefabPoolManager();
    static ::PrefabPoolManager* ScenePreloadedPrefabPoolManager();
    static ::PrefabPoolManager* UIModelPreloadedPrefabPoolManager();
    static ::UIDynamicEffectManager* UIDynamicEffectManager();
    static ::ActorObjectManager* ActorObjectManager();
    static ::EffectManager* EffectManager();
    static ::EffectSegmentManager* EffectSegmentManager();
    static ::ScreenDevice* ScreenDevice();
    static ::GameRecord* GameRecord();
};
