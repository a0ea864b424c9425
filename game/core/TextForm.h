#pragma once
// The text form of a value as the game's logs and joins write it: "True"/"False" for flags,
// general number forms, the exception's type and message. Null parts (null pointers, empty
// optionals) write nothing.
#include <concepts>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine { class Object; }

namespace TextForm {

// General form of a float: 7 significant digits (15 for double), scientific "E+07" style when
// the exponent is below -5 or at least the precision.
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

// Enums write their number until a name registry says otherwise.
template <class T>
    requires std::is_enum_v<T>
void Append(std::string& out, T v) { out.append(std::to_string(static_cast<std::underlying_type_t<T>>(v))); }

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
