#pragma once
// Field tables of component types: a template names a component type and its fields, and the
// table says how each field is read from JSON and copied. Register a type and its table with
//     ENGINE_COMPONENT(MyComponent);
// after the class, where MyComponent has
//     static void Fields(engine::FieldTable<MyComponent>& t) { t.Field("speed", &MyComponent::speed); }
// The table also names the methods that timed calls may run: t.Method("Fire", &MyComponent::Fire).
// Field kinds: bool, integers, floats, enums (as numbers), text, Vector2/3/4, Quaternion, Color,
// Ref<SceneObject>, Ref<Transform>, Ref<any component type> and vectors of these. A reference is
// {"ref": id} with the id of an object of the same tree (null for none); copies point references
// into the copied tree.
#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/ComponentTypes.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace engine {

template <class V>
struct FieldCodec;

template <class V>
    requires(std::is_arithmetic_v<V> || std::is_enum_v<V>)
struct FieldCodec<V> {
    static bool Read(const nlohmann::json& j, V& out, const TemplateRefs&) {
        if constexpr (std::is_same_v<V, bool>) {
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<V>) {
            if (!j.is_number_integer()) return false;
            out = static_cast<V>(j.get<long long>());
        } else {
            if (!j.is_number()) return false;
            out = j.get<V>();
        }
        return true;
    }
    static V Copy(const V& v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, const TemplateRefs&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    static std::string Copy(const std::string& v, const CloneMap&) { return v; }
};

namespace detail {
// Reads an array of exactly n numbers.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n);
}  // namespace detail

template <class V>
    requires(std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Vector4> ||
             std::is_same_v<V, Quaternion> || std::is_same_v<V, Color>)
struct FieldCodec<V> {
    static bool Read(const nlohmann::json& j, V& out, const TemplateRefs&) {
        float f[4] = {};
        constexpr std::size_t n = sizeof(V) / sizeof(float);
        if (!detail::ReadFloats(j, f, n)) return false;
        if constexpr (std::is_same_v<V, Vector2>) out = V(f[0], f[1]);
        else if constexpr (std::is_same_v<V, Vector3>) out = V(f[0], f[1], f[2]);
        else out = V(f[0], f[1], f[2], f[3]);
        return true;
    }
    static V Copy(const V& v, const CloneMap&) { return v; }
};

// Four bytes written as four numbers 0 .. 255.
template <>
struct FieldCodec<Color32> {
    static bool Read(const nlohmann::json& j, Color32& out, const TemplateRefs&) {
        if (!j.is_array() || j.size() != 4) return false;
        std::uint8_t c[4] = {};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number_integer() || j[i].get<long long>() < 0 || j[i].get<long long>() > 255) return false;
            c[i] = static_cast<std::uint8_t>(j[i].get<long long>());
        }
        out = Color32(c[0], c[1], c[2], c[3]);
        return true;
    }
    static Color32 Copy(const Color32& v, const CloneMap&) { return v; }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, const TemplateRefs& refs) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_number_integer()) return false;
        SceneObject* o = refs.ObjectOf(j["ref"].get<long long>());
        if (!o) return false;
        if constexpr (std::is_same_v<T, SceneObject>) out = o;
        else if constexpr (std::is_same_v<T, Transform>) out = o->GetTransform();
        else out = o->GetComponent<T>();
        return static_cast<bool>(out);
    }
    static Ref<T> Copy(const Ref<T>& v, const CloneMap& map) { return Ref<T>(map.Map(v.Get())); }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool Read(const nlohmann::json& j, std::vector<E>& out, const TemplateRefs& refs) {
        if (!j.is_array()) return false;
        std::vector<E> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<E>::Read(j[i], values[i], refs)) return false;
        out = std::move(values);
        return true;
    }
    static std::vector<E> Copy(const std::vector<E>& v, const CloneMap& map) {
        std::vector<E> out;
        out.reserve(v.size());
        for (const E& e : v) out.push_back(FieldCodec<E>::Copy(e, map));
        return out;
    }
};

template <class T>
class FieldTable {
public:
    explicit FieldTable(ComponentType& type) : _type(type) {}

    // A method the behaviour's timed calls can name; registering a name again replaces it.
    FieldTable& Method(std::string name, void (T::*method)()) {
        for (auto& m : _type.methods)
            if (m.first == name) m.second = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        if (!_type.FindMethod(name)) _type.methods.emplace_back(std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); });
        return *this;
    }

    template <class V>
    FieldTable& Field(std::string name, V T::*member) {
        ComponentField f;
        f.name = std::move(name);
        f.read = [member](Component& c, const nlohmann::json& j, const TemplateRefs& refs) {
            return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, refs);
        };
        f.copy = [member](const Component& o, Component& c, const CloneMap& map) {
            static_cast<T&>(c).*member = FieldCodec<V>::Copy(static_cast<const T&>(o).*member, map);
        };
        _type.fields.push_back(std::move(f));
        return *this;
    }

private:
    ComponentType& _type;
};

// Registers T by name with its field table; a type without its own copy hook is then copied
// field by field. Safe to call again.
template <class T>
ComponentType& DescribeComponent() {
    ComponentType& type = ComponentTypes::Register<T>();
    if constexpr (requires(FieldTable<T>& t) { T::Fields(t); }) {
        if (type.fields.empty()) {
            FieldTable<T> table(type);
            T::Fields(table);
            if (!type.copy) {
                type.copiesFields = true;
                const ComponentType* described = &type;
                type.copy = [described](const Component& o, Component& c, const CloneMap& map) {
                    for (const ComponentField& f : described->fields) f.copy(o, c, map);
                };
            }
        }
    }
    return type;
}

}  // namespace engine

// Registers the type when the program starts, so templates can name it before code adds one.
#define ENGINE_COMPONENT(T) \
    inline const bool T##_component_registered = (::engine::DescribeComponent<T>(), true)
