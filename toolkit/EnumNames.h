#pragma once
// The member names of an enum, for the toolkit's helpers. C++ has no reflection: the names are
// those the enum registered with the game's enum registration next to its declaration, found by
// argument-dependent lookup, so the toolkit needs no game header. An enum that registered none
// has no names here.
#include <string>
#include <type_traits>
#include <vector>

namespace Halvex {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    { GameEnumTable(e).Names() } -> std::convertible_to<const std::vector<std::string>&>;
    { GameEnumTable(e).Values() } -> std::convertible_to<const std::vector<E>&>;
};

}  // namespace Halvex
