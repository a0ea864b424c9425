#pragma once
// The developer panel: a corner button opens a window whose body (for the debug version text
// only) holds the test rows: stars, piggy-bank coins, coins, levels and the two ads. Control+T
// (Command+T on Apple desktops) switches the time scale between 1 and 4, Control+E prints one
// analysis of the live effects. The rows of the older game built on the same framework (two
// rows of switches, the time-scale row, the GM block, the last row) are drawn below the test
// rows only on a developer's request (the runner's --debug-legacy-rows).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Gui.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "game/core/TransformHelper.h"

class DebugSetting : public engine::Script {
public:
    static constexpr int MaxGMShowCountPerLine = 6;
    static constexpr int MaxGMCmdParamCount = 5;
    static constexpr const char* AutoCheckEffectGroup = "AutoCheckEffect";

    struct GMCmd {
        std::string Label;
        std::string Command;
        std::vector<std::string> Params;
    };

    // Drawn below the test rows when on.
    static inline bool s_ShowLegacyRows = false;
    // The GM access code: the setting TILEGAME_GM_ACCESS_CODE, else its default; never logged.
    static std::string GMAccessCode();
    static const std::vector<GMCmd>& GMCmds();

    static inline bool CheckServerData = false;
    static inline bool IsOpenZhanLiLog = false;
    static inline bool IsOpenMessageLog = false;

    void QuickKey(const engine::GuiKeyEvent& event);
    void Show(int wid);
    void ShowBlockGM();
    void ShowEffectInfo();
    void OnGUIAutoCheckEffect();
    // Local commands: false when handled here, true when the command would go on to the server.
    bool CheckAndExcuteLocalCmd(const std::string& commandName, const std::vector<std::string>& commandParams);
    void ChangeScene(int sceneId);
    void ChangeEffect(int id, int num, int offset, int scale);
    void ShowSystemInfo();
    // The text ShowSystemInfo logs; the device id and address only where identifiers may be logged.
    static std::string SystemInfoText();
    void QuickSendGMCmd();
    void SendGMCmd(const std::string& command) { (void)command; }
    void RunEffectCheck(bool b);

    bool IsShowWindow() const { return _isShowWindow; }
    float TimeScaleSet() const { return _timeScale; }
    int Multiple() const { return _multiple; }
    bool StartRegularCheckEffect() const { return _startRegularCheckEffect; }

    // Routines of the panel: the regular effect sampling and the stopwatch report.
    engine::Routine RegularCheckEffect();
    engine::Routine RegularCheckEffectAnalyze(std::shared_ptr<std::string> builder);
    static engine::Routine SaveWatchStringFile();
    // The template measurements of the older rows; each writes or logs its reports at the end.
    static engine::Routine EffectPerformance();
    static engine::Routine UIEffectPerformance();
    static engine::Routine UIPerformance();

protected:
    void Awake() override;
    void Start() override;
    void OnGUI() override;

private:
    void ShowBoolSetting(bool& boolValue, const std::string& enabledString, const std::string& disabledString,
                         const std::function<void()>& action = nullptr);
    void ShowStringSetting(const std::string& stringValue, const std::function<void()>& action = nullptr);
    void ShowSliderSetting(const std::string& stringValue, int& value, int minValue, int maxValue);
    void ShowSliderSetting(const std::string& stringValue, float& value, float minValue, float maxValue);
    void ShowFirstLineSetting();
    void ShowLastLineSetting();
    void ShowTimeScale();
    void ShowGM();
    void ShowContent(std::string& target, const std::string& text);
    // A row whose service this game does not have: a logged line, nothing else.
    void NotBuilt(const std::string& row);
    void ShowBoolSetting(bool& boolValue, const char* enabledString, const char* disabledString,
                         const std::function<void()>& action = nullptr) {
        ShowBoolSetting(boolValue, std::string(enabledString), std::string(disabledString), action);
    }

    int s_WindowWidth = 0;
    int s_FontSize = 0;
    int s_ButtonWidth = 0;
    int s_ButtonHeight = 0;
    bool _isShowWindow = false;
    bool _unlimitedFrame = false;
    bool _notMainLoop = false;
    bool _notShowUI = false;
    bool _notShowScene = false;
    bool _notShowRole = false;
    bool _disableBeginnerGuide = false;
    bool _disableBeginnerGuideLog = false;
    bool _autoCheckEffect = false;
    int _autoCheckEffectFPS = 25;
    bool _startRegularCheckEffect = false;
    bool _isCheckLowFPS = true;
    std::map<int, std::string> _allEffectPrefabs;
    int _selectedGMCmd = 0;
    std::string _gmCmdName;
    std::array<std::string, MaxGMCmdParamCount> _gmCmdParams;
    engine::Vector2 _scroll;
    float _timeScale = 1;
    int _multiple = 2;
    int _moveCamera = 0;
    TransformHelper::TransformData _oldCameraTransformData;

    static const TransformHelper::TransformData _cameraPositionLeft;
    static const TransformHelper::TransformData _cameraPositionRight;
    static inline std::vector<std::string> s_GMCommandNames;
};
