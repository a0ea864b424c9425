#pragma once
// Shortcuts to the engine log at each level.
#include <exception>
#include <string_view>

namespace Halvex {

class LogUtil {
public:
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
    static void LogException(const std::exception& e);
    // Kept for callers of the channel form; it writes nothing.
    static void Log(std::string_view /*channel*/, std::string_view /*content*/) {}
    static void ClearConsole() {}
};

}  // namespace Halvex
