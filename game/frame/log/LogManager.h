#pragma once
// The client log: five levels, each a static call that joins its parts into one line with a
// level prefix and a local time stamp and hands it to the engine log and the console hook.
// All level calls share one re-entrant lock; any thread may log. Parts are joined on the
// shared builder of StringUtils, whose lock is always taken inside the log lock.
//
// Its file side: one file per kind in the "log" folder of the persistent data folder, rolled
// aside past 1 MiB, each written under its own lock; developer stopwatches (off unless a switch
// is on), frame-rate samples, and the data-point line.
#include <array>
#include <cstdint>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CompositeFormat.h"
#include "game/core/Singleton.h"
#include "game/core/EnumRegistry.h"
#include "game/core/StringUtils.h"
#include "engine/Routine.h"
#include "engine/Stopwatch.h"
#include "game/debug/StopWatchPrefabPerReport.h"

namespace engine {
class SceneObject;
}

enum class ClientLogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
GAME_ENUM(ClientLogType, Error, Assert, Warning, Log, Exception)

class LogManager : public Singleton<LogManager> {
public:
    struct ConsoleLogData {
        ClientLogType Type;
        std::string ConsoleLog;
    };
    using AddLogInConsoleDelegate = std::function<void(const ConsoleLogData&)>;

    // OpenSSL declares a global UI; the scoped member only looks like it shadows it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum class StopWatchType { UI = 0, PreloadScene = 1, PreloadSceneSingleDetail = 2, Monitoring = 3, AssetBuildPipeLine = 4 };
#pragma GCC diagnostic pop
    enum class DaDianDefine {
        InitAfterHotUpdate_1 = 1,
        Login_2 = 2,
        LoginSDK_3 = 3,
        LoginResult_4 = 4,
        Enter_5 = 5,
        PlayBattle0_6 = 6,
        PlayStory2_7 = 7,
    };

    static constexpr std::uintmax_t LogFileMaxSize = 1048576;

    bool IsShowLog = true;
    bool DebugLogInReleaseBuild = true;
    bool IsPrintUIStopWatch = false;
    bool IsPrintScneStopWatch = false;

    LogManager();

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

    // Runs f; an exception it throws is logged as the line's only part and goes no further.
    // False when f threw.
    template <class F>
    static bool Guarded(F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            LogException(e);
        } catch (...) {
            LogException("unknown exception");
        }
        return false;
    }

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

    // Whether identifiers (the account name) may go into a log line: in debug builds, and in
    // release builds only while debug lines are allowed.
    bool IdentifiersAllowed() const;

    // Log files and folders; any thread. The five log files are touched only under their lock.
    std::string LogStorePath() const;
    std::string LogZipStorePath() const;
    std::string LogFilePath(ClientLogType type) const;
    void OutPutLog(const std::string& condition, const std::string& stackTrace, ClientLogType type);
    void FileAppendText(const std::string& fileName, const std::string& content);
    // Nothing for a missing source; an existing target is replaced.
    void FileMove(const std::string& sourceFileName, const std::string& destFileName);
    void FileDelete(const std::string& fileName);
    // The lock of one of the five log files; null for any other file.
    std::recursive_mutex* GetLogLocker(const std::string& fileName);
    // Folder operations on the files of a folder, not its sub-folders. They throw
    // std::filesystem::filesystem_error on an I/O error.
    static void DirectoryCreate(const std::string& dirName);
    static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName);
    static void DirectoryDelete(const std::string& dirName);
    static void DirectoryMove(const std::string& sourceDirName, const std::string& destDirName);
    // Moves the log folder under a fresh name in the temporary cache folder; gives that path.
    std::string MoveLogDirectory();
    // A new file in the temporary cache folder named by the local time ("yyyyMMddHHmmss.log"),
    // open for writing; null (logged) when it cannot be made.
    struct TempFile {
        std::string path;
        std::ofstream stream;
    };
    static std::unique_ptr<TempFile> GetTempFile();
    // Merges nothing: the empty text.
    static std::string MergeAllLogFileIntoOne(const std::string& filePath);
    // Null when there is no log-zip folder or it cannot be read.
    std::optional<std::vector<std::string>> GetLogZipFiles();
    void DeleteLogZipFiles();
    // The archive routine of the log upload: the log folder is moved aside, each of its files
    // is compressed into the log-zip folder as "<name>.lzma", the moved folder is deleted and
    // the roll counters start again.
    engine::Routine CompressAllLogFiles();

    // Stopwatches (main thread). The shared one acts when either switch is on.
    void StartWatch();
    void StopWatch();
    void ResetWatch();
    void PrintWatch(const std::string& watchName);
    void StartWatch(StopWatchType stopWatchType);
    void StopWatch(StopWatchType stopWatchType);
    void ResetWatch(StopWatchType stopWatchType);
    // The elapsed whole milliseconds; -1 when gated off or the type has no stopwatch.
    std::int64_t PrintWatch(StopWatchType stopWatchType, const std::string& watchName);
    void StartSingleStepWatch(StopWatchType stopWatchType, const std::string& subType);
    void PrintSingleStepWatch(StopWatchType stopWatchType, const std::string& subType);
    void StopAllWatch();
    // Writes watchLog.txt, watchLog.csv and the frame-rate samples into the log folder.
    void outPutStopWatchLog();
    // Lines of a draw-call report by template name; a developer tool fills it.
    std::map<std::string, std::string> DrawCallList;
    // Writes "DrawCallList.csv" into the log folder: the header, then every line of the list.
    void outPutDrawCallLog();
    // Developer statistics of a screen's template when it is built, once per screen and only
    // with a switch on: the distinct atlas folders of its images' sprites, into the watch log
    // and the screen's report.
    void AddatlasObjList(engine::SceneObject* item, const std::string& screenName);
    const std::vector<std::string>& WatchLogList() const { return _watchLogList; }
    const StopWatchPrefabPerReport* GetReport(const std::string& screenName) const;
    const std::string& LastUInameStr() const { return _lastUInameStr; }
    // Which screen names have a screen definition; unset, the screen table's definitions.
    static void SetScreenDefinitionCheck(std::function<bool(const std::string&)> check);

    // Frame-rate samples (main thread).
    bool PlayCombatStatus() const { return _PlayCombatStatus; }
    void SetPlayCombatStatus(bool value);
    // The frame-rate samples' times count from now.
    void RestartFpsTime();
    void AddFPSData(float fps);
    void SaveFpsData();

    // The data-point line, under the log lock: the channel config's row of the channel table,
    // the device and the system save record's last account.
    static void LogDataInfo(DaDianDefine daDianDefine);

    static void ResetForTests();

private:
    template <class... A>
    static std::string Fill(std::string_view format, const A&... contents) {
        if constexpr (sizeof...(A) == 0) return std::string(format);
        else return CompositeFormat::Format(format, contents...);
    }
    enum class Level { Debug, Info, Warning, Error, Exception };
    static void Write(Level level, const std::function<std::string()>& join);
    bool TypedGate(StopWatchType type) const;
    void FileReport(const std::string& watchName, std::int64_t millis);

    static std::recursive_mutex s_LogLock;
    AddLogInConsoleDelegate _addLogInConsoleDelegate;

    bool _PlayCombatStatus = false;
    std::string _lastUInameStr;
    std::array<std::recursive_mutex, 5> _logFileLocker;
    std::array<int, 5> _logFileCount{};
    std::map<std::string, StopWatchPrefabPerReport> _reports;
    std::vector<std::string> _watchLogList;
    std::vector<float> _playCombatFpsData;
    std::vector<float> _palyComboatFpsTime;
    engine::Stopwatch _stopwatch;
    // Screen name to the name of its template, for the screens whose atlases were collected.
    std::map<std::string, std::string> _atlasObjList;
    std::map<StopWatchType, engine::Stopwatch> _stopwatchDict;
    std::map<std::string, engine::Stopwatch> _singleStepStopWatches;
    static inline float _oldTime = 0;
    static inline const std::string _watchLogName = "watchLog";
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
GAME_ENUM(LogManager::StopWatchType, UI, PreloadScene, PreloadSceneSingleDetail, Monitoring, AssetBuildPipeLine)
#pragma GCC diagnostic pop
GAME_ENUM(LogManager::DaDianDefine, InitAfterHotUpdate_1, Login_2, LoginSDK_3, LoginResult_4, Enter_5, PlayBattle0_6,
          PlayStory2_7)
