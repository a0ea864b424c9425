#include "game/core/TextUtils.h"

#include "engine/Log.h"

std::string TextUtils::FormatList(const char* format, std::span<const FormatArg> args) {
    if (!format) {
        engine::Log::Warning("Format is invalid.");
        return {};
    }
    if (s_CachedStringBuilder.capacity() < 1024) s_CachedStringBuilder.reserve(1024);
    s_CachedStringBuilder.clear();
    CompositeFormat::AppendFormat(s_CachedStringBuilder, format, args);
    return s_CachedStringBuilder;
}

std::string TextUtils::Format(const char* format, const std::vector<FormatArg>* args) {
    if (!format) {
        engine::Log::Warning("Format is invalid.");
        return {};
    }
    if (!args) {
        engine::Log::Warning("Args is invalid.");
        return {};
    }
    return FormatList(format, *args);
}
