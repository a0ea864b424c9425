#include "game/core/Version.h"

#include "engine/Application.h"
#include "game/core/StringUtils.h"

std::string Version::GetAppVersion() { return engine::Application::Version(); }

std::int32_t Version::GetVersionNum(std::optional<std::string_view> version) {
    std::string text(version ? *version : std::string_view(engine::Application::Version()));
    std::string digits;
    for (char c : text)
        if (c != '.') digits.push_back(c);
    std::string_view t = digits;
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && white(t.front())) t.remove_prefix(1);
    while (!t.empty() && white(t.back())) t.remove_suffix(1);
    return StringUtils::ToInt(t);
}
