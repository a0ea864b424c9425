#pragma once
// The app version and version texts turned into numbers for the update checks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Version {
public:
    static std::string GetAppVersion();
    static std::string GetAppPatchVersion() { return GetAppVersion(); }
    static std::string GetAndroidAppVersion() { return GetAppVersion(); }
    // The text with every "." removed, trimmed and read by StringUtils::ToInt: "1.2.3" is 123
    // and "1.2.10" is 1210, so it orders versions only while later parts have one digit. The
    // app version when none is given.
    static std::int32_t GetVersionNum(std::optional<std::string_view> version = std::nullopt);
    // Orders two version texts part by part, each "."-separated part as a number (its leading
    // digits after white space; none reads as 0), a missing part as 0: "2.0.0" is newer than
    // "1.10.0" and "1.2" equals "1.2.0". Negative, 0 or positive as `a` is older, equal or newer.
    static int Compare(std::string_view a, std::string_view b);
};
