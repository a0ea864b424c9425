/*
 * Runs the one-time start-up and afterwards relays engine callbacks to whoever subscribed. Awake
 * registers this object as the entrance and launches InitAsync, which readies the common hub,
 * connects both hubs to the update events, creates the game context and then starts the ads,
 * yielding frames between stages. The pause and focus handlers form a small state machine over two
 * shared flags, so what they do depends on the order in which they are called.
 */
#include "game/frame/context/GameRoot.h"

#include <chrono>
#include <cstdint>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/core/SceneObjectHelper.h"
#include "game/debug/ClientDebug.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/CodePatchLoader.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameContext.h"
#include "game/frame/device/InputDevice.h"
#include "game/frame/device/PlatformDevice.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/ui/screens/UIModel.h"
#include "game/services/ads/GameADManager.h"
#include "game/services/native/AllSDKManager.h"
#include "game/services/push/GooglePlayNotificationManager.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"

void GameRoot::Awake() {
    // Set before Init, because the start-up reaches code that asks for GameRoot::Instance(), such
    // as the boot routine of the game context.
    s_Instance = this;
    ContextEntranceUtils::SetEntrance(Entrance::Game);
    ContextEntranceUtils::SetEntranceRoot(this);
    // The boot later loads another scene; without this the root, its routines' events and the main
    // camera would go with the old one.
    engine::Object::DontDestroyOnLoad(GetSceneObject());
    if (auto* camera = engine::SceneObject::FindWithTag(TagName(Tag::MainCamera)))
        engine::Object::DontDestroyOnLoad(camera);
    engine::Application::SetTargetFrameRate(60);
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    Init();
}

void GameRoot::Init() { ContextEntranceUtils::StaticStartRoutine(InitAsync(), "InitAsync"); }

engine::Routine GameRoot::InitAsync() {
    CodePatchLoader::Instance()->Inject();
    engine::SceneObject* canvas = engine::SceneObject::FindWithTag(TagName(Tag::UIRoot));
    UIModel::Instance()->UICanvasGo = canvas;
    // Without the tagged canvas the start-up ends here: no hub is initialised, no tick is hooked
    // and no GameContext is created, so the boot never runs from this routine.
    if (!canvas) {
        LogManager::LogError("无法找到UICanvasGo");
        co_return;
    }
    LogManager* log = LogManager::Instance();
    log->StartWatch();
    SeedRandomFromUtcTime();
    log->PrintWatch("GameRoot:Init");

    CommonManager* hub = CommonManager::Instance();
    co_await hub->InitAsync();
    log->PrintWatch("CommonManager.Instance.Init");
    co_await engine::NextFrame{};

    ClientSDKManager* sceneHub = ClientSDKManager::Instance();
    if (sceneHub) sceneHub->Init();
    // Hooked after the hub's InitAsync has been awaited, so the root does not tick a hub that is
    // still starting.
    UpdateEvent += engine::Event<float>::Handler::Bind(hub, &CommonManager::Tick);
    if (sceneHub) {
        // The scene hub is a component: its ticks stop with it.
        engine::Ref<ClientSDKManager> ref(sceneHub);
        UpdateEvent += engine::Event<float>::Handler::WithToken(sceneHub, [ref](float dt) { if (ref) ref->Tick(dt); });
        FixedUpdateEvent +=
            engine::Event<float>::Handler::WithToken(sceneHub, [ref](float dt) { if (ref) ref->FixedTick(dt); });
    }
    if (auto* input = InputDevice::Instance()) {
        input->OnEscapeSignal.AddListener(engine::Delegate<void()>::Bind(this, &GameRoot::OnClickEscape));
        // The input device outlives the root: the listener goes with the root.
        engine::Ref<InputDevice> inputRef(input);
        // Names the same object and method as the listener added above, so the removal refers to
        // that registration. The reference is checked because the device may be gone first.
        DestroyEvent += engine::Event<>::Handler::WithToken(this, [this, inputRef] {
            if (inputRef) inputRef->OnEscapeSignal.RemoveListener(engine::Delegate<void()>::Bind(this, &GameRoot::OnClickEscape));
        });
    }
    LogManager::LogInfo("GameRoot.InitAsync: per-frame hooks added");
    co_await engine::NextFrame{};

    SceneObjectHelper::TouchComponent<ClientDebug>(GetSceneObject());
    // Creating the context runs the boot.
    CreateContext<GameContext>();
    // One frame does not cover the whole boot, which waits twice itself before it initialises the
    // models; InitAd therefore does not follow a finished boot.
    co_await engine::NextFrame{};

    GameModel::Instance()->InitAd();
    LogManager::LogInfo("GameRoot.InitAsync: ad layer started");
}

void GameRoot::SeedRandomFromUtcTime() {
    // The current UTC time in 100-nanosecond ticks since 0001-01-01; its low 32 bits.
    constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(engine::WallClock::Now().time_since_epoch()).count();
    // Dividing by 100 turns nanoseconds into ticks: one second is 1,000,000,000 ns, or 10,000,000
    // ticks. The low 32 bits wrap after 4,294,967,296 ticks, about 429 seconds, and the signed
    // seed may be negative.
    std::int64_t ticks = kUnixEpochTicks + ns / 100;
    engine::Random::InitState(static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks & 0xFFFFFFFF)));
}

void GameRoot::OnClickEscape() {
    if (auto* device = PlatformDevice::Instance()) device->QuitApp();
}

void GameRoot::OnEnable() {
    _isPause = false;
    _isFocus = false;
}

void GameRoot::Update() {
    if (!UpdateEvent.Empty()) UpdateEvent.Invoke(engine::Time::DeltaTime());
}

void GameRoot::FixedUpdate() { FixedUpdateEvent.Invoke(engine::Time::FixedDeltaTime()); }

void GameRoot::LateUpdate() { LateUpdateEvent.Invoke(engine::Time::DeltaTime()); }

// Raises the event through which InitAsync's handler takes the Escape listener off the input
// device.
void GameRoot::OnDestroy() {
    if (!DestroyEvent.Empty()) DestroyEvent.Invoke();
}

void GameRoot::LogPauseFlags() const {
    LogManager::Log("OnApplicationPause isPause ", _isPause, " isFocus ", _isFocus);
}

// The argument goes to TryShowAd alone; the branch is chosen by _isPause as earlier calls left it.
// From both flags false, the calls pause, focus, pause, focus give: WhenAppActive and _isPause
// set; _isFocus set; the notification branch; WhenAppInactive and both flags cleared.
void GameRoot::OnApplicationPause(bool paused) {
    if (!engine::Application::IsMobilePlatform()) return;
    GameModel::Instance()->TryShowAd(paused);
    LogPauseFlags();
    auto* ads = com::quenn::game::GameADManager::Instance();
    if (_isPause) {
        if (ads->MrecLangIsShowing) com::velmora::ChannelSDK::GooglePlayNotificationManager::SetLangNotification();
        _isFocus = true;
    } else {
        if (!WhenAppActive.Empty()) WhenAppActive.Invoke();
        com::velmora::ChannelSDK::AllSDKManager::InitFB();
        if (ads->MrecIsClicked) {
            // Cleared before the dispatch, so one click closes the language screen once.
            ads->MrecIsClicked = false;
            UISignalManager::Instance()->CloseUISignal.Dispatch(UIDefine::Name::SelectLanguage);
        }
    }
    _isPause = true;
}

// Ignores its argument and reads the flags instead. With only _isPause set it just arms _isFocus;
// with both set it raises WhenAppInactive and returns to the initial state; with _isPause unset it
// changes nothing.
void GameRoot::OnApplicationFocus(bool /*focused*/) {
    if (!engine::Application::IsMobilePlatform()) return;
    LogPauseFlags();
    if (_isFocus) {
        if (_isPause) {
            if (!WhenAppInactive.Empty()) WhenAppInactive.Invoke();
            _isPause = false;
            _isFocus = false;
        }
    } else if (_isPause) {
        _isFocus = true;
    }
}

void GameRoot::OnApplicationQuit() {
    // The flag is static, so it outlasts this object and limits the log line to the first quit
    // callback.
    if (!_isApplicationQuited) LogManager::LogInfo("OnApplicationQuit!");
    _isApplicationQuited = true;
}

void GameRoot::ResetForTests() {
    _isApplicationQuited = false;
    s_Instance = nullptr;
}
