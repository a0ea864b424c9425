#pragma once
// The toolkit's text form of a value, for joins and log lines: flags as "True"/"False",
// numbers in their general form, a live engine object as its name, null as nothing.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Object.h"

namespace Halvex::TextOf {

// 7 significant digits for float, 15 for double, exponent as "E+07" past the precision.
std::string Float(float v);
std::string Double(double v);

inline void Append(std::string& out, std::string_view s) { out.append(s); }
inline void Append(std::string& out, const std::string& s) { out.append(s); }
inline void Append(std::string& out, const char* s) { if (s) out.append(s); }
inline void Append(std::string& out, char c) { out.push_back(c); }
inline void Append(std::string& out, bool b) { out.append(b ? "True" : "False"); }
inline void Append(std::string&, std::nullptr_t) {}
inline void Append(std::string& out, float v) { out.append(Float(v)); }
inline void Append(std::string& out, double v) { out.append(Double(v)); }
inline void Append(std::string& out, const engine::Object* o) { if (engine::IsLive(o)) out.append(o->Name()); }

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
void Append(std::string& out, T v) { out.append(std::to_string(v)); }

template <class T>
    requires std::is_enum_v<T>
void Append(std::string& out, T v) { out.append(std::to_string(static_cast<std::underlying_type_t<T>>(v))); }

template <class T>
    requires std::is_base_of_v<engine::Object, T>
void Append(std::string& out, T* o) { Append(out, static_cast<const engine::Object*>(o)); }

template <class T>
    requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
void Append(std::string& out, const T& v) { out.append(v.ToString()); }

template <class T>
std::string Of(const T& v) {
    std::string out;
    Append(out, v);
    return out;
}

}  // namespace Halvex::TextOf
