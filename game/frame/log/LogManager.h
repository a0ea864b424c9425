#pragma once
// The client log: five levels, each a static call that joins its parts into one line with a
// level prefix and a local time stamp and hands it to the engine log and the console hook.
// All level calls share one re-entrant lock; any thread may log. Parts are joined on the
// shared builder of StringUtils, whose lock is always taken inside the log lock.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "game/core/CompositeFormat.h"
#include "game/core/Singleton.h"
#include "game/core/EnumRegistry.h"
#include "game/core/StringUtils.h"

enum class ClientLogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
GAME_ENUM(ClientLogType, Error, Assert, Warning, Log, Exception)

class LogManager : public Singleton<LogManager> {
public:
    struct ConsoleLogData {
        ClientLogType Type;
        std::string ConsoleLog;
    };
    using AddLogInConsoleDelegate = std::function<void(const ConsoleLogData&)>;

    bool IsShowLog = true;
    bool DebugLogInReleaseBuild = true;

    template <class... P>
    static void Log(const P&... contents) { Write(Level::Debug, [&] { return StringUtils::LinkText(contents...); }); }
    template <class... P>
    static void LogInfo(const P&... contents) { Write(Level::Info, [&] { return StringUtils::LinkText(contents...); }); }
    template <class... P>
    static void LogWarning(const P&... contents) { Write(Level::Warning, [&] { return StringUtils::LinkText(contents...); }); }
    template <class... P>
    static void LogError(const P&... contents) { Write(Level::Error, [&] { return StringUtils::LinkText(contents...); }); }
    template <class... P>
    static void LogException(const P&... contents) { Write(Level::Exception, [&] { return StringUtils::LinkText(contents...); }); }

    // The format forms: with at least one argument the format is filled, with none it goes
    // unchanged (braces included). Formatting happens before the log lock is taken.
    template <class... A>
    static void LogFormat(std::string_view format, const A&... contents) { Log(Fill(format, contents...)); }
    template <class... A>
    static void LogInfoFormat(std::string_view format, const A&... contents) { LogInfo(Fill(format, contents...)); }
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... contents) { LogWarning(Fill(format, contents...)); }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... contents) { LogError(Fill(format, contents...)); }
    template <class... A>
    static void LogExceptionFormat(std::string_view format, const A&... contents) { LogException(Fill(format, contents...)); }

    // Sinks of the level calls; each drops the line while IsShowLog is off.
    void _Log(const std::string& message);
    void _LogWarning(const std::string& message);
    void _LogError(const std::string& message);
    void _LogException(const std::string& message);
    void AddLogInConsole(ClientLogType type, const std::string& linkedContent);
    // One hook only; an empty one removes it.
    void SetAddLogInConsoleDelegate(AddLogInConsoleDelegate dele);

    // The stamp forms, from the device's local time: "dd HH:mm:ss fff" and "MM/dd/yyyy HH:mm:ss".
    static std::string ShortStamp();
    static std::string GeneralStamp();

private:
    template <class... A>
    static std::string Fill(std::string_view format, const A&... contents) {
        if constexpr (sizeof...(A) == 0) return std::string(format);
        else return CompositeFormat::Format(format, contents...);
    }
    enum class Level { Debug, Info, Warning, Error, Exception };
    static void Write(Level level, const std::function<std::string()>& join);
    static std::recursive_mutex s_LogLock;
    AddLogInConsoleDelegate _addLogInConsoleDelegate;
};
