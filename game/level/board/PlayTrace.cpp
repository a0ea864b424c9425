/*
 * Appends events to one shared stream as JSON lines; Write does nothing until Open has succeeded,
 * and Close leaves a fresh stream behind.
 */
#include "game/level/board/PlayTrace.h"

#include "engine/Log.h"
#include "engine/Time.h"

bool PlayTrace::Open(const std::string& path) {
    Close();
    s_out.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!s_out) {
        engine::Log::Error("Cannot open the trace file " + path);
        // Replaces the failed stream, so no error state stays behind.
        s_out = std::ofstream();
        return false;
    }
    return true;
}

void PlayTrace::Close() {
    if (s_out.is_open()) s_out.close();
    s_out = std::ofstream();
}

bool PlayTrace::IsOpen() { return s_out.is_open(); }

void PlayTrace::Write(const std::string& ev, nlohmann::json fields) {
    if (!s_out.is_open()) return;
    nlohmann::json line = nlohmann::json::object();
    line["ev"] = ev;
    line["t"] = engine::Time::SecondsAsDouble();
    // Fields are copied last, so one named "ev" or "t" replaces the value set above.
    for (auto& [key, value] : fields.items()) line[key] = value;
    // A line is whole on disk even if the game stops right after it.
    s_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    s_out.flush();
}
