/*
 * Converts between text and a signed tick count, where seven fraction digits make a tick a
 * ten-millionth of a second. Parse reads an optional minus, then either a bare number of days or
 * hours and minutes with optional days, seconds and fraction; any other text throws. ToString
 * writes the same form, leaving out zero days and a zero fraction.
 */
#include "game/frame/time/TimeSpan.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

// Plain comparisons keep parsing independent of the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Refuse(std::string_view text) {
    throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.");
}

// Reads a run of digits; false when there is none or it does not fit.
bool ReadNumber(std::string_view s, std::size_t& pos, std::int64_t& out, int* digits = nullptr) {
    std::size_t begin = pos;
    std::int64_t value = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        // Leaves room for one more digit, so value * 10 + 9 still fits. On failure out is not
        // written, and Parse refuses the text.
        if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) return false;
        value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    if (digits) *digits = static_cast<int>(pos - begin);
    out = value;
    return pos > begin;
}

}  // namespace

TimeSpan TimeSpan::Parse(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    std::size_t pos = 0;
    bool negative = pos < s.size() && s[pos] == '-';
    if (negative) ++pos;

    std::int64_t first = 0;
    // Empty or blank text, or a lone minus, has no digits and is refused here.
    if (!ReadNumber(s, pos, first)) Refuse(text);
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (pos == s.size()) {
        // A bare number means days: "24" is 24 days, while "24:00" is refused because hours stop
        // at 23.
        days = first;
    } else {
        // A dot here separates days from hours, so "1.12:30" is one day, 12 hours and 30 minutes;
        // "1.12" is refused for want of minutes.
        if (s[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(s, pos, hours)) Refuse(text);
        } else {
            hours = first;
        }
        if (pos >= s.size() || s[pos] != ':') Refuse(text);
        ++pos;
        if (!ReadNumber(s, pos, minutes)) Refuse(text);
        if (pos < s.size()) {
            if (s[pos] != ':') Refuse(text);
            ++pos;
            if (!ReadNumber(s, pos, seconds)) Refuse(text);
            if (pos < s.size()) {
                if (s[pos] != '.') Refuse(text);
                ++pos;
                int digits = 0;
                if (!ReadNumber(s, pos, fraction, &digits) || digits > 7) Refuse(text);
                // Scales to ticks by the count of digits, leading zeros included: "05" is 5 with
                // two digits, multiplied five times to 500000 ticks, or 0.05 s.
                for (; digits < 7; ++digits) fraction *= 10;
            }
        }
        if (pos != s.size() || hours > 23 || minutes > 59 || seconds > 59) Refuse(text);
    }
    // One day is held back so that the hours, minutes, seconds and fraction added to the largest
    // day count cannot overflow.
    constexpr std::int64_t maxDays = std::numeric_limits<std::int64_t>::max() / TicksPerDay - 1;
    if (days > maxDays) Refuse(text);
    std::int64_t ticks =
        days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    // The sign covers the whole span: "-1.12:00" is minus 36 hours.
    return TimeSpan(negative ? -ticks : ticks);
}

std::string TimeSpan::ToString() const {
    // The magnitude, taken without overflow at the minimum span.
    std::uint64_t t = _ticks < 0 ? static_cast<std::uint64_t>(-(_ticks + 1)) + 1 : static_cast<std::uint64_t>(_ticks);
    std::uint64_t days = t / TicksPerDay;
    std::uint64_t rest = t % TicksPerDay;
    // The longest text, a sign, eight day digits and the full fraction, takes 26 characters, so n
    // stays within the buffer.
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s", _ticks < 0 ? "-" : "");
    if (days > 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(rest / TicksPerHour),
                       static_cast<unsigned long long>(rest / TicksPerMinute % 60),
                       static_cast<unsigned long long>(rest / TicksPerSecond % 60));
    // Padded to seven digits so the place value survives: 500000 ticks print as ".0500000", which
    // Parse reads back unchanged.
    if (std::uint64_t fraction = rest % TicksPerSecond; fraction > 0)
        std::snprintf(buf + n, sizeof buf - n, ".%07llu", static_cast<unsigned long long>(fraction));
    return buf;
}
