/*
 * Passes each message on to the engine log at the matching level; an exception is reduced to its
 * what() text.
 */
#include "toolkit/LogUtil.h"

#include <string>

#include "engine/Log.h"

namespace Halvex {

void LogUtil::Log(std::string_view msg) { engine::Log::Info(msg); }
void LogUtil::LogWarning(std::string_view msg) { engine::Log::Warning(msg); }
void LogUtil::LogError(std::string_view msg) { engine::Log::Error(msg); }
void LogUtil::LogException(const std::exception& e) { engine::Log::Exception(e.what()); }

}  // namespace Halvex
