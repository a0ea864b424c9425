#pragma once
// Shortcuts to the engine log at each level. The format forms fill their format with the
// engine's composite formatter; a malformed format throws engine::FormatError to the caller.
#include <exception>
#include <string_view>

#include "engine/CompositeFormat.h"

namespace engine {
class Object;
}

namespace Halvex {

class LogUtil {
public:
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
    static void LogException(const std::exception& e);
    // The engine log has no object to point a line at: with one, the line is the same.
    static void LogWarning(std::string_view msg, const engine::Object* /*context*/) { LogWarning(msg); }

    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        Log(engine::CompositeFormat::Format(format, args...));
    }
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... args) {
        LogWarning(engine::CompositeFormat::Format(format, args...));
    }
    template <class... A>
    static void LogWarningFormat(const engine::Object* context, std::string_view format, const A&... args) {
        LogWarning(engine::CompositeFormat::Format(format, args...), context);
    }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        LogError(engine::CompositeFormat::Format(format, args...));
    }

    // Kept for callers of the channel form; it writes nothing.
    static void Log(std::string_view /*channel*/, std::string_view /*content*/) {}
    static void ClearConsole() {}
};

}  // namespace Halvex
