/*
 * Draws the stored log lines as a scrolling list over the left half of the screen, with buttons to
 * show, clear and close it. Lines reach the static store through a delegate set when the component
 * wakes, and each GUI pass draws from a copy of that store. Sizes follow the screen device's
 * aspect scale, with fallbacks for the time before the device has values.
 */
#include "game/debug/ShowLog.h"

#include "engine/Gui.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"

namespace {

// A missing device or a scale that is not positive counts as 1, so the buttons never shrink to
// nothing.
float AspectScale() {
    const ScreenDevice* screen = ManagerMediator::ScreenDevice();
    return screen && screen->AspectScale > 0 ? screen->AspectScale : 1.0f;
}

engine::Color ColorOf(ClientLogType type) {
    switch (type) {
        case ClientLogType::Error:
        case ClientLogType::Assert:
        case ClientLogType::Exception: return {1, 0, 0, 1};
        case ClientLogType::Warning: return {1, 235.0f / 255, 4.0f / 255, 1};
        default: return {0, 1, 0, 1};
    }
}

engine::Vector2 PointerPosition() {
    engine::Vector3 m = engine::Input::MousePosition();
    return {m.x, m.y};
}

}  // namespace

// The delegate is a static function writing to a static store, so it stays valid after this
// component is gone.
void ShowLog::Awake() { LogManager::Instance()->SetAddLogInConsoleDelegate(&ShowLog::AddLogInConsole); }

void ShowLog::AddLogInConsole(const LogManager::ConsoleLogData& logData) { s_Logs.Add(logData); }

std::deque<LogManager::ConsoleLogData> ShowLog::Logs() { return s_Logs.Copy(); }

void ShowLog::_ClearLogs() { s_Logs.Clear(); }

// At a scale of 1.25 the font is 22, cut from 22.5, and the buttons are 187 by 75.
int ShowLog::FontSize() { return static_cast<int>(AspectScale() * 18); }
int ShowLog::ButtonWidth() { return static_cast<int>(AspectScale() * 150); }
int ShowLog::ButtonHeight() { return static_cast<int>(AspectScale() * 60); }

engine::Vector2 ShowLog::CurrentResolution() {
    const ScreenDevice* screen = ManagerMediator::ScreenDevice();
    if (screen && screen->CurrentResolution.x > 0 && screen->CurrentResolution.y > 0) return screen->CurrentResolution;
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

void ShowLog::OnGUI() {
    using engine::Gui;
    using engine::GuiLayout;
    Gui::SetFontSize(FontSize());
    const float bw = static_cast<float>(ButtonWidth()), bh = static_cast<float>(ButtonHeight());
    const engine::Vector2 resolution = CurrentResolution();
    const float width = static_cast<float>(static_cast<int>(resolution.x));
    const float height = static_cast<float>(static_cast<int>(resolution.y));

    GuiLayout::BeginHorizontal();
    GuiLayout::Space(width - bw);
    // The toggle is drawn before the early return, so a hidden console can still be opened.
    if (GuiLayout::Button(_isShowLog ? "HideLog" : "ShowLog", {bw, bh})) _isShowLog = !_isShowLog;
    GuiLayout::EndHorizontal();
    if (!_isShowLog) return;

    // Taking the position at the press makes the drag start from there; otherwise the list would
    // jump by the distance from the end of the last drag.
    if (engine::Input::GetMouseButtonDown(0)) _oldMousePostion = PointerPosition();
    // Dragging over the left half scrolls the list with the finger.
    if (Gui::RepeatButton({0, bh, width * 0.5f, static_cast<float>(engine::Screen::Height()) - bh - 50}, "")) {
        engine::Vector2 now = PointerPosition();
        // Moving the pointer from x 300 to 280 adds 20 to the horizontal scroll, and from y 300 to
        // 320 adds 20 to the vertical one. The position is then stored, so the next pass adds just
        // its own movement.
        _scrollPosition.x += _oldMousePostion.x - now.x;
        _scrollPosition.y += now.y - _oldMousePostion.y;
        _oldMousePostion = now;
    }
    if (Gui::Button({0, 0, bw, bh}, "Clear")) _ClearLogs();
    // Closing takes effect on the next pass; this one still draws the list.
    if (Gui::Button({width * 0.5f - bh - 10, 0, bh, bh}, "X")) _isShowLog = false;

    _scrollPosition = GuiLayout::BeginScrollView(_scrollPosition, {width * 0.5f, (height - 50) - bh});
    for (const LogManager::ConsoleLogData& line : Logs()) {
        Gui::SetColor(ColorOf(line.Type));
        GuiLayout::Label(line.ConsoleLog);
    }
    GuiLayout::EndScrollView();
    // The colour is shared GUI state, so it goes back to white or later drawing would take the
    // last line's colour.
    Gui::SetColor(engine::Color::white());
}
