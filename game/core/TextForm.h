#pragma once
// The text form of a value as the game's logs and joins write it: "True"/"False" for flags,
// general number forms, a registered enum's member name, the exception's type and message.
// Null parts (null pointers, empty optionals) write nothing.
#include <concepts>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/EnumRegistry.h"

namespace engine { class Object; }

namespace TextForm {

// General form of a float: the shortest digits that read back to the same value, scientific
// ("1E+10", "1E-05") when the point would lie beyond 9 digits (15 for double) or the value is
// below 0.0001.
std::string Float(float v);
std::string Double(double v);
std::string Exception(const std::exception& e);

inline void Append(std::string& out, std::string_view s) { out.append(s); }
inline void Append(std::string& out, const std::string& s) { out.append(s); }
inline void Append(std::string& out, const char* s) { if (s) out.append(s); }
inline void Append(std::string& out, char c) { out.push_back(c); }
inline void Append(std::string& out, bool b) { out.append(b ? "True" : "False"); }
inline void Append(std::string&, std::nullptr_t) {}
inline void Append(std::string& out, float v) { out.append(Float(v)); }
inline void Append(std::string& out, double v) { out.append(Double(v)); }
inline void Append(std::string& out, const std::exception& e) { out.append(Exception(e)); }
void Append(std::string& out, const engine::Object* o);

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
void Append(std::string& out, T v) { out.append(std::to_string(v)); }

// Enums write their member name when registered and the value is a member, else their number.
template <class T>
    requires std::is_enum_v<T>
void Append(std::string& out, T v) {
    if constexpr (RegisteredEnum<T>) {
        if (const std::string* name = EnumTableOf<T>().NameOf(v)) {
            out.append(*name);
            return;
        }
    }
    out.append(std::to_string(static_cast<std::underlying_type_t<T>>(v)));
}

template <class T>
void Append(std::string& out, const std::optional<T>& v) { if (v) Append(out, *v); }

// Anything with a ToString() member.
template <class T>
    requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
void Append(std::string& out, const T& v) { out.append(v.ToString()); }

template <class... P>
std::string Join(const P&... parts) {
    std::string out;
    (Append(out, parts), ...);
    return out;
}

}  // namespace TextForm
