/*
 * Carries a scene switch from request to finish as a chain of signals and coroutines.
 * ChangeSceneCommand clears the old scene over several frames, sets the new scene id and sends
 * LoadSceneSignal; LoadSceneCommand then runs a queue whose single task sends PreloadSceneSignal
 * and waits for two completion flags. Two preload routines raise those flags, after which
 * AfterSceneLoad reports the finish and lets the next switch begin. The stages share their state
 * through the SceneModel singleton, where IsChangeScene holds back a second switch while one is
 * running.
 */
#include "game/assets/scenes/SceneCommands.h"

#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/assets/audio/AudioManager.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/assets/scenes/DynamicSceneManager.h"
#include "game/assets/scenes/SceneLoadingUIView.h"
#include "game/assets/scenes/SceneHooks.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/presentation/demo/PresentationDemoUIView.h"
#include "game/ui/effects/UIDynamicEffectManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/screens/UISignalManager.h"

namespace {

// The static routines and queued lambdas run without a command instance, so they reach the model
// here and not through the injected Model.
SceneModel& SceneState() { return *SceneModel::Instance(); }
SceneSignalManager::CommandManager& Signals() { return SceneSignalManager::Instance()->CommandSignalManager; }
UISignalManager& UISignals() { return *UISignalManager::Instance(); }

void PrintWatch(const std::string& name) {
    if (LogManager* log = LogManager::Instance()) log->PrintWatch(name);
}

// A value counts as set only if the enum's table has a name for it; this is how an absent scene or
// screen is told from a real one.
template <class E>
bool IsMember(E value) {
    return EnumTableOf<E>().NameOf(value) != nullptr;
}

}  // namespace

void SceneBaseCommand::Inject(context::InjectionBinder& binder) {
    CommandBase::Inject(binder);
    Model = binder.GetInstance<SceneModel>().get();
    SignalManager = binder.GetInstance<SceneSignalManager>().get();
}

// The time scale and the input mask are reset at once, even when the switch itself has to wait its
// turn.
void ChangeSceneCommand::Execute(CommandParam param) {
    engine::Time::SetTimeScale(1);
    if (SceneHooks::SetUIMaskShow) SceneHooks::SetUIMaskShow(false);
    SceneState().IsFirstEnterScene = !IsMember(SceneState().CurrentSceneId());
    // Captures the parameter by value because it may run after Execute has returned. IsChangeScene
    // goes up first, so a request made from here on has to wait until AfterSceneLoad lowers it.
    auto start = [param] {
        SceneState().IsChangeScene = true;
        if (LogManager* log = LogManager::Instance()) log->StartWatch();
        // Used when the loading screen is hidden: the close is held back by 0.05, then the value
        // returns to 0.
        SceneState().NextLoadingCloseDelayTime = ChangeSceneCloseDelayTime;
        Signals().ShowOrHideSceneLoadingSignal.Dispatch(true);
        ContextEntranceUtils::StaticStartRoutine(UnloadOldScene(param));
    };
    if (TaskQueueManager* tasks = ManagerMediator::TaskQueueManager()) {
        tasks->DelayAction(start, [] { return !SceneState().IsChangeScene; });
    } else if (!SceneState().IsChangeScene) {
        start();
    } else {
        LogManager::LogError("场景切换中, 无法排队: ", static_cast<int>(param.SceneId));
    }
}

// Takes the parameter by value, since the routine is suspended across frames and a reference to
// the caller's copy could dangle.
engine::Routine ChangeSceneCommand::UnloadOldScene(CommandParam param) {
    PrintWatch("卸载旧场景");
    co_await engine::NextFrame{};
    // A forward switch records the scene being left and its open screens, which must happen before
    // the close-all signal below. A return adds no entry, because it goes back along this list.
    if (!param.IsReturnToOldScene) {
        SceneModel::OpenedSceneData opened;
        SceneModel::OpenedSceneData::SetValue(opened, SceneState().CurrentSceneId(),
                                              SceneHooks::FullScreenUINames ? SceneHooks::FullScreenUINames() : SceneHooks::Names{},
                                              SceneHooks::PopupUINames ? SceneHooks::PopupUINames() : SceneHooks::PopupNames{});
        SceneState().OpenedScenes.push_back(std::move(opened));
    }
    if (SceneHooks::HideBroadcastBar) SceneHooks::HideBroadcastBar();
    UISignals().ShowOrHideSceneBackgroundSignal.Dispatch(false, static_cast<SpriteId>(-1));
    if (SceneHooks::HideBattleCanvas) SceneHooks::HideBattleCanvas();
    UISignals().CloseAllUIBeforeChangeSceneSignal.Dispatch();
    if (SceneHooks::HideWaitServerResponse) SceneHooks::HideWaitServerResponse();
    if (UIDynamicEffectManager* effects = ManagerMediator::UIDynamicEffectManager()) effects->Clear();
    if (AudioManager* audio = ManagerMediator::AudioManager()) audio->UnPauseAudio(AudioManager::AudioSetType::Music);
    // The dressing returns its copies to their pools here, so this has to come before any pools
    // are deleted.
    if (DynamicSceneManager* dressing = ManagerMediator::DynamicSceneManager()) dressing->Clear();
    if (ActorObjectManager* actors = ManagerMediator::ActorObjectManager()) actors->Destroy();
    if (SceneHooks::ClearEffects) SceneHooks::ClearEffects();
    // The scene-preloaded pools belong to a separate manager that is not touched here, so the
    // dressing can reuse their copies on a later visit.
    if (PrefabPoolManager* pools = ManagerMediator::PrefabPoolManager()) pools->DeleteAllPrefabPools();
    co_await engine::NextFrame{};
    if (SceneHooks::DestroyAllCachedUIViews) SceneHooks::DestroyAllCachedUIViews();
    co_await engine::NextFrame{};
    co_await StartToLoadSceneAsync(std::move(param));
}

engine::Routine ChangeSceneCommand::StartToLoadSceneAsync(CommandParam param) {
    SceneState().IsPreloadSceneComplete = false;
    SceneState().IsPreloadOtherComplete = false;
    // Must come before the screens open and the load starts: it also sets the table row that
    // CurrentSceneType reads.
    SceneState().SetCurrentSceneId(param.SceneId);
    ShowUIsAfterChangeScene(param.Clone());
    // Repeats as long as a pass lowers the count. With counts of 5, 2 and 2 the second pass frees
    // nothing and the loop ends; without that check, loaders that cannot go yet would keep it
    // spinning.
    while (AbstractResourceLoader::UnUsedLoaderCount() > 0) {
        const int before = AbstractResourceLoader::UnUsedLoaderCount();
        AbstractResourceLoader::DoGarbageCollect();
        if (AbstractResourceLoader::UnUsedLoaderCount() >= before) break;  // nothing more goes
    }
    auto unload = engine::Resources::UnloadUnusedAssets();
    co_await unload;
    co_await engine::NextFrame{};
    // Drops every listener, not just the previous switch's EndAction, which would otherwise run
    // again. Anything else that wants this signal for the coming load must subscribe after this
    // point.
    Signals().OnLoadSceneFinishStep2Signal.RemoveAllListeners();
    if (param.EndAction) {
        auto end = param.EndAction;
        Signals().OnLoadSceneFinishStep2Signal.AddListener(context::Signal<>::Listener::WithToken(&Signals(), [end] { end(); }));
    }
    // Emptied even when this switch brings no action, so an earlier switch's action cannot fire
    // for the new scene's camera.
    Signals().OnAfterShowCameraSignal.RemoveAllListeners();
    if (param.AfterShowCameraAction) {
        auto shown = param.AfterShowCameraAction;
        Signals().OnAfterShowCameraSignal.AddListener(context::Signal<>::Listener::WithToken(&Signals(), [shown] { shown(); }));
        param.AfterShowCameraAction = nullptr;
    }
    Signals().LoadSceneSignal.Dispatch();
}

void ChangeSceneCommand::ShowUIsAfterChangeScene(const CommandParam& param) {
    auto& opened = SceneState().OpenedScenes;
    if (param.IsReturnToOldScene) {
        // Searches from the newest entry and drops those after the match, keeping the match
        // itself. With entries A, B, C and a return to B, the list becomes A, B and B's screens
        // are handed back below. Without a match nothing is dropped and the last entry is used.
        for (std::size_t i = opened.size(); i-- > 0;) {
            if (opened[i].SceneId != param.SceneId) continue;
            opened.erase(opened.begin() + static_cast<std::ptrdiff_t>(i) + 1, opened.end());
            break;
        }
        if (!opened.empty() && SceneHooks::AddOpenedUINames) {
            SceneHooks::Names full;
            SceneHooks::PopupNames popups;
            opened.back().GetValue(full, popups);
            SceneHooks::AddOpenedUINames(full, popups);
        }
        // A return that names no screen reopens the former ones, with HallMain passed along; a
        // forward switch that names none opens nothing.
        if (!IsMember(param.UIName)) {
            UISignals().BackOpenFormerUIsSignal.Dispatch(UIDefine::Name::HallMain);
        } else {
            OpenUICommandParam open;
            open.UIName = param.UIName;
            UISignals().OpenUISignal.Dispatch(open);
        }
        return;
    }
    if (IsMember(param.UIName)) {
        OpenUICommandParam open;
        open.UIName = param.UIName;
        UISignals().OpenUISignal.Dispatch(open);
    }
}

void LoadSceneCommand::Execute() {
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (!tasks) {
        LogManager::LogError("加载场景: no task queue service");
        return;
    }
    // The queue is kept in the model so the loading screen can read its progress. Its task is
    // finished only when both preload flags are up, so each preload routine must raise its own
    // flag on every path.
    TaskQueueManager::Ptr queue = tasks->Create();
    SceneState().LoadSceneTaskQueue = queue;
    queue->AddTaskQueue([] {
        PrintWatch("加载场景");
        Signals().PreloadSceneSignal.Dispatch();
    }, nullptr, nullptr, [] { return SceneState().IsPreloadSceneComplete && SceneState().IsPreloadOtherComplete; });
    queue->Start(&LoadSceneCommand::AfterSceneLoad);
}

void LoadSceneCommand::AfterSceneLoad() {
    // Letting go of the queue stops the loading screen from polling it; the bar keeps its last
    // value.
    SceneState().LoadSceneTaskQueue = nullptr;
    Signals().OnLoadSceneFinishStep1Signal.Dispatch();
    // A combat scene entered through the game entrance keeps its loading screen after the load, so
    // a later signal has to close it.
    const bool keepLoading = SceneState().CurrentSceneType() == SceneType::Combat && ContextEntranceUtils::GetEntrance() == Entrance::Game;
    if (!keepLoading) Signals().ShowOrHideSceneLoadingSignal.Dispatch(false);
    // EndAction runs from this signal while IsChangeScene is still set, so a switch it requests is
    // queued and starts only after this one has ended.
    Signals().OnLoadSceneFinishStep2Signal.Dispatch();
    SceneState().IsChangeScene = false;
    ContextEntranceUtils::SetCanShellDestory(true);
}

void PreloadSceneCommand::Execute() {
    // Lowered before the routines start; flags left up from the previous scene would end the
    // load's task at once.
    SceneState().IsPreloadSceneComplete = false;
    SceneState().IsPreloadOtherComplete = false;
    if (PrefabPoolManager* scenePools = ManagerMediator::ScenePreloadedPrefabPoolManager())
        for (const auto& [name, pool] : scenePools->Prefabs()) SceneState().PreloadedPrefabPools[name] = false;
    ContextEntranceUtils::StaticStartRoutine(PreloadSceneAsync());
    ContextEntranceUtils::StaticStartRoutine(PreloadOtherAsync());
    SceneState().PreloadedPrefabPools.clear();
}

engine::Routine PreloadSceneCommand::PreloadSceneAsync() {
    LogManager* log = LogManager::Instance();
    if (log) log->StartSingleStepWatch(LogManager::StopWatchType::PreloadSceneSingleDetail, "=====》场景预加载场景总时间");
    if (DynamicSceneManager* dressing = ManagerMediator::DynamicSceneManager()) co_await dressing->PreloadSceneAsync();
    // The log manager is fetched again because it may have changed while the routine was
    // suspended.
    if ((log = LogManager::Instance()))
        log->PrintSingleStepWatch(LogManager::StopWatchType::PreloadSceneSingleDetail, "=====》场景预加载场景总时间");
    // Raised even when there is no dressing manager, so the load can still finish.
    SceneState().IsPreloadSceneComplete = true;
}

engine::Routine PreloadSceneCommand::PreloadOtherAsync() {
    LogManager* log = LogManager::Instance();
    if (log) log->StartSingleStepWatch(LogManager::StopWatchType::PreloadSceneSingleDetail, "=====》场景预加载其他总时间");
    switch (SceneState().CurrentSceneType()) {
        case SceneType::Combat: co_await PreloadCombatAsync(); break;
        case SceneType::Hall: co_await PreloadHallAsync(); break;
        case SceneType::Login: co_await PreloadLoginAsync(); break;
        // Other scene types, including the -1 given when the scene has no table row, go straight
        // on to raise the flag.
        default: break;
    }
    if ((log = LogManager::Instance()))
        log->PrintSingleStepWatch(LogManager::StopWatchType::PreloadSceneSingleDetail, "=====》场景预加载其他总时间");
    SceneState().IsPreloadOtherComplete = true;
}

// The kinds need nothing of their own before they show.
engine::Routine PreloadSceneCommand::PreloadLoginAsync() { co_return; }
engine::Routine PreloadSceneCommand::PreloadHallAsync() { co_return; }
engine::Routine PreloadSceneCommand::PreloadCombatAsync() { co_return; }

void ShowOrHideSceneLoadingCommand::Execute(bool isShow) {
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (isShow) {
        // Stops a delayed close still pending from an earlier hide, which would otherwise shut the
        // screen just being opened.
        if (tasks) tasks->StopGroup(LoadingViewGroup);
        if (!SceneState().IsFirstEnterScene) {
            OpenUICommandParam open;
            open.UIName = UIDefine::Name::SceneLoading;
            UISignals().OpenUISignal.Dispatch(open);
        }
        // The keep-progress request is good for one showing only, so it is cleared once the open
        // signal has been sent.
        SceneState().NextIsNotResetScrollValue = false;
        return;
    }
    if (SceneState().NextLoadingCloseDelayTime == 0 || !tasks) {
        UISignals().CloseUISignal.Dispatch(UIDefine::Name::SceneLoading);
        return;
    }
    // An empty task serves as the delay. The queue joins the group that a new show stops, so the
    // close can still be called off.
    TaskQueueManager::Ptr queue = tasks->Create(LoadingViewGroup);
    queue->AddTaskQueue([] {}, SceneState().NextLoadingCloseDelayTime);
    queue->Start([] {
        UISignals().CloseUISignal.Dispatch(UIDefine::Name::SceneLoading);
        SceneState().NextLoadingCloseDelayTime = 0;
    });
}

// Binds the same singletons that the static code uses, so injected and static access see one
// state.
void SceneContext::MapBindings() {
    SignalMVCSContext::MapBindings<SceneSignalManager, SceneModel, SceneStartCommand>(SceneSignalManager::Instance(),
                                                                                      SceneModel::Instance());
    auto& signals = SceneSignalManager::Instance()->CommandSignalManager;
    GetCommandBinder().Bind(signals.ChangeSceneSignal).To<ChangeSceneCommand>();
    GetCommandBinder().Bind(signals.LoadSceneSignal).To<LoadSceneCommand>();
    GetCommandBinder().Bind(signals.PreloadSceneSignal).To<PreloadSceneCommand>();
    GetCommandBinder().Bind(signals.ShowOrHideSceneLoadingSignal).To<ShowOrHideSceneLoadingCommand>();
    BindScreens(ScreenBindings<ScreenBinding<SceneLoadingUIView, SceneLoadingUIMediator>,
                               ScreenBinding<PresentationDemoUIView, PresentationDemoUIMediator>>{});
}
