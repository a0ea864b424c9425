#pragma once
// The engine's JSON serialisation of plain records (configs, save records, remote data).
//
// A record lists its fields once, in declaration order:
//
//   struct Hearts {
//       int count = 5;
//       std::vector<std::string> history;
//       static auto JsonFields() {
//           return std::make_tuple(engine::JsonField("count", &Hearts::count),
//                                  engine::JsonField("history", &Hearts::history));
//       }
//   };
//
// A derived record puts its base's table first: std::tuple_cat(Base::JsonFields(), ...).
// Field kinds: bool, integers, enums (their number), float, double, std::string, records,
// std::vector of any of these, the math types (Vector2 as {"x":..,"y":..} and so on), and
// std::shared_ptr of any of these for storage that copies share (written as the value, a null
// one as a fresh value; reading makes a new value and never writes through the old pointer).
//
// Writing gives compact text, fields in table order; floats are the shortest text that reads
// back as the same single-precision value. Reading keeps a field as it was when its key is
// missing or holds a value of another kind, so a fresh record keeps its defaults. A record
// with OnBeforeSerialize() or OnAfterDeserialize() has them called around its own fields.
// A damaged text changes nothing: FromJson logs the parser's error and answers false.
// While a JsonFieldDamage scope lives on the thread, every field kept because its value was of
// another kind is named in it, so a loader can report what it ignored.
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {

template <class C, class M>
struct JsonFieldDef {
    const char* name;
    M C::*member;
};

template <class C, class M>
constexpr JsonFieldDef<C, M> JsonField(const char* name, M C::*member) {
    return {name, member};
}

// The field table of a record type: T::JsonFields() unless specialised (the math types are).
template <class T>
struct JsonFieldsOf {
    static auto Get() { return T::JsonFields(); }
};

template <class T>
concept JsonRecordType = requires { JsonFieldsOf<T>::Get(); };

// A parsed JSON value. Numbers keep the text they were written with, so that a float reads
// back bit-exactly and not through a double.
struct JsonNode {
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedValue = 0;
    std::string text;                // string value, or a float as written
    std::vector<std::string> keys;   // object keys, parallel to items
    std::vector<JsonNode> items;     // array elements or object values

    // The value under a key; looks at position `cursor` first (records are written in table
    // order) and moves it past the match. Of duplicate keys the first wins.
    const JsonNode* Find(std::string_view key, std::size_t& cursor) const;
};

// Collects the names of the fields that reads on this thread kept at their old value because
// the text held a value of another kind there. Scopes nest; the innermost one collects.
class JsonFieldDamage {
public:
    JsonFieldDamage() : _outer(Current()) { Current() = this; }
    ~JsonFieldDamage() { Current() = _outer; }
    JsonFieldDamage(const JsonFieldDamage&) = delete;
    JsonFieldDamage& operator=(const JsonFieldDamage&) = delete;

    const std::vector<std::string>& Fields() const { return _fields; }

    static void Report(const char* field) {
        if (JsonFieldDamage* scope = Current()) scope->_fields.emplace_back(field);
    }

private:
    static JsonFieldDamage*& Current() {
        thread_local JsonFieldDamage* current = nullptr;
        return current;
    }

    JsonFieldDamage* _outer;
    std::vector<std::string> _fields;
};

class JsonRecord {
public:
    template <JsonRecordType T>
    static std::string ToJson(T& record) {
        std::string out;
        out.reserve(256);
        Write(out, record);
        return out;
    }

    // Reads the text into the record; false (and an engine error line) for a damaged text or
    // one that is no JSON object, and then the record is left as it was.
    template <JsonRecordType T>
    static bool FromJson(std::string_view text, T& record) {
        std::string error;
        if (TryFromJson(text, record, error)) return true;
        LogError(error);
        return false;
    }

    // As FromJson, without the log line: the parser's error goes to `error`.
    template <JsonRecordType T>
    static bool TryFromJson(std::string_view text, T& record, std::string& error) {
        JsonNode root;
        if (!Parse(text, root, error)) return false;
        if (root.kind != JsonNode::Kind::Object) {
            error = "JSON text is no object";
            return false;
        }
        Read(root, record);
        return true;
    }

    // The parser itself: false with the error text for a damaged or too deeply nested text.
    static bool Parse(std::string_view text, JsonNode& root, std::string& error);

    // Writers of the leaves, shared with anyone who writes JSON by hand.
    static void WriteString(std::string& out, std::string_view s);
    static void WriteFloat(std::string& out, float v);
    static void WriteDouble(std::string& out, double v);

    template <class T>
    static void Write(std::string& out, T& v) {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            out += v ? "true" : "false";
        } else if constexpr (std::is_enum_v<U>) {
            WriteInteger(out, static_cast<std::underlying_type_t<U>>(v));
        } else if constexpr (std::is_integral_v<U>) {
            WriteInteger(out, v);
        } else if constexpr (std::is_same_v<U, float>) {
            WriteFloat(out, v);
        } else if constexpr (std::is_same_v<U, double>) {
            WriteDouble(out, v);
        } else if constexpr (std::is_same_v<U, std::string>) {
            WriteString(out, v);
        } else if constexpr (IsSharedPtr<U>::value) {
            if (v) {
                Write(out, *v);
            } else {
                typename U::element_type fresh{};
                Write(out, fresh);
            }
        } else if constexpr (IsVector<U>::value) {
            out += '[';
            bool first = true;
            for (auto&& e : v) {
                if (!first) out += ',';
                first = false;
                if constexpr (std::is_same_v<U, std::vector<bool>>) {
                    out += e ? "true" : "false";
                } else {
                    Write(out, e);
                }
            }
            out += ']';
        } else {
            static_assert(JsonRecordType<U>, "no JSON form for this field type");
            if constexpr (requires { v.OnBeforeSerialize(); }) v.OnBeforeSerialize();
            out += '{';
            bool first = true;
            std::apply([&](const auto&... f) { (WriteField(out, v, f, first), ...); },
                       JsonFieldsOf<U>::Get());
            out += '}';
        }
    }

    // Reads a node into a value; false (value unchanged) when the node is of another kind.
    template <class T>
    static bool Read(const JsonNode& n, T& v) {
        using K = JsonNode::Kind;
        if constexpr (std::is_same_v<T, bool>) {
            if (n.kind != K::Bool) return false;
            v = n.boolean;
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!Read(n, raw)) return false;
            v = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return ReadInteger(n, v);
        } else if constexpr (std::is_floating_point_v<T>) {
            return ReadFloating(n, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (n.kind != K::String) return false;
            v = n.text;
            return true;
        } else if constexpr (IsSharedPtr<T>::value) {
            auto fresh = std::make_shared<typename T::element_type>();
            if (!Read(n, *fresh)) return false;
            v = std::move(fresh);
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (n.kind != K::Array) return false;
            T list;
            list.reserve(n.items.size());
            for (const auto& item : n.items) {
                typename T::value_type e{};
                Read(item, e);
                list.push_back(std::move(e));
            }
            v = std::move(list);
            return true;
        } else {
            static_assert(JsonRecordType<T>, "no JSON form for this field type");
            if (n.kind != K::Object) return false;
            std::size_t cursor = 0;
            std::apply([&](const auto&... f) { (ReadField(n, v, f, cursor), ...); },
                       JsonFieldsOf<T>::Get());
            if constexpr (requires { v.OnAfterDeserialize(); }) v.OnAfterDeserialize();
            return true;
        }
    }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class E>
    struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};

    static void LogError(const std::string& error);

    template <class R, class C, class M>
    static void WriteField(std::string& out, R& record, const JsonFieldDef<C, M>& f, bool& first) {
        if (!first) out += ',';
        first = false;
        WriteString(out, f.name);
        out += ':';
        Write(out, record.*(f.member));
    }

    template <class R, class C, class M>
    static void ReadField(const JsonNode& n, R& record, const JsonFieldDef<C, M>& f, std::size_t& cursor) {
        if (const JsonNode* value = n.Find(f.name, cursor))
            if (!Read(*value, record.*(f.member))) JsonFieldDamage::Report(f.name);
    }

    template <class I>
    static void WriteInteger(std::string& out, I v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    }

    template <class I>
    static bool ReadInteger(const JsonNode& n, I& v) {
        using K = JsonNode::Kind;
        if (n.kind == K::Integer) {
            if (!std::in_range<I>(n.integer)) return false;
            v = static_cast<I>(n.integer);
            return true;
        }
        if (n.kind == K::Unsigned) {
            if (!std::in_range<I>(n.unsignedValue)) return false;
            v = static_cast<I>(n.unsignedValue);
            return true;
        }
        return false;
    }

    template <class F>
    static bool ReadFloating(const JsonNode& n, F& v) {
        using K = JsonNode::Kind;
        if (n.kind == K::Integer) { v = static_cast<F>(n.integer); return true; }
        if (n.kind == K::Unsigned) { v = static_cast<F>(n.unsignedValue); return true; }
        if (n.kind != K::Float) return false;
        F parsed{};
        auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), parsed);
        if (r.ec != std::errc() || r.ptr != n.text.data() + n.text.size()) return false;
        v = parsed;
        return true;
    }
};

// The math types are records of their components.
template <>
struct JsonFieldsOf<Vector2> {
    static auto Get() { return std::make_tuple(JsonField("x", &Vector2::x), JsonField("y", &Vector2::y)); }
};
template <>
struct JsonFieldsOf<Vector3> {
    static auto Get() {
        return std::make_tuple(JsonField("x", &Vector3::x), JsonField("y", &Vector3::y), JsonField("z", &Vector3::z));
    }
};
template <>
struct JsonFieldsOf<Vector4> {
    static auto Get() {
        return std::make_tuple(JsonField("x", &Vector4::x), JsonField("y", &Vector4::y), JsonField("z", &Vector4::z),
                               JsonField("w", &Vector4::w));
    }
};
template <>
struct JsonFieldsOf<Quaternion> {
    static auto Get() {
        return std::make_tuple(JsonField("x", &Quaternion::x), JsonField("y", &Quaternion::y),
                               JsonField("z", &Quaternion::z), JsonField("w", &Quaternion::w));
    }
};
template <>
struct JsonFieldsOf<Color> {
    static auto Get() {
        return std::make_tuple(JsonField("r", &Color::r), JsonField("g", &Color::g), JsonField("b", &Color::b),
                               JsonField("a", &Color::a));
    }
};
template <>
struct JsonFieldsOf<Color32> {
    static auto Get() {
        return std::make_tuple(JsonField("r", &Color32::r), JsonField("g", &Color32::g), JsonField("b", &Color32::b),
                               JsonField("a", &Color32::a));
    }
};

}  // namespace engine
