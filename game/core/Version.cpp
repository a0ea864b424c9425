/*
 * Reads version texts in two independent ways. GetVersionNum drops the dots and reads what remains
 * as one integer, while Compare splits at the dots through VersionParts and compares number by
 * number. Neither keeps state or refuses malformed text by itself.
 */
#include "game/core/Version.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/Application.h"
#include "game/core/StringUtils.h"

std::string Version::GetAppVersion() { return engine::Application::Version(); }

std::int32_t Version::GetVersionNum(std::optional<std::string_view> version) {
    // The copy is made in the same statement, so the view need not outlive what
    // Application::Version() returns.
    std::string text(version ? *version : std::string_view(engine::Application::Version()));
    std::string digits;
    for (char c : text)
        if (c != '.') digits.push_back(c);
    // A view into `digits`, which must stay unchanged until ToInt has run. Trimming moves only the
    // ends of the view.
    std::string_view t = digits;
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && white(t.front())) t.remove_prefix(1);
    while (!t.empty() && white(t.back())) t.remove_suffix(1);
    return StringUtils::ToInt(t);
}

namespace {

std::vector<std::uint64_t> VersionParts(std::string_view text) {
    std::vector<std::uint64_t> parts;
    // Runs at least once, so an empty text yields the single part 0 and equals "0".
    while (true) {
        std::size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        std::size_t i = 0;
        while (i < part.size() && (part[i] == ' ' || part[i] == '\t' || part[i] == '\n' || part[i] == '\r')) ++i;
        std::uint64_t n = 0;
        constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
            auto digit = static_cast<std::uint64_t>(part[i] - '0');
            // The test is n * 10 + digit > max, rearranged so that it cannot overflow. A part that
            // reaches the cap stays there, so two different oversized parts can compare equal.
            n = n > (max - digit) / 10 ? max : n * 10 + digit;
        }
        parts.push_back(n);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return parts;
}

}  // namespace

int Version::Compare(std::string_view a, std::string_view b) {
    auto left = VersionParts(a), right = VersionParts(b);
    std::size_t count = std::max(left.size(), right.size());
    // Padding makes both lists equally long, so the loop can index both: "1.2" against "1.2.1"
    // compares 1.2.0 with 1.2.1 and gives -1.
    left.resize(count, 0);
    right.resize(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    return 0;
}
