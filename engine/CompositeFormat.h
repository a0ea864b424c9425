#pragma once
// The one composite formatter: "{index[,alignment][:format]}" items filled from the arguments,
// "{{" and "}}" for braces. Output is culture-invariant ("." point, "," groups). Every layer
// above formats through it: the toolkit's text helpers and the game's texts and log lines.
//
// Format parts: D, X/x, F, N, E, G, P, R with an optional precision, and custom number
// patterns ("#0.00", "000", "0.###", ";" sections, "%", quoted literals; no exponent part).
// Numbers are formatted from their shortest round-trip decimal digits, rounded half away
// from zero, so 2.675f with "F2" gives "2.68" as it reads. Text and flags ignore the format
// part; an enum member with a name writes it ("D" and "X" its number). Alignment counts
// UTF-16 units.
//
// A malformed format, an index without an argument or a format part the value cannot take
// throws FormatError to the caller; nothing is logged.
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/FormatError.h"

namespace engine {

class FormatArg;

// A layer above teaches the formatter its own kinds of value (named enum members, records with
// a text form) by specialising this with `static FormatArg Make(const T&)`.
template <class T>
struct FormatArgOf {};

template <class T>
concept TaughtFormatArg = requires(const T& v) {
    { FormatArgOf<T>::Make(v) } -> std::same_as<FormatArg>;
};

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Text, Enum };

    FormatArg() : _kind(Kind::Text) {}
    FormatArg(std::nullptr_t) : _kind(Kind::Text) {}
    FormatArg(bool v) : _kind(Kind::Text), _text(v ? "True" : "False") {}
    FormatArg(char v) : _kind(Kind::Text), _text(1, v) {}
    FormatArg(float v) : _kind(Kind::Float), _double(v) {}
    FormatArg(double v) : _kind(Kind::Double), _double(v) {}
    FormatArg(const char* v) : _kind(Kind::Text), _text(v ? v : "") {}
    FormatArg(std::string_view v) : _kind(Kind::Text), _text(v) {}
    FormatArg(const std::string& v) : _kind(Kind::Text), _text(v) {}
    FormatArg(std::string&& v) : _kind(Kind::Text), _text(std::move(v)) {}

    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) : _bits(static_cast<int>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            _kind = Kind::Signed;
            _signed = v;
        } else {
            _kind = Kind::Unsigned;
            _unsigned = v;
        }
    }

    // An enum the layers above did not teach writes its number.
    template <class E>
        requires(std::is_enum_v<E> && !TaughtFormatArg<E>)
    FormatArg(E v) {
        SetNumber(v);
    }

    template <class T>
    FormatArg(const std::optional<T>& v) : FormatArg(v ? FormatArg(*v) : FormatArg()) {}

    template <class T>
        requires(TaughtFormatArg<T> && !std::is_same_v<T, FormatArg>)
    FormatArg(const T& v) : FormatArg(FormatArgOf<T>::Make(v)) {}

    // An enum member that writes its name; "D" and "X" still write its number.
    template <class E>
        requires std::is_enum_v<E>
    static FormatArg NamedMember(E v, std::string name) {
        FormatArg arg;
        arg.SetNumber(v);
        arg._kind = Kind::Enum;
        arg._text = std::move(name);
        arg._enumSigned = std::is_signed_v<std::underlying_type_t<E>>;
        return arg;
    }

    Kind GetKind() const { return _kind; }
    std::int64_t Signed() const { return _signed; }
    std::uint64_t Unsigned() const { return _unsigned; }
    double Double() const { return _double; }
    const std::string& Text() const { return _text; }
    int Bits() const { return _bits; }
    bool EnumIsSigned() const { return _enumSigned; }

private:
    template <class E>
    void SetNumber(E v) {
        using U = std::underlying_type_t<E>;
        _bits = static_cast<int>(sizeof(E) * 8);
        if constexpr (std::is_signed_v<U>) {
            _kind = Kind::Signed;
            _signed = static_cast<U>(v);
        } else {
            _kind = Kind::Unsigned;
            _unsigned = static_cast<U>(v);
        }
    }

    Kind _kind = Kind::Text;
    std::int64_t _signed = 0;
    std::uint64_t _unsigned = 0;
    double _double = 0;
    std::string _text;
    int _bits = 32;
    bool _enumSigned = true;
};

class CompositeFormat {
public:
    // The format filled with the arguments; FormatError when it is bad.
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    template <class... A>
        requires(!(std::is_convertible_v<const A&, std::span<const FormatArg>> || ...))
    static std::string Format(std::string_view format, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        return Format(format, std::span<const FormatArg>(list, sizeof...(A)));
    }
    // Appends the filled format to `out`; FormatError when the format is bad, in which case
    // `out` is left as it was.
    static void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);

    // One value by one format part ("D2", "#0.00", "" for the general form); nullopt when the
    // value cannot take that format part. Nothing is logged.
    static std::optional<std::string> FormatValue(const FormatArg& arg, std::string_view formatPart);
};

}  // namespace engine
