/*
 * Draws the developer panel in immediate mode and carries out what its buttons ask for. OnGUI runs
 * the whole panel: it draws the toggle button and, when open, the window whose body Show fills,
 * then handles the shortcut keys and the low frame rate check. The rows are built from small
 * helpers that draw a button or slider and write the result straight back into a field, a manager
 * or the configuration. Work that has to wait for frames or seconds, such as measuring effects and
 * screens, runs in the routines at the end. Several paths change the engine's time scale, so the
 * panel's own _timeScale can differ from it until ShowTimeScale reads it again.
 */
#include "game/debug/DebugSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/assets/scenes/DynamicSceneManager.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/core/FileUtils.h"
#include "game/core/MathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/StringUtils.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/debug/PrefabPerformanceChecker.h"
#include "game/debug/PrefabPerformanceCheckerInGame.h"
#include "game/debug/ShowLog.h"
#include "game/debug/WFPS.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameRoot.h"
#include "game/frame/context/ZiYuanKuangBuilder.h"
#include "game/frame/device/PlatformDevice.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameItem.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/services/native/AllSDKManager.h"
#include "game/ui/screens/UICommandParams.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"

using engine::Gui;
using engine::GuiLayout;
using engine::GuiOptions;

namespace {

// Builds a fixed camera pose for ChangeScene's cycle. Only position and rotation carry
// information; the scale is set to zero.
TransformHelper::TransformData Preset(engine::Vector3 position, engine::Vector3 rotation) {
    TransformHelper::TransformData d;
    d.Position = position;
    d.Rotation = rotation;
    d.Scale = {0, 0, 0};
    return d;
}

// Gives an empty text when there is no clock, so the window title and the time labels can be drawn
// before the time managers exist.
std::string ClockText(const SystemTimeManager* clock) {
    return clock ? SystemTimeManager::GetTimeYearMonthDayHourMinuteSecondFormat(clock->ServerTime()) : std::string();
}

// ChangeScene opens a scene only for these three ids; for other numbers it moves the camera
// instead. A new scene has to be added here before the changescene command can reach it.
bool IsDefinedScene(int id) {
    return id == static_cast<int>(SceneId::SceneLoader) || id == static_cast<int>(SceneId::Login) ||
           id == static_cast<int>(SceneId::Hall);
}

// Stands in for the id when changescene comes without a parameter.
constexpr int kInvalidSceneId = -1;

}  // namespace

const TransformHelper::TransformData DebugSetting::_cameraPositionLeft = Preset({-0.3f, 1.2f, 5.0f}, {1.2f, -179.6f, 0});
const TransformHelper::TransformData DebugSetting::_cameraPositionRight = Preset({-4.1f, 2.8f, 6.8f}, {17.7f, 4.2f, 0});

// A variable that is set but empty counts as not set, so the built-in text is used in both cases.
std::string DebugSetting::GMAccessCode() {
    const char* setting = std::getenv("TILEGAME_GM_ACCESS_CODE");
    return setting && *setting ? setting : "PLOOSSTTVVNONO**";
}

// The list is built once, on the first call, so a later change of the environment variable does
// not alter the first entry. Order matters: the selection grid's index is an index into this list,
// and QuickSendGMCmd treats entry 0 as the access code. Keep that entry first and add new ones
// after it.
const std::vector<DebugSetting::GMCmd>& DebugSetting::GMCmds() {
    static const std::vector<GMCmd> cmds = {
        {"开GM权限", GMAccessCode(), {}},
        {"给物品", "givematter", {"id", "数量"}},
        {"给军团经验", "givejuntuanexp", {"经验值"}},
        {"给威望", "giveweiwang", {"数量"}},
        {"给所有货币", "giveallresource", {"数量"}},
        {"给玩家经验", "givehumanexp", {"经验值"}},
        {"给玩家经验到加阵营", "givehumanexp", {}},
        {"给积分", "givetankdrawpoint", {"类型", "数量"}},
        {"给耐力", "givenaili", {"数量"}},
        {"加入阵营", "joinzhenying", {"阵营ID"}},
        {"给涂装", "givetuzhuang", {"ID"}},
        {"开启副本", "stagepass", {}},
        {"清空非坦克背包", "clearbag", {}},
        {"导出假战斗", "exportfakebattle", {}},
        {"看战力", "kanzhanli", {}},
        {"切场景", "changescene", {"场景名"}},
        {"切特效", "changEffect", {"特效名"}},
    };
    return cmds;
}

void DebugSetting::Awake() {
    // The 100 taken off leaves a margin of 50 on each side once OnGUI centres the window: a
    // resolution 1280 wide gives a window of 1180 that starts at 50.
    s_WindowWidth = static_cast<int>(ShowLog::CurrentResolution().x) - 100;
    s_FontSize = ShowLog::FontSize();
    s_ButtonWidth = ShowLog::ButtonWidth();
    s_ButtonHeight = ShowLog::ButtonHeight();
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    // A missing configuration counts as the guide being off, so _disableBeginnerGuide then starts
    // as true.
    const bool guide = configs && configs->ClientGameConfig && configs->ClientGameConfig->EnableBeginnerGuide;
    _disableBeginnerGuide = !guide;
}

// Takes the toggle's first state from the engine, so the button's label agrees with the frame rate
// in force. A target other than 60 counts as unlimited.
void DebugSetting::Start() { _unlimitedFrame = engine::Application::TargetFrameRate() != 60; }

void DebugSetting::OnGUI() {
    // Worked out again on each call, so the window follows a change of resolution after Awake.
    s_WindowWidth = static_cast<int>(ShowLog::CurrentResolution().x) - 100;
    Gui::SetFontSize(s_FontSize);
    const float width = static_cast<float>(static_cast<int>(ShowLog::CurrentResolution().x));
    const float bw = static_cast<float>(s_ButtonWidth), bh = static_cast<float>(s_ButtonHeight);
    GuiLayout::BeginHorizontal();
    // Pushes the toggle to the right but leaves one more button's width free beside it. With a
    // width of 1280 and buttons 200 wide, the space is 875 before the toggle and about 205 remain
    // after it.
    GuiLayout::Space(width - 2 * bw - 5);
    if (GuiLayout::Button(_isShowWindow ? "CloseSetting" : "OpenSetting", {bw, bh})) _isShowWindow = !_isShowWindow;
    GuiLayout::EndHorizontal();
    if (_isShowWindow) {
        Gui::SetBackgroundColor({0, 0, 0, 1});
        const float ww = static_cast<float>(s_WindowWidth);
        // Starts one button height down, below the toggle, and ends one button height above the
        // bottom: on a screen 720 high with buttons of 60, it covers 60 to 660.
        Gui::Window(1, {(width - ww) * 0.5f, bh, ww, static_cast<float>(engine::Screen::Height()) - 2 * bh},
                    [this](int wid) { Show(wid); }, "DebugSetting " + ClockText(ManagerMediator::SystemTimeManager()));
        // The background colour is shared GUI state, so it is set to white again for whatever is
        // drawn after the window.
        Gui::SetBackgroundColor(engine::Color::white());
    }
    // Outside the window's block, so the shortcuts and the automatic check also work while the
    // window is closed.
    for (const engine::GuiKeyEvent& key : Gui::KeyPresses()) QuickKey(key);
    OnGUIAutoCheckEffect();
}

void DebugSetting::QuickKey(const engine::GuiKeyEvent& event) {
    // The modifier follows the platform's habit: Command on macOS, Control elsewhere. Without it
    // the key is ignored, so plain typing in the text fields triggers nothing.
    const bool apple = engine::Application::Platform() == engine::RuntimePlatform::OSXEditor ||
                       engine::Application::Platform() == engine::RuntimePlatform::OSXPlayer;
    if (!(apple ? event.command : event.control)) return;
    if (event.key == engine::KeyCode::T) {
        // Switches between normal and fourfold speed by the panel's own record. A value other than
        // 1 leads back to 1: from 0 or 2.5 the key gives 1, and the next press gives 4.
        _timeScale = MathUtils::IsEqual(_timeScale, 1.0f) ? 4.0f : 1.0f;
        engine::Time::SetTimeScale(_timeScale);
    } else if (event.key == engine::KeyCode::E) {
        ShowEffectInfo();
    }
}

void DebugSetting::Show(int) {
    // Without a matching version the window is still drawn but has no content.
    // ClientDebug::SetDebugRun makes the two equal by copying the application's version into
    // DebugVersion.
    if (engine::Application::Version() != GameModel::DebugVersion) return;
    _scroll = GuiLayout::BeginScrollView(_scroll);
    ShowBlockGM();
    if (s_ShowLegacyRows) {
        ShowFirstLineSetting();
        ShowTimeScale();
        ShowGM();
        ShowLastLineSetting();
    }
    GuiLayout::EndScrollView();
}

void DebugSetting::ShowBlockGM() {
    const GuiOptions size{static_cast<float>(s_ButtonWidth), static_cast<float>(s_ButtonHeight)};
    PlayerModel* player = PlayerModel::Instance();
    // Shared by the star and coin buttons. Without a player model a press does nothing.
    auto item = [player](GameItem type, int amount) {
        if (player) player->ChangeItemCnt(type, amount, true);
    };
    GuiLayout::BeginVertical();
    GuiLayout::BeginHorizontal();
    for (int n : {1, 10, 100})
        if (GuiLayout::Button("Add Star " + std::to_string(n), size)) item(GameItem::Star, n);
    GuiLayout::EndHorizontal();
    GuiLayout::Space(10);
    GuiLayout::BeginHorizontal();
    // The button is called before the player test on purpose of order: the call is what draws it,
    // so with the operands swapped the row would lose its buttons while there is no player.
    if (GuiLayout::Button("Add PiggyCoin 200", size) && player) player->SetPiggyCoin(player->PiggyCoin() + 200);
    for (int n : {100, 500, 1000})
        if (GuiLayout::Button("Add Coin " + std::to_string(n), size)) item(GameItem::Coin, n);
    GuiLayout::EndHorizontal();
    GuiLayout::Space(10);
    GuiLayout::BeginHorizontal();
    // Adds to the current level rather than setting it: at level 7, the button for 10 leads to
    // level 17.
    for (int n : {1, 10, 100})
        if (GuiLayout::Button("Add Level " + std::to_string(n), size) && player) player->SetLevel(player->Level() + n);
    GuiLayout::EndHorizontal();
    GuiLayout::Space(10);
    GuiLayout::BeginHorizontal();
    if (GuiLayout::Button("播放插屏", size)) GameModel::Instance()->ShowInterstitalAD("test", [] {});
    if (GuiLayout::Button("播放视频", size)) GameModel::Instance()->PlayRewardVideo(nullptr, nullptr, "test");
    GuiLayout::EndHorizontal();
    GuiLayout::Space(10);
    GuiLayout::EndVertical();
}

void DebugSetting::ShowEffectInfo() {
    PrefabPerformanceCheckerInGame checker;
    checker.AnalyzeAllEffectsInGame();
    checker.PrintToLog();
}

void DebugSetting::OnGUIAutoCheckEffect() {
    // Two flags must agree: _autoCheckEffect is the developer's switch, while _isCheckLowFPS is
    // cleared during an analysis and the pause after it, so that one slow stretch does not start a
    // report on every draw.
    if (!_autoCheckEffect || !_isCheckLowFPS) return;
    const WFPS* overlay = GetSceneObject()->GetComponent<WFPS>();
    // The rate comes from the overlay on the same object; without it there is no check. The limit
    // itself passes: with a limit of 30, a rate of 29.9 starts an analysis and 30 does not.
    if (!overlay || overlay->FPS() >= static_cast<float>(_autoCheckEffectFPS)) return;
    ::TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    if (!tasks) return;
    // The queue may call back after the panel is gone, so both callbacks hold a Ref and test it
    // before they touch a field.
    engine::Ref<DebugSetting> self(this);
    tasks->DelayAction(
        [self] {
            if (!self) return;
            self->_isCheckLowFPS = false;
            // The analysis stops the clock; the automatic check gives the time scale back, or the
            // delay that re-arms it (on scaled time) would never end and the game stay frozen.
            const float scale = engine::Time::TimeScale();
            self->ShowEffectInfo();
            engine::Time::SetTimeScale(scale);
        },
        [self] {
            if (self) self->_isCheckLowFPS = true;
        },
        1.0f, AutoCheckEffectGroup);
}

// ---- drawing helpers

void DebugSetting::ShowBoolSetting(bool& boolValue, const std::string& enabledString, const std::string& disabledString,
                                   const std::function<void()>& action) {
    // The label shows the current state. The value is flipped before the action runs, so actions
    // read the new state: with _unlimitedFrame false, a press makes it true and the action then
    // sets the target to -1.
    if (GuiLayout::Button(boolValue ? enabledString : disabledString, {std::nullopt, static_cast<float>(s_ButtonHeight)})) {
        boolValue = !boolValue;
        if (action) action();
    }
}

void DebugSetting::ShowStringSetting(const std::string& stringValue, const std::function<void()>& action) {
    // The button is drawn even without an action, and a press then has no effect.
    if (GuiLayout::Button(stringValue, {std::nullopt, static_cast<float>(s_ButtonHeight)}) && action) action();
}

void DebugSetting::ShowSliderSetting(const std::string& stringValue, int& value, int minValue, int maxValue) {
    GuiLayout::BeginVertical();
    GuiLayout::Label(stringValue + ":" + std::to_string(value));
    // The slider works in floats and the cast drops the fraction, so a position of 59.9 is stored
    // as 59. The caller's variable is overwritten on each draw, whether or not the slider moved.
    value = static_cast<int>(GuiLayout::HorizontalSlider(static_cast<float>(value), static_cast<float>(minValue),
                                                         static_cast<float>(maxValue), stringValue + ":slider"));
    GuiLayout::EndVertical();
}

void DebugSetting::ShowSliderSetting(const std::string& stringValue, float& value, float minValue, float maxValue) {
    GuiLayout::BeginVertical();
    GuiLayout::Label(StringUtils::LinkText(stringValue, ":", value));
    value = GuiLayout::HorizontalSlider(value, minValue, maxValue, stringValue + ":slider");
    GuiLayout::EndVertical();
}

// Lets a row or command that leads nowhere say so in the log, so that a press is not mistaken for
// one that worked.
void DebugSetting::NotBuilt(const std::string& row) {
    LogManager::LogWarning("DebugSetting: \"", row, "\" has nothing to act on in this game");
}

// ---- legacy rows

void DebugSetting::ShowFirstLineSetting() {
    const float fs = static_cast<float>(s_FontSize);
    GuiLayout::BeginHorizontal();
    const std::string now = ClockText(ManagerMediator::SystemTimeManager());
    // The width allows one font size for each byte of the text: 19 bytes at font size 20 get 380.
    GuiLayout::Label(now, GuiOptions::Width(static_cast<float>(now.size()) * fs));
    const std::string centre = ClockText(ManagerMediator::CentreServerSystemTimeManager());
    GuiLayout::Label("(中心服务器) " + centre, GuiOptions::Width(static_cast<float>(centre.size()) * fs));
    // The values match Start's test: 60 reads as limited and -1 as unlimited.
    ShowBoolSetting(_unlimitedFrame, "不限帧", "限帧",
                    [this] { engine::Application::SetTargetFrameRate(_unlimitedFrame ? -1 : 60); });
    if (LogManager* log = LogManager::Instance()) ShowBoolSetting(log->IsShowLog, "输出Log", "不输出Log");
    ShowBoolSetting(_notMainLoop, "停止主心跳", "开始主心跳", [this] {
        if (auto* root = GetSceneObject()->GetComponent<GameRoot>()) root->SetEnabled(!_notMainLoop);
    });
    // The dispatched signal informs the listeners; the loop then switches the canvases themselves.
    // The canvas components are disabled rather than their objects, so the scripts on those
    // objects stay active, and a canvas on the entrance root's own object is left alone.
    ShowBoolSetting(_notShowUI, "隐藏UI", "显示UI", [this] {
        UISignalManager::Instance()->ShowHideAllUISignal.Dispatch(!_notShowUI);
        if (engine::Behaviour* root = ContextEntranceUtils::EntranceRoot())
            for (auto* canvas : root->GetSceneObject()->GetComponentsInChildren<engine::Canvas>(true))
                if (canvas->GetSceneObject() != root->GetSceneObject()) canvas->SetEnabled(!_notShowUI);
    });
    ShowBoolSetting(_notShowScene, "隐藏场景", "显示场景", [this] {
        // Actors carry no rigid body here, so there is no gravity to switch; the scene root goes.
        if (auto* scenes = ManagerMediator::DynamicSceneManager(); scenes && scenes->RootTransform())
            SceneObjectHelper::SetActiveSilent(scenes->RootTransform()->GetSceneObject(), !_notShowScene);
    });
    ShowBoolSetting(_notShowRole, "隐藏Actor", "显示Actor", [this] {
        if (auto* actors = ManagerMediator::ActorObjectManager(); actors && actors->RootTransform())
            actors->RootTransform()->GetSceneObject()->SetActive(!_notShowRole);
    });
    // Bound directly to the loaded configuration, so a press changes the value for everything that
    // reads this object.
    if (::ConfigManager* configs = ManagerMediator::ConfigManager(); configs && configs->ClientConfig)
        ShowBoolSetting(configs->ClientConfig->ShowScreenBlur, "显示背景虚化", "不显示背景虚化");
    ShowStringSetting("系统信息", [this] { ShowSystemInfo(); });
    // Empties the whole main store with one press; nothing asks for confirmation first.
    ShowStringSetting("清空本地记录", [] {
        if (auto store = engine::KeyValueStore::Main()) store->DeleteAll();
    });
    GuiLayout::EndHorizontal();

    GuiLayout::BeginHorizontal();
    ShowBoolSetting(_autoCheckEffect, "自动监测特效状态", "不自动监测特效状态", [this] {
        // Turning the check off also cancels what it has queued, found by its group name.
        if (!_autoCheckEffect)
            if (auto* tasks = ManagerMediator::TaskQueueManager()) tasks->StopGroup(AutoCheckEffectGroup);
        // The cancelled group may have held the callback that re-arms the check. Without this line
        // the flag could stay false, and the check would never fire after being switched on again.
        _isCheckLowFPS = true;
    });
    if (_autoCheckEffect) ShowSliderSetting("", _autoCheckEffectFPS, 0, 200);
    // Only switching on starts a routine. Switching off needs no call, because the routine's loop
    // reads this same flag and then writes its file.
    ShowBoolSetting(_startRegularCheckEffect, "开启定期监测特效", "关闭定期监测特效", [this] {
        if (_startRegularCheckEffect) StartRoutine(RegularCheckEffect(), "RegularCheckEffect");
    });
    ShowStringSetting("当前特效状态", [this] { ShowEffectInfo(); });
    // The measuring routines in this row are static and use no field of the panel, so they are
    // started through ContextEntranceUtils instead of on this component.
    ShowStringSetting("Effect性能", [] { ContextEntranceUtils::StaticStartRoutine(EffectPerformance(), "EffectPerformance"); });
    ShowStringSetting("UIEffect性能",
                      [] { ContextEntranceUtils::StaticStartRoutine(UIEffectPerformance(), "UIEffectPerformance"); });
    ShowStringSetting("UI性能", [] { ContextEntranceUtils::StaticStartRoutine(UIPerformance(), "UIPerformance"); });
    ShowStringSetting("保存Watchlog", [] { ContextEntranceUtils::StaticStartRoutine(SaveWatchStringFile(), "SaveWatchStringFile"); });
    if (LogManager* log = LogManager::Instance()) {
        ShowBoolSetting(log->IsPrintUIStopWatch, "显示监测UILog", "关闭监测UILog");
        ShowBoolSetting(log->IsPrintScneStopWatch, "显示监测SceneLog", "关闭监测SceneLog");
    }
    GuiLayout::EndHorizontal();
    GuiLayout::BeginHorizontal();
    GuiLayout::EndHorizontal();
}

void DebugSetting::ShowLastLineSetting() {
    GuiLayout::BeginHorizontal();
    ShowStringSetting("断线重连");
    ShowStringSetting("同步数据");
    ShowStringSetting("关闭UIMask", [] { UIModel::Instance()->SetIsUIMaskShow(false); });
    ShowStringSetting("阵营战测试", [this] {
        _isShowWindow = false;
        ZiYuanKuangBuilder::Instance()->Init();
    });
    ShowBoolSetting(CheckServerData, "不检测数据", "检查数据");
    ShowBoolSetting(IsOpenZhanLiLog, "关闭战力Log", "开启战力Log");
    ShowBoolSetting(IsOpenMessageLog, "关闭MessageLog", "开启MessageLog");
    ShowBoolSetting(_disableBeginnerGuide, "开启新手引导", "关闭新手引导");
    ShowBoolSetting(_disableBeginnerGuideLog, "关闭新手引导Log", "开启新手引导Log");
    // The language screen is not one of this game's screens: opening it would lead nowhere.
    ShowStringSetting("切换语言", [this] { NotBuilt("切换语言"); });
    GuiLayout::EndHorizontal();
}

void DebugSetting::ShowTimeScale() {
    const GuiOptions size{static_cast<float>(s_ButtonWidth), static_cast<float>(s_ButtonHeight)};
    GuiLayout::BeginHorizontal();
    // Starts from the engine's scale, not from _timeScale, so a change made by a shortcut or an
    // analysis shows up here and is not overwritten by an old value when it is written back below.
    _timeScale = GuiLayout::HorizontalSlider(engine::Time::TimeScale(), 0, 4, "TimeScale");
    GuiLayout::Label(StringUtils::LinkText(_timeScale), GuiOptions::Width(static_cast<float>(s_ButtonWidth)));
    engine::Time::SetTimeScale(_timeScale);
    // The label names the speed the next press will set, and the step forward comes after it is
    // used. With _multiple at 3, a press sets 3 and the label becomes X4; the next press sets 4
    // and the label wraps to X2.
    if (GuiLayout::Button("X" + std::to_string(_multiple), size)) {
        _timeScale = static_cast<float>(_multiple);
        engine::Time::SetTimeScale(_timeScale);
        _multiple = _multiple >= 4 ? 2 : _multiple + 1;
    }
    auto set = [this](float scale) {
        _timeScale = scale;
        engine::Time::SetTimeScale(scale);
    };
    if (GuiLayout::Button("Max", size)) set(4);
    if (GuiLayout::Button("Pause", size)) set(0);
    if (GuiLayout::Button("Reset", size)) set(1);
    GuiLayout::EndHorizontal();
}

void DebugSetting::ShowGM() {
    const std::vector<GMCmd>& cmds = GMCmds();
    // Filled once, in the order of GMCmds, so the grid's index fits both lists.
    if (s_GMCommandNames.empty())
        for (const GMCmd& c : cmds) s_GMCommandNames.push_back(c.Label);
    const GuiOptions size{static_cast<float>(s_ButtonWidth), static_cast<float>(s_ButtonHeight)};
    const bool debugSdk = com::velmora::ChannelSDK::AllSDKManager::IsDebug || com::velmora::ChannelSDK::AllIOSSDKManager::IsDebug;
    if (!s_GMCommandNames.empty()) {
        GuiLayout::Space(10);
        // Rounds up, so that a last row that is only partly filled still gets its height: 17 names
        // at 5 to a line give (17 + 4) / 5 = 4 rows.
        const int rows = (static_cast<int>(s_GMCommandNames.size()) + MaxGMShowCountPerLine - 1) / MaxGMShowCountPerLine;
        _selectedGMCmd = GuiLayout::SelectionGrid(_selectedGMCmd, s_GMCommandNames, MaxGMShowCountPerLine,
                                                  {std::nullopt, static_cast<float>(s_ButtonHeight * rows)});
        // Keeps the index valid before it is used to pick from the list.
        _selectedGMCmd = std::clamp(_selectedGMCmd, 0, static_cast<int>(cmds.size()) - 1);
        const GMCmd& chosen = cmds[static_cast<std::size_t>(_selectedGMCmd)];
        GuiLayout::BeginHorizontal();
        GuiLayout::Label(chosen.Label, GuiOptions::Width(static_cast<float>(s_ButtonWidth)));
        // Stops at the shorter of the two lists. The fields belong to positions, not commands, so
        // text typed for one command's first parameter is still there when another is chosen.
        for (std::size_t i = 0; i < chosen.Params.size() && i < _gmCmdParams.size(); ++i)
            ShowContent(_gmCmdParams[i], chosen.Params[i]);
        GuiLayout::FlexibleSpace();
        if (GuiLayout::Button("Send", size)) {
            if (debugSdk) QuickSendGMCmd();
            else LogManager::Log("send release");
        }
        GuiLayout::EndHorizontal();
    }
    GuiLayout::Space(10);
    GuiLayout::BeginHorizontal();
    _gmCmdName = GuiLayout::TextField(_gmCmdName, "GMCmdName", {std::nullopt, static_cast<float>(s_ButtonHeight)});
    if (GuiLayout::Button("Send", size)) {
        if (debugSdk) _gmCmdName.clear();
        else LogManager::Log("send gm release");
    }
    GuiLayout::EndHorizontal();
}

void DebugSetting::ShowContent(std::string& target, const std::string& text) {
    // The size counts bytes, not characters: in UTF-8 the two characters of 数量 take 6 bytes, so at
    // font size 20 the label is 120 wide.
    GuiLayout::Label(text, GuiOptions::Width(static_cast<float>(text.size()) * static_cast<float>(s_FontSize)));
    target = GuiLayout::TextField(target, text, {static_cast<float>(s_ButtonWidth), static_cast<float>(s_ButtonHeight)});
}

void DebugSetting::QuickSendGMCmd() {
    const std::vector<GMCmd>& cmds = GMCmds();
    // Tested here as well as in ShowGM, so the method does not depend on its caller for a valid
    // index.
    if (_selectedGMCmd < 0 || _selectedGMCmd >= static_cast<int>(cmds.size())) return;
    const GMCmd& chosen = cmds[static_cast<std::size_t>(_selectedGMCmd)];
    // The access code is never written to a log.
    if (_selectedGMCmd == 0) engine::Log::Warning("GM Buttom Clicked, Label = " + chosen.Label);
    else engine::Log::Warning("GM Buttom Clicked, Label = " + chosen.Label + ", " + chosen.Command);
}

// The result tells the caller whether the command is still to be dealt with: true means that the
// name is not one of the local ones. False covers a command handled here as well as an empty name
// or a missing parameter, so it must not be read as failure.
bool DebugSetting::CheckAndExcuteLocalCmd(const std::string& commandName, const std::vector<std::string>& commandParams) {
    if (commandName.empty()) {
        LogManager::LogError("DebugSetting CheckAndExcuteLocalCmd command is nil or empty!");
        return false;
    }
    if (commandName == "changescene") {
        ChangeScene(commandParams.empty() ? kInvalidSceneId : StringUtils::ToInt(commandParams[0]));
        return false;
    }
    if (commandName == "changEffect") {
        if (commandParams.empty()) return false;
        std::vector<int> parts;
        std::stringstream in(commandParams[0]);
        // All the numbers come in the first parameter, separated by commas, and the ones left out
        // count as 1: "7,2" ends in ChangeEffect(7, 2, 1, 1).
        for (std::string part; std::getline(in, part, ',');) parts.push_back(StringUtils::ToInt(part));
        auto at = [&](std::size_t i) { return i < parts.size() ? parts[i] : 1; };
        ChangeEffect(at(0), at(1), at(2), at(3));
        return false;
    }
    if (commandName == "showwindow") return false;
    return true;
}

void DebugSetting::ChangeScene(int sceneId) {
    if (IsDefinedScene(sceneId)) {
        ChangeSceneCommandParam param;
        param.SceneId = static_cast<SceneId>(sceneId);
        engine::Ref<DebugSetting> self(this);
        // Runs once the change has ended. The loading screen is hidden even if the panel has gone
        // by then; only saving the camera's pose needs the panel. That saved pose is the one the
        // camera cycle below comes back to.
        param.EndAction = [self] {
            SceneSignalManager::Instance()->CommandSignalManager.ShowOrHideSceneLoadingSignal.Dispatch(false);
            if (engine::Camera* camera = ManagerMediator::SceneCamera(); self && camera)
                self->_oldCameraTransformData.Save(camera->GetTransform());
        };
        SceneSignalManager::Instance()->CommandSignalManager.ChangeSceneSignal.Dispatch(param);
        return;
    }
    // An id that names no scene steps the camera through three poses. Counting from 0, the first
    // call gives the left pose, the second the right, the third the saved one, and the fourth the
    // left again.
    ++_moveCamera;
    engine::Camera* camera = ManagerMediator::SceneCamera();
    engine::Transform* t = camera ? camera->GetTransform() : nullptr;
    switch (_moveCamera % 3) {
        case 1: _cameraPositionLeft.Load(t); break;
        case 2: _cameraPositionRight.Load(t); break;
        default: _oldCameraTransformData.Load(t); break;
    }
}

void DebugSetting::ChangeEffect(int id, int num, int offset, int scale) {
    (void)num;
    (void)offset;
    (void)scale;
    // Nothing fills the effect list, so no id is ever known.
    if (!_allEffectPrefabs.count(id)) return;
    NotBuilt("changEffect");
}

void DebugSetting::ShowSystemInfo() { LogManager::Log(SystemInfoText()); }

std::string DebugSetting::SystemInfoText() {
    const engine::DeviceFacts& f = engine::SystemInfo::Facts();
    // Without a log manager the answer is no, so the identifiers are left out. The one flag
    // decides for both the device id and the address further down.
    const bool identifiers = LogManager::Instance() && LogManager::Instance()->IdentifiersAllowed();
    std::string text = "\n==========================SystemInfo==========================\n";
    // Takes the value as auto, so texts and numbers go through the same call.
    auto line = [&text](const char* name, const auto& value) { text += StringUtils::LinkText(name, "----------", value, "\n"); };
    // The device's id and address are identifiers: only where the log may carry them.
    if (identifiers) line("deviceUniqueIdentifier", f.deviceUniqueIdentifier);
    line("deviceName", f.deviceName);
    line("deviceModel", f.deviceModel);
    line("processorType", f.processorType);
    line("processorCount", f.processorCount);
    line("systemMemorySize", f.systemMemorySize);
    line("operatingSystem", f.operatingSystem);
    line("systemLanguage", f.systemLanguage);
    line("graphicsDeviceName", f.graphicsDeviceName);
    line("graphicsDeviceType", f.graphicsDeviceType);
    line("graphicsDeviceVendor", f.graphicsDeviceVendor);
    line("graphicsDeviceVersion", f.graphicsDeviceVersion);
    line("graphicsMemorySize", f.graphicsMemorySize);
    if (identifiers) {
        std::string ip;
        if (auto* device = PlatformDevice::Instance()) ip = device->GetIp(PlatformDevice::ADDRESSFAM::IPv4).value_or("");
        text += "ip: " + ip + "\n";
    }
    text += "==============================================================";
    return text;
}

// Does from code what the toggle does in the panel. Each call with true starts another routine, so
// use it only while no run is going; false lets the running one finish and write its file.
void DebugSetting::RunEffectCheck(bool b) {
    _startRegularCheckEffect = b;
    if (b) StartRoutine(RegularCheckEffect(), "RegularCheckEffect");
}

// ---- routines

engine::Routine DebugSetting::RegularCheckEffect() {
    co_await engine::NextFrame{};
    // Resets the checker's shared state before the first sample of the run.
    PrefabPerformanceCheckerInGame::Restart();
    // Shared with the samples still pending when the run ends.
    auto builder = std::make_shared<std::string>("帧率\t运行时间\t所有粒子总计\t" + EffectPerformanceReport::GetFileHead());
    while (_startRegularCheckEffect) {
        StartRoutine(RegularCheckEffectAnalyze(builder));
        // Two samples a second, so a run of 10 seconds takes about 20. The samples gather in
        // memory and reach the disk only after the loop ends, so a routine stopped from outside
        // leaves no file.
        co_await engine::WaitForSeconds{0.5f};
    }
    const std::string path = engine::Application::PersistentDataPath() + "/log/FrameEffect.csv";
    // A failed write is logged here, so the exception does not leave the routine.
    try {
        FileUtils::WriteAllText(path, *builder);
    } catch (const std::exception& e) {
        LogManager::LogError("DebugSetting: cannot write ", path, ": ", e.what());
    }
}

// The pointer is taken by value so that the coroutine keeps its own share across the wait; a
// reference could outlive the caller's variable.
engine::Routine DebugSetting::RegularCheckEffectAnalyze(std::shared_ptr<std::string> builder) {
    co_await engine::NextFrame{};
    PrefabPerformanceCheckerInGame checker;
    // The clock stands still only for the analysis. There is no co_await before it is set to 1
    // again, so no other routine gets a turn while it is stopped.
    engine::Time::SetTimeScale(0);
    checker.AnalyzeAllEffectsInGame();
    checker.AppendCsvContent(*builder);
    engine::Time::SetTimeScale(1);
}

engine::Routine DebugSetting::SaveWatchStringFile() {
    // Waits for the end of the frame, so the log is written after the frame's own work.
    co_await engine::EndOfFrame{};
    if (LogManager* log = LogManager::Instance()) log->outPutStopWatchLog();
}

engine::Routine DebugSetting::EffectPerformance() {
    co_await engine::EndOfFrame{};
    auto checker = std::make_shared<PrefabPerformanceChecker>();
    checker->AnalyzeAllFxs();
    // The wait must follow the analysis, since the checker that ran it supplies the time, and the
    // results are printed only after that time. The coroutine holds the pointer, which keeps the
    // checker alive meanwhile.
    co_await engine::WaitForSeconds{checker->TotalTime()};
    checker->PrintToCsv();
}

engine::Routine DebugSetting::UIEffectPerformance() {
    co_await engine::EndOfFrame{};
    auto checker = std::make_shared<PrefabPerformanceChecker>();
    checker->AnalyzeAllUIEffects();
    co_await engine::WaitForSeconds{checker->TotalTime()};
    // Goes to the log in two forms, the first sorted by load time, whereas EffectPerformance
    // writes a table file.
    checker->PrintMobileLogSortingWithLoadTime();
    checker->PrintToLog();
}

engine::Routine DebugSetting::UIPerformance() {
    co_await engine::EndOfFrame{};
    auto checker = std::make_shared<PrefabPerformanceChecker>();
    // Same sequence as UIEffectPerformance, but for whole screens instead of their effects.
    checker->AnalyzeAllUIs();
    co_await engine::WaitForSeconds{checker->TotalTime()};
    checker->PrintMobileLogSortingWithLoadTime();
    checker->PrintToLog();
}
