#pragma once
// Small operations on scene objects and transforms for the toolkit's own code.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "toolkit/CoreExtension.h"
#include "toolkit/TextUtil.h"

namespace Halvex {

class EngineExtension {
public:
    // The object's component of type T, added when it has none; null for a null object.
    template <class T>
    static T* GetOrAddComponent(engine::SceneObject* go) {
        if (!engine::IsLive(go)) return nullptr;
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
    template <class T>
    static T* GetOrAddComponent(engine::Transform* transform) {
        return transform ? GetOrAddComponent<T>(transform->GetSceneObject()) : nullptr;
    }

    // Depth first: each child in order, the child itself when its name matches, else its subtree.
    static engine::Transform* FindChild(engine::Transform* transform, std::string_view childName);
    template <class T>
    static T* FindChildComponent(engine::Transform* transform, std::string_view childName) {
        engine::Transform* child = FindChild(transform, childName);
        return child ? child->GetComponent<T>() : nullptr;
    }
    // The T on the transform itself or the nearest ancestor that has one.
    template <class T>
    static T* FindParentComponent(engine::Transform* transform) {
        for (engine::Transform* t = transform; t; t = t->Parent())
            if (T* c = t->GetComponent<T>()) return c;
        return nullptr;
    }

    // The component's transform when it is a rectangle (a UI element), else null.
    static engine::RectTransform* rectTransform(const engine::Component* component);
    // The anchored 3D position, whole or one axis at a time; a null rectangle is left alone.
    static void SetAnchoredPosition3D(engine::RectTransform* transform, float x, float y, float z);
    static void SetAnchoredPosition3D_X(engine::RectTransform* transform, float x);
    static void SetAnchoredPosition3D_Y(engine::RectTransform* transform, float y);
    static void AddAnchoredPosition3D_Y(engine::RectTransform* transform, float y);
    // The size delta's height, keeping its width.
    static void SetHeight(engine::RectTransform* transform, float height);

    // Keeps X and Z and sets the Y angle (it says Z, callers rely on the Y).
    static void SetEulerAngles_Z(engine::Transform* transform, float y);

    // Rounded to the nearest integer, a half to the even neighbour.
    static int getIntX(engine::Vector3 position);
    static int getIntY(engine::Vector3 position);

    // Set the own active flag only when it differs.
    static void MySetActive(engine::SceneObject* go, bool isActive);
    static void SetSelfActive(engine::SceneObject* go, bool isActive);

    // Destroys every child's object at the end of the frame.
    static void DestroyChildren(engine::Transform* transform);
    static void RemoveAllChildren(engine::Transform* transform);

    // A copy of the template under the parent in its local placement, renamed when a name is given.
    static engine::Transform* AddChildFromTemplate(engine::Transform* parent, engine::SceneObject* objTemplate,
                                                   std::string_view name = {});

    // The text of the button's own label, else of the first label below it (inactive ones
    // too); nothing when it has none.
    static void SetText(const engine::Component* button, const std::string& text);
    // Through the toolkit's formatter (TextUtil): a null format gives empty text.
    template <class A>
        requires(!std::is_convertible_v<const A&, TextUtil::Args>)
    static std::string Format(const char* format, const A& arg) {
        return TextUtil::Format(format, arg);
    }
    template <class A>
        requires(!std::is_convertible_v<const A&, TextUtil::Args>)
    static std::string Format(const std::string& format, const A& arg) {
        return TextUtil::Format(format, arg);
    }
    static std::string Format(const char* format, TextUtil::Args args) { return TextUtil::Format(format, args); }
    static std::string Format(const std::string& format, TextUtil::Args args) { return TextUtil::Format(format, args); }

    // Today's local date at the time "H:M:S" (as CoreExtension's; bad text throws).
    static CoreExtension::DateTime ConfigStringToDateTime(std::string_view text) {
        return CoreExtension::ConfigStringToDateTime(text);
    }
};

}  // namespace Halvex
