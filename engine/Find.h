/*
 * Searches the loaded scenes' objects for components of a type, as the first match or as a full
 * list, skipping inactive objects unless asked.
 */
#pragma once
// Finding components across the loaded scenes (derived types match).
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    World::Get().ForEachObject([&](SceneObject* o) {
        if (!includeInactive && !o->ActiveInHierarchy()) return true;
        found = o->GetComponent<T>();
        // False ends the walk at the first match.
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    World::Get().ForEachObject([&](SceneObject* o) {
        // An object with several matches adds each one.
        if (includeInactive || o->ActiveInHierarchy())
            for (T* c : o->GetComponents<T>()) out.push_back(c);
        return true;
    });
    return out;
}

}  // namespace engine
