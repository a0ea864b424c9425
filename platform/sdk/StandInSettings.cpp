/*
 * Parses numeric settings from a comma-separated text and appends stamped lines to journal files.
 * The reader that takes only a setting name fetches its text from the environment and passes it to
 * the other one, which splits it and hands each parsed pair to the caller's callback. An empty
 * journal path means there is no data folder, and the append function then does nothing, so the
 * two can be chained without a check.
 */
#include "platform/sdk/StandInSettings.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Log.h"

namespace sdk {

namespace fs = std::filesystem;

void ReadStandInSetting(const char* setting, const std::string& text,
                        const std::function<bool(const std::string&, double)>& apply) {
    std::size_t start = 0;
    // Each round takes one piece; the last sets start past size, which ends the loop. "a=1,b=2"
    // moves start through 0, 4 and 8.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string pair = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        const std::string key = pair.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        double n = 0;
        // The whole value must parse: "5ms" stops at the m and is refused, as is a key without
        // "=", whose value is empty.
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || end != value.data() + value.size()) {
            engine::Log::Error(std::string(setting) + ": bad value for " + key + ": \"" + value + "\"");
            continue;
        }
        if (!apply(key, n)) engine::Log::Error(std::string(setting) + ": unknown key " + key);
    }
}

void ReadStandInSetting(const char* setting, const std::function<bool(const std::string&, double)>& apply) {
    if (const char* text = std::getenv(setting)) ReadStandInSetting(setting, text, apply);
}

std::string StandInJournalPath(const char* file) {
    const std::string& folder = engine::Application::PersistentDataPath();
    return folder.empty() ? std::string() : (fs::path(folder) / "sdk" / file).string();
}

void AppendStandInJournal(const std::string& path, const std::string& line) {
    if (path.empty()) return;
    // With an error code create_directories does not throw; a folder that could not be made shows
    // as a stream that fails to open.
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    if (!out) return;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out << stamp << ' ' << line << '\n';
}

}  // namespace sdk
