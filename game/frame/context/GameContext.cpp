/*
 * Boots the game in two chained coroutines started by Execute. InitContextAsync binds the hubs,
 * starts the modules, initialises their models and hooks the ticks to the root; it then awaits
 * InitLoginAsync, which opens Home through GotoLogin and starts the remote configuration and the
 * SDKs. The order matters: modules need the hubs bound, and models must have loaded before they
 * tick. Most steps run inside Guarded, so a failure costs that step alone.
 */
#include "game/frame/context/GameContext.h"

#include <exception>

#include "engine/Scene.h"
#include "game/assets/audio/AudioManager.h"
#include "game/assets/scenes/SceneCommands.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/data/remote/GameRemoteConfigManager.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/CommonManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/ContextUtils.h"
#include "game/frame/context/GameRoot.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/IGSService.h"
#include "game/level/models/MatchContext.h"
#include "game/level/models/PlayerContext.h"
#include "game/services/native/AllSDKManager.h"
#include "game/services/native/GameGPManager.h"
#include "game/ui/screens/UIContext.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

// One boot step: what it throws is logged and the boot goes on.
template <class F>
void Guarded(F&& step) {
    // Covers only what is thrown while step itself runs. A callback that step merely hands over
    // runs later, outside this try, which is why the delayed load in GotoLogin guards its own
    // steps.
    try {
        step();
    } catch (const std::exception& e) {
        LogManager::LogException(e);
    } catch (...) {
        LogManager::LogError("GameStartCommand: a boot step failed with an unknown error");
    }
}

void UploadLogFiles() {
    Guarded([] {
        if (HttpManager* http = CommonManager::Instance()->HttpManager()) http->UploadLogFiles();
    });
}

// Null when there is no game record; InitLoginAsync then skips both the log upload and the sound
// switch.
std::shared_ptr<SystemSetting> DeviceSettings() {
    GameRecord* record = ManagerMediator::GameRecord();
    return record ? record->System() : nullptr;
}

}  // namespace

void GameContext::MapBindings() {
    SignalMVCSContext::MapBindings<GameSignalManager, GameModel, GameStartCommand>(GameSignalManager::Instance(),
                                                                                  GameModel::Instance());
    GetInjectionBinder().Bind<IGSService>().To<GSService>().ToSingleton().CrossContext();
    GetCommandBinder().Bind(GameSignalManager::Instance()->ServiceSignalManager.SendCGMessageSignal).To<SendCGMessageCommand>();
}

void GameStartCommand::Execute() { ContextEntranceUtils::StaticStartRoutine(InitContextAsync(_binder), "InitContextAsync"); }

// Handed to the remote configuration manager as its callback. The flag is set before the message
// goes out, so a receiver that reads it already sees the load as finished.
void GameStartCommand::GotoMain() {
    GameModel::Instance()->IsLoadRemoteConfigFinish = true;
    Message::Send(MsgType::LoadRemoteConfigFinish);
}

void GameStartCommand::GotoLogin() {
    Guarded([] {
        OpenUICommandParam param;
        param.UIName = UIDefine::Name::Home;
        UISignalManager::Instance()->OpenUISignal.Dispatch(param);
    });
    if (TaskQueueManager* timers = ManagerMediator::TaskQueueManager()) {
        // The lambda captures nothing, so it can run after the command and its routines are gone.
        // The load and the GP start are guarded separately: a failed load does not keep the other
        // from starting.
        timers->DelayAction(
            [] {
                // Objects kept across loads (the game root, the UI) stay.
                Guarded([] { engine::SceneManager::LoadScene(Game3DSceneName); });
                Guarded([] { com::velmora::ChannelSDK::GameGPManager::Instance()->InitWhenStart(); });
            },
            Game3DLoadDelaySeconds);
    }
}

engine::Routine GameStartCommand::InitContextAsync(context::InjectionBinder* binder) {
    co_await engine::NextFrame{};
    // Must come before the modules start: commands and mediators resolve both hubs from a binder
    // in InjectHubs.
    Guarded([binder] {
        if (!binder) return;
        binder->Bind<::CommonManager>().ToValue(::CommonManager::Instance()).ToSingleton().CrossContext();
        binder->Bind<::ClientSDKManager>().ToValue(::ClientSDKManager::Instance()).ToSingleton().CrossContext();
    });
    // Without a root, view stays null and the three modules below land at the scene's top level
    // too; the tick hooks further down are then skipped.
    GameRoot* root = GameRoot::Instance();
    engine::Transform* view = root ? root->GetTransform() : nullptr;
    // The UI module stands at the scene's top level.
    Guarded([] { ContextUtils::StartContext<UIRoot>(nullptr, nullptr); });
    // The model passed here joins the list walked below, so the order of these calls is the order
    // of Init. The UI module passes none, hence the separate hook for UIModel::Tick.
    Guarded([view] { ContextUtils::StartContext<MatchRoot>(view, MatchModel::Instance()); });
    Guarded([view] { ContextUtils::StartContext<PlayerRoot>(view, PlayerModel::Instance()); });
    Guarded([view] { ContextUtils::StartContext<SceneRoot>(view, SceneModel::Instance()); });
    co_await engine::NextFrame{};

    for (IModelSingleton* model : ContextUtils::AllModelSingletons()) {
        // The try sits inside the loop: when Init throws a standard exception, OnLoadData of that
        // model is skipped and the next model still gets its turn.
        try {
            model->Init();
            model->OnLoadData();
        } catch (const std::exception& e) {
            LogManager::LogException(e);
        }
    }
    // Hooked only after the loop, so no model is ticked by the root before its Init and OnLoadData
    // have had their turn.
    if (root) {
        root->UpdateEvent += engine::Event<float>::Handler::Bind(UIModel::Instance(), &UIModel::Tick);
        root->UpdateEvent += engine::Event<float>::Handler(&ContextUtils::TickModel);
    }
    UploadLogFiles();
    co_await InitLoginAsync();
}

engine::Routine GameStartCommand::InitLoginAsync() {
    LogManager::Log("InitLoginAsync");
    std::shared_ptr<SystemSetting> system = DeviceSettings();
    if (system && system->IsUploadLogFiles) {
        LogManager::LogDataInfo(LogManager::DaDianDefine::InitAfterHotUpdate_1);
        UploadLogFiles();
    }
    LogManager::Log("InitLoginAsync::UploadLogFiles end");
    if (system && !system->IsSoundEffectOn) {
        Guarded([] {
            if (::AudioManager* audio = ManagerMediator::AudioManager()) audio->StopAudio(::AudioManager::AudioSetType::Short);
        });
    }
    co_await engine::NextFrame{};
    GotoLogin();
    Guarded([] { GameRemoteConfigManager::Instance()->Init(&GameStartCommand::GotoMain); });
    Guarded([] { com::velmora::ChannelSDK::AllSDKManager::InitSDK(); });
}
