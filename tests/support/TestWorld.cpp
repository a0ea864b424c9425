#include "tests/support/TestWorld.h"

#include <chrono>

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Material.h"
#include "engine/NativeBridge.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SortingLayer.h"
#include "engine/Scene.h"
#include "game/assets/audio/AudioManager.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/assets/scenes/SceneCommands.h"
#include "game/assets/scenes/SceneHooks.h"
#include "engine/WebRequest.h"
#include "engine/World.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/assets/loaders/RAssetBundleLoader.h"
#include "game/assets/loaders/RDebuggerObjectTool.h"
#include "game/assets/loaders/RFontLoader.h"
#include "game/assets/loaders/RSkeletonDataAssetLoader.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/EncryptUtil.h"
#include "game/core/ImageHelper.h"
#include "game/core/PathUtils.h"
#include "game/core/ReflectionUtils.h"
#include "game/core/Singleton.h"
#include "game/frame/ManagerMediator.h"
#include "game/data/ConfigSettings.h"
#include "game/data/DataManager.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/ContextUtils.h"
#include "game/frame/context/GameRoot.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/shell/DownloadManager.h"
#include "game/frame/shell/Shell.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/models/MatchModel.h"
#include "game/level/board/MahjongControl.h"
#include "game/level/board/PlayTrace.h"
#include "game/meta/HomeUIView.h"
#include "game/meta/shop/PurchaseService.h"
#include "game/presentation/cameras/CameraGaussianBlurPostEffect.h"
#include "game/ui/widgets/EventTriggerListener.h"
#include "game/ui/widgets/UIDragAndDropObject.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/UIDefine.h"
#include "game/services/native/AllSDKManager.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/redpacket/NetworkManager.h"
#include "game/services/userreport/ZorrelDefine.h"
#include "game/services/userreport/ZorrelUserData.h"
#include "game/ui/screens/UIMediator.h"
#include "platform/patch/PatchRuntime.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/GamesService.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/NativeStandIns.h"
#include "platform/sdk/PurchaseStandIn.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/tween/Tween.h"
#include "toolkit/IntPreferences.h"
#include "toolkit/Message.h"
#include "toolkit/Singleton.h"

void ResetWorld() {
    // Stand-in threads and requests first, so no answer arrives while the world is torn down
    // (the requests' frame hook lives in the world).
    engine::WebRequest::ShutdownAll();
    engine::NativeBridge::ResetForTests();
    sdk::NativeStandIns::ResetForTests();
    sdk::Haptics::ResetForTests();
    sdk::RemoteConfig::ResetForTests();
    sdk::GamesService::ResetForTests();
    sdk::PurchaseStandIn::ResetForTests();
    PurchaseService::ResetForTests();
    sdk::Attribution::ResetForTests();
    RSpriteLoader::ResetForTests();
    UIDragAndDropObject::ResetForTests();
    AbstractResourceLoader::ResetForTests();
    RFontLoader::ResetForTests();
    RSkeletonDataAssetLoader::ResetForTests();
    RDebuggerObjectTool::ResetForTests();
    RAssetBundleLoader::NewAssetBundleLoaderEvent.Clear();
    RAssetBundleLoader::AssetBundlerLoaderErrorEvent.Clear();
    // Kept templates hold objects of the old world; they go with it.
    engine::Resources::ResetForTests();
    engine::SceneManager::ResetForTests();
    engine::Shader::ResetForTests();
    // Before the world goes: the tweens' frame hook lives in it.
    tween::Tweens::ResetForTests();
    engine::SortingLayer::ResetForTests();
    EventTriggerListener::ResetForTests();
    engine::World::Reset();
    // The device clock stands at a fixed morning: what runs by the hour of day (the evening's
    // win streak, daily refreshes) must not change with the hour the tests run at. The clock
    // still moves with the frames; a test that needs another hour pins its own.
    engine::WallClock::PinTo(std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours{9});
    engine::KeyValueStore::ResetForTests();
    // Every test draws from the sequence a new process starts with, whatever ran before it.
    engine::Random::ResetForTests();
    SingletonSupport::ResetAllForTests();
    Halvex::SingletonSupport::ResetAllForTests();
    Halvex::IntPreferences::ResetForTests();
    ContextEntranceUtils::ResetForTests();
    GameRoot::ResetForTests();
    Shell::ResetForTests();
    PathUtils::ResetForTests();
    EncryptUtil::ResetForTests();
    ConfigSettings::ResetForTests();
    ContextUtils::ResetForTests();
    patch::PatchRuntime::ResetForTests();
    Message::ResetForTests();
    Halvex::Message::ResetForTests();
    ReflectionUtils::ResetForTests();
    SystemTimeManager::ResetForTests();
    CountDownTimeManager::TimeCalc::ResetForTests();
    DownloadManager::ResetForTests();
    CommonManager::ResetForTests();
    LogManager::ResetForTests();
    ImageHelper::ResetForTests();
    AudioManager::ResetForTests();
    SceneHooks::ResetForTests();
    SceneRoot::ResetForTests();
    TableTemplates::ResetIndexesForTests();
    sdk::Analytics::ResetForTests();
    ThinkSDK::ResetForTests();
    LanguageManager::ResetForTests();
    PlayTrace::ResetForTests();
    MahjongControl::IsMouseDown = false;
    CameraGaussianBlurPostEffect::ResetForTests();
    MatchModel::ResetForTests();
    HomeUIView::ResetForTests();
    UIDefine::ResetForTests();
    AutoUIInjectFactory::ResetForTests();
    com::velmora::ChannelSDK::AllSDKManager::ResetForTests();
    ThirdInnerSdk::ZorrelDefine::ResetForTests();
    ThirdInnerSdk::UserSetting::ResetForTests();
    RedPacket::NetworkManager::ResetForTests();
}
