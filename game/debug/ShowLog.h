#pragma once
// The on-screen log console. Its store takes every line the client log prints from its
// creation on, enabled or not, and keeps the last MaxLogCount of them for the whole run, oldest
// first. Lines come from any thread that logs, so the store has its own lock and the console
// draws a copy taken under it. It also owns the pixel sizes the developer panel uses.
#include <deque>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "game/debug/BoundedLog.h"
#include "game/frame/log/LogManager.h"

class ShowLog : public engine::Script {
public:
    static constexpr std::size_t MaxLogCount = 100;

    static void AddLogInConsole(const LogManager::ConsoleLogData& logData);
    // A copy of the store, oldest first.
    static std::deque<LogManager::ConsoleLogData> Logs();
    static void _ClearLogs();

    // Sizes scaled by the screen's aspect scale, truncated to whole pixels.
    static int FontSize();
    static int ButtonWidth();
    static int ButtonHeight();
    // The screen model's current resolution (the engine screen before the model has one).
    static engine::Vector2 CurrentResolution();

    bool IsShowLog() const { return _isShowLog; }

protected:
    void Awake() override;
    void OnGUI() override;

private:
    static inline BoundedLog<LogManager::ConsoleLogData> s_Logs{MaxLogCount};

    bool _isShowLog = false;
    engine::Vector2 _scrollPosition;
    engine::Vector2 _oldMousePostion;
};
