#pragma once
// Number, text, time and colour conversions and a few array helpers. Times are instants of
// the system clock; "local" parts follow the device's time zone.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Color.h"
#include "toolkit/CollectionsExtension.h"
#include "toolkit/EnumNames.h"

namespace Halvex {

class CoreExtension {
public:
    using DateTime = std::chrono::system_clock::time_point;

    // The decimal integer of the text; else logs "toInt32 error:" + text and gives 0.
    static int ToInt32(std::string_view text);
    // The parts between "," and the full-width comma, empty parts dropped.
    static std::vector<std::string> SplitStr(std::string_view text);
    static std::vector<std::string> ConfigSplit(std::string_view text) { return SplitStr(text); }
    // Splits at any of the separators (each one character), keeping empty parts; 0 where a
    // part is no integer.
    static std::vector<int> SplitIntArr(std::string_view text, const std::vector<std::string>& separators);
    // The first letter run is the type, the first digit run the value ("coin20": coin, 20).
    static bool SplitReward(std::string_view text, std::string& type, int& value);

    template <class A, class B>
    static bool CheckLength(const std::vector<A>& array1, const std::vector<B>& array2) {
        if (array1.empty() || array2.empty()) return false;
        return array1.size() == array2.size();
    }
    static bool deepEqual(const std::vector<std::vector<int>>& array, const std::vector<std::vector<int>>& other);
    template <class T>
    static std::vector<T>& RandomArray(std::vector<T>& array) { return CollectionsExtension::RandomList(array); }

    // The member whose name is exactly the text; the type's default when none has it.
    template <class E>
        requires std::is_enum_v<E>
    static E ToEnum(std::string_view text) {
        if constexpr (NamedEnum<E>) {
            const auto& table = GameEnumTable(static_cast<E*>(nullptr));
            for (std::size_t i = 0; i < table.Names().size() && i < table.Values().size(); ++i)
                if (table.Names()[i] == text) return table.Values()[i];
        }
        return E{};
    }
    static bool IsNullOrEmpty(const std::string* text) { return !text || text->empty(); }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }

    // "00" below zero, a leading zero below ten.
    static std::string VampZero(int value);
    // "hh:mm:ss" of the hours (whole days dropped), minutes and seconds parts.
    template <class Rep, class Period>
    static std::string GetTimeSpanStr(std::chrono::duration<Rep, Period> span) {
        auto s = std::chrono::duration_cast<std::chrono::seconds>(span).count();
        return VampZero(static_cast<int>(s / 3600 % 24)) + ":" + VampZero(static_cast<int>(s / 60 % 60)) + ":" +
               VampZero(static_cast<int>(s % 60));
    }
    // "mm:ss" of the minutes (whole hours dropped) and seconds parts.
    template <class Rep, class Period>
    static std::string GetTimeSpanStrMMSS(std::chrono::duration<Rep, Period> span) {
        auto s = std::chrono::duration_cast<std::chrono::seconds>(span).count();
        return VampZero(static_cast<int>(s / 60 % 60)) + ":" + VampZero(static_cast<int>(s % 60));
    }

    // Whole seconds since 1970-01-01 00:00 UTC, the fraction dropped toward zero.
    static std::int64_t ToUnixTime(DateTime dateTime);
    // 1970-01-01 00:00 UTC read in local time with the offset the zone had then, plus the
    // seconds; equals the Unix instant whenever today's offset is the 1970 one.
    static DateTime ToDateTime(std::int64_t seconds);
    // Later year: the fractional days between; earlier year: 0; same year: the difference
    // of the local days of the year.
    static double GetToTatalDays(DateTime d2, DateTime d1);
    // Today's local date at "H:M:S" (":" or the full-width colon); throws
    // std::invalid_argument for fewer than three numbers or a part that is no number.
    static DateTime ConfigStringToDateTime(std::string_view text);
    // An HTML colour text (#RGB, #RRGGBB, #RGBA, #RRGGBBAA or a colour name); clear when
    // the text is none of them.
    static engine::Color parseColorStr(std::string_view text);
};

}  // namespace Halvex
