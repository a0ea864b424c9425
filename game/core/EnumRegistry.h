#pragma once
// Member names and values of the game's enums. C++ has no reflection, so an enum registers its
// members right after its declaration, in declaration order:
//
//     enum class Tag { Untagged = 0, MainCamera = 1 };
//     GAME_ENUM(Tag, Untagged, MainCamera)
//
// The macro goes in the enum's own namespace (after the class for a nested enum), so that the
// lookup below finds it. Unregistered enums still work as numbers everywhere.
#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

template <class E>
class EnumTable {
public:
    EnumTable(std::string_view nameList, std::initializer_list<E> values) : _values(values) {
        // The names come as the macro's argument text: "A, B, C".
        std::size_t start = 0;
        while (start <= nameList.size()) {
            std::size_t end = nameList.find(',', start);
            if (end == std::string_view::npos) end = nameList.size();
            std::string_view name = nameList.substr(start, end - start);
            while (!name.empty() && (name.front() == ' ' || name.front() == '\n')) name.remove_prefix(1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\n')) name.remove_suffix(1);
            if (!name.empty()) _names.emplace_back(name);
            start = end + 1;
        }
        _listing.resize(_values.size());
        std::iota(_listing.begin(), _listing.end(), std::size_t{0});
        // Listed by value read as unsigned 32 bits: 0, 1, ... then the negatives, -1 last.
        std::stable_sort(_listing.begin(), _listing.end(), [this](std::size_t a, std::size_t b) {
            return Unsigned(_values[a]) < Unsigned(_values[b]);
        });
        for (std::size_t i = 0; i < _names.size() && i < _values.size(); ++i) _byName.emplace(_names[i], _values[i]);
    }

    // Names and values in declaration order.
    const std::vector<std::string>& Names() const { return _names; }
    const std::vector<E>& Values() const { return _values; }
    // Positions into Names()/Values() in listing order (by unsigned value).
    const std::vector<std::size_t>& Listing() const { return _listing; }
    const std::map<std::string, E, std::less<>>& ByName() const { return _byName; }

    // The first declared member name of the value; null when no member has it.
    const std::string* NameOf(E value) const {
        for (std::size_t i = 0; i < _values.size(); ++i)
            if (_values[i] == value) return &_names[i];
        return nullptr;
    }

    static std::uint32_t Unsigned(E v) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::underlying_type_t<E>>(v)));
    }

private:
    std::vector<std::string> _names;
    std::vector<E> _values;
    std::vector<std::size_t> _listing;
    std::map<std::string, E, std::less<>> _byName;
};

template <class E>
concept RegisteredEnum = std::is_enum_v<E> && requires(E* e) {
    { GameEnumTable(e) } -> std::same_as<const EnumTable<E>&>;
};

template <RegisteredEnum E>
const EnumTable<E>& EnumTableOf() {
    return GameEnumTable(static_cast<E*>(nullptr));
}

#define GAME_ENUM(E, ...)                                                   \
    [[maybe_unused]] inline const ::EnumTable<E>& GameEnumTable(E*) {       \
        using enum E;                                                       \
        static const ::EnumTable<E> table(#__VA_ARGS__, {__VA_ARGS__});     \
        return table;                                                       \
    }
