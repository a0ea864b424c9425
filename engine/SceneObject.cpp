/*
 * Implements the scene object's operations on top of the World, which creates objects, attaches
 * components and makes copies. What is decided here is the selection: whether a component replaces
 * the transform, which object a search accepts, and which pose a copy starts from. Searches walk
 * the World's objects with a callback that returns true to go on and false to stop.
 */
#include "engine/SceneObject.h"

#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name) { return World::Get().CreateObject(std::move(name)); }

void SceneObject::SetActive(bool active) { World::Get().SetActive(this, active); }

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (auto* transform = dynamic_cast<Transform*>(component.get())) {
        // A transform type takes the place of the current transform, as AddComponent<T> does.
        if (typeid(*transform) == typeid(*_transform)) return _transform;
        // Ownership moves to a pointer of the derived type; without the release two owners would
        // delete the same object.
        component.release();
        return ReplaceTransform(std::unique_ptr<Transform>(transform));
    }
    // Taken before the move, which leaves the unique pointer empty.
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

Component* SceneObject::AddComponent(const ComponentType& type) {
    return type.create ? AddComponent(type.create()) : nullptr;
}

Component* SceneObject::GetComponent(const ComponentType& type) const {
    if (!type.isA) return nullptr;
    // Components being destroyed are passed over, so the result is the first remaining match in
    // list order.
    for (const auto& c : _components)
        if (!c->_destroying && type.isA(*c)) return c.get();
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    World::Get().AttachComponent(this, std::move(component));
}

Transform* SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    return World::Get().ReplaceTransform(this, std::move(transform));
}

SceneObject* SceneObject::Find(std::string_view nameOrPath, bool includeInactive) {
    if (nameOrPath.empty()) return nullptr;
    bool rooted = nameOrPath.front() == '/';
    std::string_view path = rooted ? nameOrPath.substr(1) : nameOrPath;
    auto slash = path.find('/');
    // "/UI/Panel/Title" is rooted and splits into first "UI" and rest "Panel/Title". Without a
    // slash, substr takes the whole text and rest stays empty.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    SceneObject* found = nullptr;
    World::Get().ForEachObject([&](SceneObject* o) {
        if ((!includeInactive && !o->ActiveInHierarchy()) || o->_destroying) return true;
        // A leading slash limits the first name to objects without a parent.
        if (rooted && o->GetTransform()->Parent()) return true;
        if (o->Name() != first) return true;
        if (rest.empty()) { found = o; return false; }
        // Several objects may share the first name, so when the rest is not found under this one
        // the walk goes on to the next.
        Transform* t = o->GetTransform()->Find(rest);
        if (t && (includeInactive || t->GetSceneObject()->ActiveInHierarchy())) {
            found = t->GetSceneObject();
            return false;
        }
        return true;
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag, bool includeInactive) {
    SceneObject* found = nullptr;
    World::Get().ForEachObject([&](SceneObject* o) {
        if ((includeInactive || o->ActiveInHierarchy()) && !o->_destroying && o->_tag == tag) {
            found = o;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag, bool includeInactive) {
    std::vector<SceneObject*> out;
    World::Get().ForEachObject([&](SceneObject* o) {
        // Returns true even after a match, since the walk must reach the remaining objects.
        if ((includeInactive || o->ActiveInHierarchy()) && !o->_destroying && o->_tag == tag) out.push_back(o);
        return true;
    });
    return out;
}

SceneObject* SceneObject::Instantiate(const SceneObject* original, Transform* parent, bool instantiateInWorldSpace) {
    if (!IsLive(original)) return nullptr;
    Transform* from = original->GetTransform();
    // Without a parent the world pose is used, whatever instantiateInWorldSpace says.
    if (!parent) return World::Get().Instantiate(original, from->Position(), from->Rotation(), nullptr, true);
    if (instantiateInWorldSpace) return World::Get().Instantiate(original, from->Position(), from->Rotation(), parent, true);
    // The local pose is reused under the new parent. With no rotation or scaling, an original at
    // local x 1 under a parent at 5 stands at 6; under a new parent at 10 its copy stands at 11
    // here, but at 6 in the world-space case.
    return World::Get().Instantiate(original, from->LocalPosition(), from->LocalRotation(), parent, false);
}

SceneObject* SceneObject::Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation,
                                      Transform* parent) {
    if (!IsLive(original)) return nullptr;
    return World::Get().Instantiate(original, position, rotation, parent, true);
}

}  // namespace engine
