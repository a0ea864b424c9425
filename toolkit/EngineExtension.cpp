/*
 * Small helpers over the engine's scene objects: finding and creating children, changing one part
 * of a position, size or rotation, switching objects on and off and setting label text. Most
 * accept a null target and then do nothing or return null, so callers can chain them without
 * checks. The setters for a single part read the current value, replace that part and write the
 * whole back.
 */
#include "toolkit/EngineExtension.h"

#include <string>
#include <vector>

#include "engine/Mathf.h"
#include "engine/Text.h"

namespace Halvex {

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// the first child wins over a direct second child. The starting transform's own name is not
// tested.
engine::Transform* EngineExtension::FindChild(engine::Transform* transform, std::string_view childName) {
    if (!transform) return nullptr;
    for (engine::Transform* child : transform->Children()) {
        if (child->GetSceneObject()->Name() == childName) return child;
        if (engine::Transform* found = FindChild(child, childName)) return found;
    }
    return nullptr;
}

engine::RectTransform* EngineExtension::rectTransform(const engine::Component* component) {
    // The cast gives null when the object's transform is not a RectTransform, so callers must
    // expect null for a component that exists.
    return component ? dynamic_cast<engine::RectTransform*>(component->GetTransform()) : nullptr;
}

void EngineExtension::SetAnchoredPosition3D(engine::RectTransform* transform, float x, float y, float z) {
    if (transform) transform->SetAnchoredPosition3D({x, y, z});
}

void EngineExtension::SetAnchoredPosition3D_X(engine::RectTransform* transform, float x) {
    if (!transform) return;
    engine::Vector3 p = transform->AnchoredPosition3D();
    transform->SetAnchoredPosition3D({x, p.y, p.z});
}

void EngineExtension::SetAnchoredPosition3D_Y(engine::RectTransform* transform, float y) {
    if (!transform) return;
    engine::Vector3 p = transform->AnchoredPosition3D();
    transform->SetAnchoredPosition3D({p.x, y, p.z});
}

void EngineExtension::AddAnchoredPosition3D_Y(engine::RectTransform* transform, float y) {
    if (!transform) return;
    engine::Vector3 p = transform->AnchoredPosition3D();
    transform->SetAnchoredPosition3D({p.x, p.y + y, p.z});
}

void EngineExtension::SetHeight(engine::RectTransform* transform, float height) {
    if (!transform) return;
    transform->SetSizeDelta({transform->SizeDelta().x, height});
}

void EngineExtension::SetEulerAngles_Z(engine::Transform* transform, float y) {
    if (!transform) return;
    engine::Vector3 e = transform->EulerAngles();
    transform->SetEulerAngles({e.x, y, e.z});
}

int EngineExtension::getIntX(engine::Vector3 position) { return engine::Mathf::RoundToInt(position.x); }

int EngineExtension::getIntY(engine::Vector3 position) { return engine::Mathf::RoundToInt(position.y); }

void EngineExtension::MySetActive(engine::SceneObject* go, bool isActive) {
    // SetActive is called only on a real change of the object's own flag.
    if (engine::IsLive(go) && go->ActiveSelf() != isActive) go->SetActive(isActive);
}

void EngineExtension::SetSelfActive(engine::SceneObject* go, bool isActive) { MySetActive(go, isActive); }

void EngineExtension::DestroyChildren(engine::Transform* transform) {
    if (!transform) return;
    // Walks a copy of the child list, so the loop stays valid even if destroying a child alters
    // the parent's list.
    for (engine::Transform* child : std::vector<engine::Transform*>(transform->Children()))
        engine::Object::Destroy(child->GetSceneObject());
}

void EngineExtension::RemoveAllChildren(engine::Transform* transform) { DestroyChildren(transform); }

engine::Transform* EngineExtension::AddChildFromTemplate(engine::Transform* parent, engine::SceneObject* objTemplate,
                                                         std::string_view name) {
    engine::SceneObject* go = engine::SceneObject::Instantiate(objTemplate);
    if (!go) return nullptr;
    go->GetTransform()->SetParent(parent, false);
    // An empty name keeps the one the new object already has.
    if (!name.empty()) go->SetName(std::string(name));
    return go->GetTransform();
}

void EngineExtension::SetText(const engine::Component* button, const std::string& text) {
    if (!engine::IsLive(button)) return;
    engine::SceneObject* go = button->GetSceneObject();
    // A label on the object itself wins; the children are searched only when it has none, and with
    // no label at all the text is dropped silently.
    engine::Text* label = go->GetComponent<engine::Text>();
    if (!label) label = go->GetComponentInChildren<engine::Text>(true);
    if (label) label->SetText(text);
}

}  // namespace Halvex
