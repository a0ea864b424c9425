#pragma once
// Change-only-when-different and get-or-add idioms over scene objects.
#include "engine/SceneObject.h"

class SceneObjectHelper {
public:
    // The object's component of type T, added when it has none; null for a null object.
    template <class T>
    static T* TouchComponent(engine::SceneObject* go) {
        if (!engine::IsLive(go)) return nullptr;
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
};
