// The file side of the client log: the per-kind log files, their roll-over, and the folder
// operations of the log archive.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "game/core/CompositeFormat.h"
#include "game/core/FileUtils.h"
#include "game/core/LZMAFile.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

namespace fs = std::filesystem;

namespace {

// A failing write logs an exception line; should the log ever be fed back into the files, that
// line must not try the same file again.
thread_local bool t_inOutPutLog = false;

// The looked-up name is dereferenced unchecked, so the type must be one of the five kinds; callers
// test IsKind first or loop over 0 to 4.
const std::string& KindName(ClientLogType type) { return *EnumTableOf<ClientLogType>().NameOf(type); }

// The same range bounds the per-kind lock and counter arrays, so a value that passes here can
// index both.
bool IsKind(ClientLogType type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 4; }

}  // namespace

std::string LogManager::LogStorePath() const { return PathUtils::PersistentDataPath() + "/log/"; }

std::string LogManager::LogZipStorePath() const { return PathUtils::PersistentDataPath() + "/logzip/"; }

std::string LogManager::LogFilePath(ClientLogType type) const {
    if (!IsKind(type)) return {};
    return LogStorePath() + KindName(type) + ".log";
}

// Finds the lock by comparing resolved folders, so different spellings of the log folder's path
// lead to the same lock. Only the five current names match: "Error.log" has a lock, while a rolled
// "Error_0.log" gets null.
std::recursive_mutex* LogManager::GetLogLocker(const std::string& fileName) {
    fs::path path(fileName);
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(path.parent_path(), ec);
    // The store path ends in a slash, so parent_path only strips that slash and yields the log
    // folder itself.
    fs::path logFolder = fs::weakly_canonical(fs::path(LogStorePath()).parent_path(), ec);
    if (ec || folder != logFolder) return nullptr;
    for (int i = 0; i < 5; ++i)
        if (path.filename() == KindName(static_cast<ClientLogType>(i)) + ".log") return &_logFileLocker[i];
    return nullptr;
}

void LogManager::OutPutLog(const std::string& condition, const std::string& stackTrace, ClientLogType type) {
    // The flag is per thread, so it stops a nested call on this thread without making other
    // threads lose their lines.
    if (!IsKind(type) || t_inOutPutLog) return;
    t_inOutPutLog = true;
    const int kind = static_cast<int>(type);
    const std::string line =
        CompositeFormat::Format("{0} [{1}] {2}\n{3}\n", GeneralStamp(), KindName(type), condition, stackTrace);
    try {
        DirectoryCreate(LogStorePath());
        const std::string path = LogFilePath(type);
        // Held across the append and the roll, so no other thread's line lands in between.
        std::lock_guard lock(_logFileLocker[kind]);
        // FileAppendText and FileMove take this same lock again through GetLogLocker; that works
        // because the mutex is recursive.
        FileAppendText(path, line);
        // The size is tested after the append, so the line that crosses the limit stays in the
        // file it was written to. At exactly 1048576 bytes nothing happens; one byte more moves
        // Error.log to Error_0.log, and the next roll uses _1.
        if (fs::file_size(path) > LogFileMaxSize) {
            FileMove(path, LogStorePath() + KindName(type) + "_" + std::to_string(_logFileCount[kind]) + ".log");
            ++_logFileCount[kind];
        }
    } catch (const std::exception& e) {
        // The file lock was released on leaving the try block, so the log lock is taken here
        // without holding it. That matters if a thread inside the log lock is waiting for this
        // file.
        LogException(e);
    }
    t_inOutPutLog = false;
}

void LogManager::FileAppendText(const std::string& fileName, const std::string& content) {
    std::recursive_mutex* locker = GetLogLocker(fileName);
    std::unique_lock<std::recursive_mutex> lock;
    // For a file outside the five, the lock object stays empty and the append runs unlocked.
    if (locker) lock = std::unique_lock(*locker);
    std::ofstream out(fileName, std::ios::binary | std::ios::app);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    // Checked after close, because buffered data may reach the disk only then; a full disk would
    // otherwise go unnoticed.
    if (!out) throw fs::filesystem_error("cannot append to the file", fs::path(fileName), std::make_error_code(std::errc::io_error));
}

void LogManager::FileMove(const std::string& sourceFileName, const std::string& destFileName) {
    // Only the source's lock is taken. It keeps an append from running while the file is being
    // moved away.
    std::recursive_mutex* locker = GetLogLocker(sourceFileName);
    std::unique_lock<std::recursive_mutex> lock;
    if (locker) lock = std::unique_lock(*locker);
    // The one move of the game: it also crosses file systems (the cache folder may be another).
    FileUtils::FileMove(sourceFileName, destFileName);
}

void LogManager::FileDelete(const std::string& fileName) {
    std::recursive_mutex* locker = GetLogLocker(fileName);
    std::unique_lock<std::recursive_mutex> lock;
    if (locker) lock = std::unique_lock(*locker);
    // Removing a missing file is no error; other failures throw.
    fs::remove(fileName);
}

void LogManager::DirectoryCreate(const std::string& dirName) {
    if (!fs::exists(dirName)) fs::create_directories(dirName);
}

void LogManager::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName) {
    if (!fs::is_directory(sourceDirName)) return;
    DirectoryCreate(destDirName);
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDirName)) {
        if (!entry.is_regular_file()) continue;
        // A file of the same name already in the target is kept as it is.
        fs::copy_file(entry.path(), fs::path(destDirName) / entry.path().filename(), fs::copy_options::skip_existing);
    }
}

void LogManager::DirectoryDelete(const std::string& dirName) {
    if (!fs::is_directory(dirName)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(dirName))
        if (entry.is_regular_file()) fs::remove(entry.path());
    // Removes an empty folder only, so a sub-folder left inside makes this throw instead of being
    // deleted with its contents.
    fs::remove(dirName);
}

void LogManager::DirectoryMove(const std::string& sourceDirName, const std::string& destDirName) {
    if (!fs::is_directory(sourceDirName)) return;
    // Copy first, delete second: if the copy throws, the source folder is still whole.
    DirectoryCopy(sourceDirName, destDirName);
    DirectoryDelete(sourceDirName);
}

std::string LogManager::MoveLogDirectory() {
    std::string dest = engine::Application::TemporaryCachePath() + "/" + FileUtils::NewGuidText();
    // The files are moved one by one under their locks, so a line written meanwhile either
    // goes with them or starts a new file.
    DirectoryCreate(dest);
    // Without a log folder the result is still a valid path, to a new and empty folder.
    if (fs::is_directory(LogStorePath())) {
        for (const fs::directory_entry& entry : fs::directory_iterator(LogStorePath()))
            if (entry.is_regular_file()) FileMove(entry.path().string(), dest + "/" + entry.path().filename().string());
        std::error_code ec;
        fs::remove(LogStorePath(), ec);  // a line that came in meanwhile keeps the folder
    }
    return dest;
}

std::unique_ptr<LogManager::TempFile> LogManager::GetTempFile() {
    const std::string& cache = engine::Application::TemporaryCachePath();
    std::time_t now = std::chrono::system_clock::to_time_t(engine::WallClock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    char name[32];
    std::strftime(name, sizeof name, "%Y%m%d%H%M%S.log", &local);
    auto file = std::make_unique<TempFile>();
    file->path = PathUtils::CombinePath(cache, name);
    std::error_code ec;
    // An error here is not reported by itself; if the folder is unusable, opening the file below
    // fails and is logged.
    fs::create_directories(cache, ec);
    file->stream.open(file->path, std::ios::binary | std::ios::trunc);
    if (cache.empty() || !file->stream) {
        LogError("GetTempFile fail : ", file->path);
        return nullptr;
    }
    return file;
}

std::string LogManager::MergeAllLogFileIntoOne(const std::string& /*filePath*/) { return {}; }

// An existing folder without files gives an empty list, which callers can tell from null.
std::optional<std::vector<std::string>> LogManager::GetLogZipFiles() {
    try {
        if (!fs::is_directory(LogZipStorePath())) return std::nullopt;
        // Oldest first, by modification time and then name, so the last entries are the newest.
        std::vector<std::pair<fs::file_time_type, std::string>> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(LogZipStorePath()))
            if (entry.is_regular_file()) found.emplace_back(entry.last_write_time(), entry.path().string());
        std::sort(found.begin(), found.end());
        std::vector<std::string> files;
        for (auto& [time, path] : found) files.push_back(std::move(path));
        return files;
    } catch (const std::exception& e) {
        LogException(e);
        return std::nullopt;
    }
}

// A missing folder is no error, and failures are logged rather than passed to the caller.
void LogManager::DeleteLogZipFiles() {
    try {
        DirectoryDelete(LogZipStorePath());
    } catch (const std::exception& e) {
        LogException(e);
    }
}

// Moving the folder away first lets logging go on at the usual path while the old files are
// compressed at leisure. If the move fails, the routine ends there and the counters keep their
// values.
engine::Routine LogManager::CompressAllLogFiles() {
    std::string moved;
    try {
        moved = MoveLogDirectory();
    } catch (const std::exception& e) {
        LogException(e);
        co_return;
    }
    // Puts the compression in a later frame than the move; the moved path is a local of the
    // routine and survives the wait.
    co_await engine::NextFrame{};
    try {
        DirectoryCreate(LogZipStorePath());
        // The list is complete before any compression starts, because the packed files are written
        // into this same folder and a running iteration could pick them up as input.
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(moved))
            if (entry.is_regular_file()) files.push_back(entry.path());
        bool allCompressed = true;
        for (const fs::path& file : files) {
            // Error.log becomes Error.log.lzma beside it and is then moved to the log-zip folder,
            // so a half-written archive never stands there during compression.
            std::string packed = file.string() + ".lzma";
            if (!LZMAFile::Compress(file.string(), packed)) {
                allCompressed = false;
                continue;
            }
            FileMove(packed, LogZipStorePath() + fs::path(packed).filename().string());
        }
        // A file that did not compress stays in the moved folder rather than being lost.
        if (allCompressed) DirectoryDelete(moved);
        for (int i = 0; i < 5; ++i) {
            // OutPutLog reads and raises the counter under this lock, so the reset must hold it
            // too.
            std::lock_guard lock(_logFileLocker[i]);
            _logFileCount[i] = 0;
        }
    } catch (const std::exception& e) {
        LogException(e);
    }
}
