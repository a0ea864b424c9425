#pragma once
// The client-log lines a test captured, as the text after the level prefix and time stamp.
#include <string>
#include <vector>

#include "engine/Log.h"

inline std::vector<std::string> ClientLines(const engine::LogCapture& log, engine::LogType type) {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : log.Entries()) {
        if (e.type != type) continue;
        auto prefixEnd = e.message.find("]:");
        if (prefixEnd == std::string::npos) continue;
        // "dd HH:mm:ss fff" or, for the exception level, "MM/dd/yyyy HH:mm:ss"; then ":".
        std::size_t stamp = e.message.rfind("FAULT_", 0) == 0 ? 19 : 15;
        out.push_back(e.message.substr(std::min(e.message.size(), prefixEnd + 2 + stamp + 1)));
    }
    return out;
}
