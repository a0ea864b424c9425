/*
 * Hands its scene object to DontDestroyOnLoad as soon as it wakes.
 */
#include "toolkit/PersistAcrossScenes.h"

#include "engine/SceneObject.h"

namespace Halvex {

void PersistAcrossScenes::Awake() { engine::Object::DontDestroyOnLoad(GetSceneObject()); }

}  // namespace Halvex
