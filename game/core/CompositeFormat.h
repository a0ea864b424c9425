#pragma once
// The game's side of the engine's composite formatter (engine/CompositeFormat.h, which says
// what a format may hold): a registered enum writes its member name, and any other value of the
// game writes its text form (TextForm), as in the game's joins and log lines.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/CompositeFormat.h"
#include "game/core/EnumRegistry.h"
#include "game/core/Errors.h"
#include "game/core/TextForm.h"

using engine::CompositeFormat;
using engine::FormatArg;

template <RegisteredEnum E>
struct engine::FormatArgOf<E> {
    static FormatArg Make(E v) {
        if (const std::string* name = EnumTableOf<E>().NameOf(v)) return FormatArg::NamedMember(v, *name);
        return FormatArg(static_cast<std::underlying_type_t<E>>(v));
    }
};

template <class T>
    requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
             !std::is_same_v<T, std::nullptr_t> && !std::is_same_v<T, FormatArg>)
struct engine::FormatArgOf<T> {
    static FormatArg Make(const T& v) { return FormatArg(TextForm::Join(v)); }
};
