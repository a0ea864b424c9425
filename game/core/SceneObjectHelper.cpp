/*
 * Creates, finds, adjusts and destroys scene objects, with a liveness check in front of the engine
 * calls. Public functions given a null or destroyed object do nothing or return a neutral value,
 * and the component functions also log an error. The file-local helpers rely on their callers for
 * that check, apart from the one that records a copy's resource path. Instantiating notes on the
 * copy which resource it came from, and destroying first releases what a UI object holds.
 */
#include "game/core/SceneObjectHelper.h"

#include <cstdint>

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "game/assets/PrefabHelper.h"
#include "game/core/StringUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/screens/UIModel.h"

namespace {

// The two path separators of hierarchy paths, "/" and "\".
std::vector<std::string_view> SplitHierarchyPath(std::string_view path) {
    // The parts are views into path, so they must not outlive its text. Empty pieces are dropped:
    // "/a//b" gives "a" and "b".
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the end of the text closes the final part like
    // a separator.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
        if (i > start) parts.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

// Recurses into every child, so the depth of the hierarchy is the depth of the calls.
void SetLayerDepthFirst(engine::SceneObject* go, int layer) {
    go->SetLayer(layer);
    for (engine::Transform* child : go->GetTransform()->Children()) SetLayerDepthFirst(child->GetSceneObject(), layer);
}

// An explicit path wins. With an empty one the path is taken from the prefab's own PrefabHelper,
// and if it has none the copy is left as it is.
engine::SceneObject* RecordResourcePath(engine::SceneObject* prefab, engine::SceneObject* copy,
                                        std::string_view resPath) {
    if (!engine::IsLive(copy)) return nullptr;
    if (resPath.empty()) {
        if (auto* source = prefab->GetComponent<PrefabHelper>())
            SceneObjectHelper::TouchComponent<PrefabHelper>(copy)->ResourcePath = source->ResourcePath;
    } else {
        SceneObjectHelper::TouchComponent<PrefabHelper>(copy)->ResourcePath = std::string(resPath);
    }
    return copy;
}

}  // namespace

void SceneObjectHelper::TouchNullError() { LogManager::LogError("Can't touch component of a null game object!!!"); }

void SceneObjectHelper::RemoveNullError() { LogManager::LogError("Can't remove component of a null game object!!!"); }

void SceneObjectHelper::SetActiveSilent(engine::SceneObject* go, bool isActive) {
    // Compares the object's own flag, not whether its parents are active, and skips the engine
    // call when nothing would change.
    if (engine::IsLive(go) && go->ActiveSelf() != isActive) go->SetActive(isActive);
}

engine::Component* SceneObjectHelper::TouchComponent(engine::SceneObject* go, const engine::ComponentType& type) {
    if (!engine::IsLive(go)) {
        TouchNullError();
        return nullptr;
    }
    // An existing component is reused, so repeated calls don't stack up duplicates.
    if (engine::Component* existing = go->GetComponent(type)) return existing;
    return go->AddComponent(type);
}

void SceneObjectHelper::RemoveComponent(engine::SceneObject* go, const engine::ComponentType& type) {
    if (!engine::IsLive(go)) {
        RemoveNullError();
        return;
    }
    // Takes away one component per call, at once, so a following lookup no longer finds it.
    if (engine::Component* c = go->GetComponent(type)) engine::Object::DestroyImmediate(c);
}

void SceneObjectHelper::SetLayer(engine::SceneObject* go, int layer, bool isRecusively) {
    if (!engine::IsLive(go)) return;
    if (isRecusively) SetLayerDepthFirst(go, layer);
    else go->SetLayer(layer);
}

int SceneObjectHelper::CalcCullingMask(const std::vector<int>& layers) {
    // A sum, so a layer listed twice carries into the next bit; wraps like the 32-bit original.
    std::uint32_t mask = 0;
    // Layers 0 and 3 give 1 + 8 = 9, while layer 3 listed twice gives 16, the bit of layer 4.
    // Masking with 31 keeps the shift in range, so 33 counts as layer 1.
    for (int layer : layers) mask += 1u << (static_cast<unsigned>(layer) & 31u);
    return static_cast<int>(mask);
}

// True only when every listed layer has its bit set: mask 9 contains {0, 3} but not {0, 1}. An
// empty list gives true.
bool SceneObjectHelper::ContainsLayer(int totalLayer, const std::vector<int>& layers) {
    auto bits = static_cast<std::uint32_t>(totalLayer);
    for (int layer : layers)
        if ((bits & (1u << (static_cast<unsigned>(layer) & 31u))) == 0) return false;
    return true;
}

bool SceneObjectHelper::IsNormalized(engine::SceneObject* go) {
    // Nothing to correct on a dead object, so it counts as normalized.
    if (!engine::IsLive(go)) return true;
    engine::Transform* t = go->GetTransform();
    return t->LocalPosition() == engine::Vector3::zero() && t->LocalEulerAngles() == engine::Vector3::zero() &&
           t->LocalScale() == engine::Vector3::one();
}

// Resets the values relative to the parent, so the object ends up at its parent's origin, not the
// world's.
void SceneObjectHelper::Normalize(engine::SceneObject* go) {
    if (!engine::IsLive(go)) return;
    engine::Transform* t = go->GetTransform();
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalEulerAngles(engine::Vector3::zero());
    t->SetLocalScale(engine::Vector3::one());
}

std::string SceneObjectHelper::ToString(const engine::SceneObject* go) {
    if (!engine::IsLive(go)) return {};
    return StringUtils::LinkText(go->Name(), go->InstanceId());
}

// Walks the path and creates what is missing. For "A/B", "A" is looked up in the scene, then "B"
// below it, and each gap is filled with a new object. Returns the object of the last part, or null
// when the path holds no names.
engine::SceneObject* SceneObjectHelper::InstantiateByHierarchyPath(std::string_view hierarchyPath) {
    engine::SceneObject* current = nullptr;
    for (std::string_view part : SplitHierarchyPath(hierarchyPath)) {
        if (!current) {
            current = engine::SceneObject::Find(part);
            if (!current) current = engine::SceneObject::Create(std::string(part));
            continue;
        }
        engine::Transform* found = current->GetTransform()->Find(part);
        engine::SceneObject* next = found ? found->GetSceneObject() : engine::SceneObject::Create(std::string(part));
        // Needed for a newly created object, which isn't yet attached to the one before it.
        next->GetTransform()->SetParent(current->GetTransform());
        current = next;
    }
    return current;
}

engine::SceneObject* SceneObjectHelper::InstantiateByHierarchyPath(const std::vector<std::string>& hierarchyPaths) {
    engine::SceneObject* last = nullptr;
    // Only the last path's object is returned, so a last path without names gives null even though
    // earlier ones were built.
    for (const std::string& path : hierarchyPaths) last = InstantiateByHierarchyPath(path);
    return last;
}

engine::SceneObject* SceneObjectHelper::Instantiate(engine::SceneObject* prefab, engine::Transform* parent,
                                                    std::string_view resPath) {
    if (!engine::IsLive(prefab)) return nullptr;
    return RecordResourcePath(prefab, engine::SceneObject::Instantiate(prefab, parent), resPath);
}

// Same checks and path recording as the overload above, but the copy starts at the given position
// and rotation.
engine::SceneObject* SceneObjectHelper::Instantiate(engine::SceneObject* prefab, engine::Transform* parent,
                                                    engine::Vector3 position, engine::Quaternion rotation,
                                                    std::string_view resPath) {
    if (!engine::IsLive(prefab)) return nullptr;
    return RecordResourcePath(prefab, engine::SceneObject::Instantiate(prefab, position, rotation, parent), resPath);
}

namespace {

bool IsUIElement(const engine::SceneObject* go) { return go->GetComponent<engine::RectTransform>() != nullptr; }

// A UI object gives back the sprites and fonts its images and labels hold before it goes.
void ReleaseUIResourceOf(engine::Object* obj) {
    // Anything other than a scene object, such as a single component, fails the cast and releases
    // nothing. A canvas is accepted even without a RectTransform.
    auto* go = dynamic_cast<engine::SceneObject*>(obj);
    if (go && (IsUIElement(go) || go->GetComponent<engine::Canvas>())) UIModel::ReleaseUIResource(go->GetTransform());
}

}  // namespace

void SceneObjectHelper::Destroy(engine::Object* obj) {
    if (!engine::IsLive(obj)) return;
    // Must come before the destroy call, while the object's images and labels can still be
    // reached.
    ReleaseUIResourceOf(obj);
    engine::Object::Destroy(obj);
}

void SceneObjectHelper::DestroyImmediate(engine::Object* obj) {
    if (!engine::IsLive(obj)) return;
    // The order matters even more here, as the object is gone once the next call returns.
    ReleaseUIResourceOf(obj);
    engine::Object::DestroyImmediate(obj);
}

// Narrows by tag first, then returns the first object whose name is equal. An empty name is
// logged, whereas an empty tag quietly gives null.
engine::SceneObject* SceneObjectHelper::FindObjectWithNameAndTag(std::string_view name, std::string_view tag) {
    if (name.empty()) {
        LogManager::LogError("name must not be null");
        return nullptr;
    }
    if (tag.empty()) return nullptr;
    for (engine::SceneObject* go : engine::SceneObject::FindObjectsWithTag(tag))
        if (go->Name() == name) return go;
    return nullptr;
}

void SceneObjectHelper::CheckNormalize(engine::SceneObject* go, std::string_view resPath) {
    // The liveness test has to precede IsUIElement, which dereferences the object. UI elements are
    // exempt whatever their transform holds, and outside the editor nothing is checked.
    if (!engine::Application::IsEditor() || !engine::IsLive(go) || IsNormalized(go) || IsUIElement(go)) return;
    engine::Transform* t = go->GetTransform();
    LogManager::LogError(resPath, " 预设不是标准化的 position:", t->LocalPosition(), ",rotation:", t->LocalEulerAngles(),
                         ",scale:", t->LocalScale());
}
