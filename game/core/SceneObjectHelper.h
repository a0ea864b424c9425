#pragma once
// How UI, scene and presentation code touches scene objects. Two idioms run through it:
// change-only-when-different (SetActiveSilent, so enable and disable hooks fire only on a real
// change) and get-or-add (TouchComponent). Every operation takes a null or destroyed object
// and then does nothing or answers a neutral value.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentTypes.h"
#include "engine/Quaternion.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

class SceneObjectHelper {
public:
    static void SetActiveSilent(engine::SceneObject* go, bool isActive);

    // The first component of type T (derived types count), else a new one.
    template <class T>
    static T* TouchComponent(engine::SceneObject* go) {
        if (!engine::IsLive(go)) {
            TouchNullError();
            return nullptr;
        }
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
    static engine::Component* TouchComponent(engine::SceneObject* go, const engine::ComponentType& type);

    // Destroys the first component of type T at once.
    template <class T>
    static void RemoveComponent(engine::SceneObject* go) {
        if (!engine::IsLive(go)) {
            RemoveNullError();
            return;
        }
        if (T* c = go->GetComponent<T>()) engine::Object::DestroyImmediate(c);
    }
    static void RemoveComponent(engine::SceneObject* go, const engine::ComponentType& type);

    // The layer, and with isRecusively every descendant's, depth first.
    static void SetLayer(engine::SceneObject* go, int layer, bool isRecusively);
    static int CalcCullingMask(const std::vector<int>& layers);
    // True when every listed layer's bit is set in the mask (true for no layers).
    static bool ContainsLayer(int totalLayer, const std::vector<int>& layers);

    // Zero local position and angles and unit scale; true for null.
    static bool IsNormalized(engine::SceneObject* go);
    static void Normalize(engine::SceneObject* go);
    // The name followed by the instance id ("Tile-42"); empty text for null.
    static std::string ToString(const engine::SceneObject* go);

    // Builds (or finds) the chain of objects named by a "/" or "\" path; the last one.
    static engine::SceneObject* InstantiateByHierarchyPath(std::string_view hierarchyPath);
    static engine::SceneObject* InstantiateByHierarchyPath(const std::vector<std::string>& hierarchyPaths);

    // A copy of the template under the parent in its local placement, its PrefabHelper
    // recording the resource path (the template's own when the path is empty).
    static engine::SceneObject* Instantiate(engine::SceneObject* prefab, engine::Transform* parent,
                                            std::string_view resPath);
    static engine::SceneObject* Instantiate(engine::SceneObject* prefab, engine::Transform* parent,
                                            engine::Vector3 position, engine::Quaternion rotation,
                                            std::string_view resPath);

    // The engine's destroy at the end of the frame, or at once.
    static void Destroy(engine::Object* obj);
    static void DestroyImmediate(engine::Object* obj);

    // The first object with the tag whose name equals `name`.
    static engine::SceneObject* FindObjectWithNameAndTag(std::string_view name, std::string_view tag);

    // In the editor, logs a loaded template whose root is not normalised.
    static void CheckNormalize(engine::SceneObject* go, std::string_view resPath);

private:
    static void TouchNullError();
    static void RemoveNullError();
};
