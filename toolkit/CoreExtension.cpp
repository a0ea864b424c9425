/*
 * Turns configuration and display text into numbers, lists, rewards, times and colours, and
 * converts between instants and local calendar fields. The text readers share two helpers: SplitAt
 * cuts the text and ParseInt judges each number. What bad input does differs by method: ToInt32
 * logs and gives 0, SplitIntArr puts 0 in silently, parseColorStr gives the clear colour and
 * ConfigStringToDateTime throws. The time methods go through the device's time zone, except
 * ToUnixTime, which only counts seconds.
 */
#include "toolkit/CoreExtension.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace Halvex {
namespace {

// Three bytes in UTF-8, so a separator can be longer than one char and SplitAt has to step over
// its full length.
constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";  // U+FF0C
constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";  // U+FF1A

// Spelled out rather than left to isspace, which depends on the locale and must not be given a
// negative char.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Integer text as the platform's parser takes it: blanks around, an optional sign, digits.
bool ParseInt(std::string_view text, int& out) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus, so the plus is removed by hand. Without the second
    // test "+-5" would then pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up and fit an int: "12a" and "2147483648" both fail. For "12a"
    // `out` already holds 12 by then, so callers must go by the result and not by `out`.
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at any of the separators, keeping empty parts.
std::vector<std::string> SplitAt(std::string_view text, const std::vector<std::string_view>& separators) {
    std::vector<std::string> parts;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        std::size_t matched = 0;
        // The first separator in list order that fits wins, so a longer one must stand before a
        // shorter one that begins it. Empty separators are passed over, as they would match
        // without moving on.
        for (std::string_view sep : separators)
            if (!sep.empty() && text.substr(i, sep.size()) == sep) {
                matched = sep.size();
                break;
            }
        if (matched) {
            parts.emplace_back(text.substr(start, i - start));
            i += matched;
            start = i;
        } else {
            ++i;
        }
    }
    // The rest is added even when empty, so n separators give n + 1 parts: "a,,b" gives "a", "",
    // "b", and an empty text gives one empty part.
    parts.emplace_back(text.substr(start));
    return parts;
}

std::tm Local(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// The fraction is cut here, toward zero, so the result does not hang on how to_time_t rounds.
std::time_t ToTimeT(CoreExtension::DateTime t) {
    return std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(t));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    engine::Color color;
};
// Names must be in lower case, since parseColorStr lowers its input before comparing. Channels run
// from 0 to 1, hence the division by 255.
constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},           {"cyan", {0, 1, 1, 1}},       {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}}, {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},       {"white", {1, 1, 1, 1}},      {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},       {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}}, {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}}, {"green", {0, 128 / 255.0f, 0, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}}, {"navy", {0, 0, 128 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}}, {"aqua", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}},
};

}  // namespace

int CoreExtension::ToInt32(std::string_view text) {
    int value = 0;
    if (ParseInt(text, value)) return value;
    engine::Log::Error("toInt32 error:" + std::string(text));
    return 0;
}

std::vector<std::string> CoreExtension::SplitStr(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    for (auto& part : SplitAt(text, {",", kFullWidthComma}))
        if (!part.empty()) out.push_back(std::move(part));
    return out;
}

std::vector<int> CoreExtension::SplitIntArr(std::string_view text, const std::vector<std::string>& separators) {
    std::vector<std::string_view> seps(separators.begin(), separators.end());
    std::vector<int> out;
    for (const auto& part : SplitAt(text, seps)) {
        int v = 0;
        // A part that fails still takes its place as 0, so positions stay in step with the text:
        // "3,x,5" split at "," gives 3, 0, 5.
        out.push_back(ParseInt(part, v) ? v : 0);
    }
    return out;
}

bool CoreExtension::SplitReward(std::string_view text, std::string& type, int& value) {
    // Both outputs are set first, so a failed call leaves "unKnown" and -1 even if the text has
    // digits.
    type = "unKnown";
    value = -1;
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Each search starts at the beginning of the text, so the order of letters and digits does not
    // matter: "20coin" gives the same as "coin20".
    auto firstRun = [&text](auto pred) {
        std::size_t b = 0;
        while (b < text.size() && !pred(text[b])) ++b;
        std::size_t e = b;
        while (e < text.size() && pred(text[e])) ++e;
        return text.substr(b, e - b);
    };
    std::string_view letters = firstRun(isLetter);
    if (letters.empty()) {
        engine::Log::Error("UnKnown rewards:" + std::string(text));
        return false;
    }
    // Without digits the value stays -1 and the call still succeeds. Digits too large for an int
    // go through ToInt32's error path and give 0.
    if (std::string_view digits = firstRun(isDigit); !digits.empty()) value = ToInt32(digits);
    type = std::string(letters);
    return true;
}

bool CoreExtension::deepEqual(const std::vector<std::vector<int>>& array, const std::vector<std::vector<int>>& other) {
    return array == other;
}

std::string CoreExtension::VampZero(int value) {
    if (value < 0) return "00";
    if (value < 10) return std::string(1, '0') += static_cast<char>('0' + value);
    return std::to_string(value);
}

std::int64_t CoreExtension::ToUnixTime(DateTime dateTime) {
    return std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch()).count();
}

CoreExtension::DateTime CoreExtension::ToDateTime(std::int64_t seconds) {
    // The wall-clock reading of the epoch in 1970's offset, plus the seconds, read back as a
    // local time of today's rules.
    std::time_t epoch = 0;
    std::tm local1970 = Local(epoch);
    std::int64_t offset1970 = local1970.tm_gmtoff;
    // gmtime_r only breaks the shifted count into fields; mktime then takes those as local time
    // with the offset of that date. For a zone at +1 h in 1970 and +0 h at that date, the result
    // is 3600 s later than `seconds`.
    std::time_t wall = static_cast<std::time_t>(seconds + offset1970);
    std::tm fields{};
    gmtime_r(&wall, &fields);
    fields.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

double CoreExtension::GetToTatalDays(DateTime d2, DateTime d1) {
    std::tm a = Local(ToTimeT(d2));
    std::tm b = Local(ToTimeT(d1));
    // The two branches measure differently. From 31 December 23:00 to 1 January 01:00 is 2/24,
    // about 0.083, while the same two hours across a midnight within one year count as 1. Within a
    // year the result is negative when d2 falls on an earlier day.
    if (a.tm_year > b.tm_year) return std::chrono::duration<double, std::ratio<86400>>(d2 - d1).count();
    if (a.tm_year < b.tm_year) return 0;
    return a.tm_yday - b.tm_yday;
}

CoreExtension::DateTime CoreExtension::ConfigStringToDateTime(std::string_view text) {
    auto parts = SplitAt(text, {":", kFullWidthColon});
    // Parts after the third are ignored.
    if (parts.size() < 3) throw std::invalid_argument("ConfigStringToDateTime: no H:M:S time: " + std::string(text));
    int hms[3];
    for (int i = 0; i < 3; ++i)
        if (!ParseInt(parts[i], hms[i]))
            throw std::invalid_argument("ConfigStringToDateTime: no number: " + parts[i]);
    std::tm today = Local(ToTimeT(engine::WallClock::Now()));
    // The numbers are not range-checked; mktime carries any excess over, so "24:00:00" is the
    // coming midnight.
    today.tm_hour = hms[0];
    today.tm_min = hms[1];
    today.tm_sec = hms[2];
    // The flag copied from the current moment may not hold at the new hour on a day the clocks
    // change; -1 lets mktime work it out.
    today.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&today));
}

engine::Color CoreExtension::parseColorStr(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        std::vector<int> digits;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return engine::Color::clear();
            digits.push_back(d);
        }
        // Alpha starts at 1, so the forms with three or six digits come out opaque.
        float v[4] = {0, 0, 0, 1};
        if (digits.size() == 3 || digits.size() == 4) {
            // Times 17 doubles the digit: 8 becomes 136, which is hex 88, and f becomes 255.
            for (std::size_t i = 0; i < digits.size(); ++i) v[i] = digits[i] * 17 / 255.0f;
        } else if (digits.size() == 6 || digits.size() == 8) {
            for (std::size_t i = 0; i < digits.size() / 2; ++i) v[i] = (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        } else {
            return engine::Color::clear();
        }
        return {v[0], v[1], v[2], v[3]};
    }
    std::string lower;
    for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const auto& named : kNamedColors)
        if (lower == named.name) return named.color;
    return engine::Color::clear();
}

}  // namespace Halvex
