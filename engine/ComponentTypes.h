#pragma once
// The registry of component types: how to make one and what a copy of one keeps. Every type
// added with AddComponent<T> registers itself; a type that declares
//     void CopyFrom(const T& original, const engine::CloneMap& map)
// brings its copy hook along. A type may also carry a field table (engine/ComponentFields.h):
// templates set fields by name through it, and a type without its own copy hook is copied
// field by field.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/TypeName.h"

namespace engine {

class Component;
class Object;
class SceneObject;

// A template's cross-references: the object of a tree id, null when the tree has none.
class TemplateRefs {
public:
    virtual ~TemplateRefs() = default;
    virtual SceneObject* ObjectOf(long long id) const = 0;
};

// Original -> copy for every object of a hierarchy being copied, so that a copy hook can
// point references into the copied hierarchy.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { _map[original] = copy; }
    // The copy of `original` when it belongs to the copied hierarchy, else `original` itself.
    template <class T>
    T* Map(T* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? original : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

struct ComponentField {
    std::string name;
    // Sets the field from its template value; false when the value does not fit the field.
    std::function<bool(Component& component, const nlohmann::json& value, const TemplateRefs& refs)> read;
    std::function<void(const Component& original, Component& copy, const CloneMap& map)> copy;
};

struct ComponentType {
    using Create = std::function<std::unique_ptr<Component>()>;
    using Copy = std::function<void(const Component& original, Component& copy, const CloneMap& map)>;
    using IsA = std::function<bool(const Component& component)>;
    std::string name;
    Create create;
    // True for a component of this type or of a type derived from it.
    IsA isA;
    // Unset: the copy is a fresh component with its default fields.
    Copy copy;
    // In declaration order; empty for a type without a table.
    std::vector<ComponentField> fields;
    // The copy walks `fields` (no copy hook of its own).
    bool copiesFields = false;
    // Methods without arguments callable by name (timed calls, Behaviour::Invoke).
    std::vector<std::pair<std::string, std::function<void(Component& component)>>> methods;

    const std::function<void(Component&)>* FindMethod(std::string_view methodName) const {
        for (const auto& m : methods)
            if (m.first == methodName) return &m.second;
        return nullptr;
    }

    const ComponentField* FindField(std::string_view fieldName) const {
        for (const ComponentField& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

class ComponentTypes {
public:
    template <class T>
    static ComponentType& Register() {
        ComponentType& type = Entry(typeid(T));
        if (type.create) return type;
        type.name = SimpleTypeName<T>();
        type.create = [] { return std::make_unique<T>(); };
        type.isA = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (requires(T& t, const T& o, const CloneMap& m) { t.CopyFrom(o, m); }) {
            type.copy = [](const Component& original, Component& copy, const CloneMap& map) {
                static_cast<T&>(copy).CopyFrom(static_cast<const T&>(original), map);
            };
        }
        return type;
    }

    template <class T>
    static void SetCopy(std::function<void(const T& original, T& copy, const CloneMap& map)> copy) {
        Register<T>().copy = [copy = std::move(copy)](const Component& o, Component& c, const CloneMap& m) {
            copy(static_cast<const T&>(o), static_cast<T&>(c), m);
        };
    }

    // The entry of the component's own (most derived) type; null when it was never registered.
    static const ComponentType* Of(const Component& component);
    // The registered type of that name without namespace; null when there is none.
    static const ComponentType* Find(std::string_view name);

private:
    static ComponentType& Entry(std::type_index type);
};

}  // namespace engine
