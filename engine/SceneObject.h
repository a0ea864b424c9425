#pragma once
// A named object in a scene: tag, layer, active flags, a transform and ordered components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
public:
    // Use Create; the world owns every scene object.
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    // A new root object in the active scene.
    static SceneObject* Create(std::string name = "New Object");
    // The first active object with this name in the loaded scenes, or a "/" path from a root
    // ("/A/B" only from a root, "A/B" from any object named A); inactive ones on request.
    static SceneObject* Find(std::string_view nameOrPath, bool includeInactive = false);
    static SceneObject* FindWithTag(std::string_view tag, bool includeInactive = false);
    static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag, bool includeInactive = false);

    // A deep copy of `original` and its children, named after it with "(Clone)". Without a
    // parent the copy takes the original's world position and rotation in the active scene;
    // under a parent it keeps the original's local placement, or its world placement when
    // `instantiateInWorldSpace`. The copy's hooks run once the whole copy stands.
    static SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr,
                                    bool instantiateInWorldSpace = false);
    // The copy placed at a world position and rotation under the parent (null: the scene root).
    static SceneObject* Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation,
                                    Transform* parent = nullptr);

    Transform* GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // Destroy was called on it or a parent; it goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }
    bool IsPendingDestroy() const override { return _destroying && IsAlive(); }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Runs enable or disable hooks below when the active state in the hierarchy changes.
    void SetActive(bool active);

    // A transform type (RectTransform) replaces the plain transform instead of joining it;
    // adding the type the object already has gives the one it has.
    template <class T>
    T* AddComponent() {
        if constexpr (std::is_base_of_v<Transform, T>) {
            if (auto* t = dynamic_cast<T*>(_transform)) return t;
            static const bool registeredTransform = (ComponentTypes::Register<T>(), true);
            (void)registeredTransform;
            return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
        }
        static const bool registered = (ComponentTypes::Register<T>(), true);
        (void)registered;
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Takes a component built elsewhere (by a factory) and runs its lifecycle.
    Component* AddComponent(std::unique_ptr<Component> component);
    // By type value: a new component of the registered type, and the first of that type
    // (derived types count).
    Component* AddComponent(const ComponentType& type);
    Component* GetComponent(const ComponentType& type) const;

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = Cast<T>(c.get()); t && !c->_destroying) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = Cast<T>(c.get()); t && !c->_destroying) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    // A component as a T, or null. Lookups of the board's tiles and the renderer's walk over the
    // scene make thousands of these a frame, and a failing dynamic_cast walks the whole
    // hierarchy comparing type names. A final T has no subclasses: its own type is compared.
    // For the rest, whether a component type is a T is asked of dynamic_cast once per type (and
    // thread); a component that is one is then cast down, or across for an interface.
    template <class T>
    static T* Cast(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            thread_local std::unordered_map<const std::type_info*, bool> isA;
            const std::type_info* type = &typeid(*c);
            auto it = isA.find(type);
            if (it == isA.end()) it = isA.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
            if (!it->second) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
            else return dynamic_cast<T*>(c);
        }
    }

    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);

    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _owner ? _owner->GetComponent<T>() : nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children())
        if (T* t = child->GetSceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : _transform->Children())
        for (T* t : child->GetSceneObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = _transform; t; t = t->Parent()) {
        SceneObject* o = t->GetSceneObject();
        if (!includeInactive && !o->_activeInHierarchy) continue;
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine
