#include "engine/Scene.h"

#include "engine/World.h"

namespace engine {

Scene* SceneManager::ActiveScene() { return World::Get().ActiveScene(); }
std::vector<Scene*> SceneManager::LoadedScenes() { return World::Get().LoadedScenes(); }

Scene* SceneManager::CreateScene(const std::string& name, bool makeActive) {
    Scene* s = World::Get().CreateScene(name);
    if (makeActive) World::Get().SetActiveScene(s);
    return s;
}

void SceneManager::SetActiveScene(Scene* scene) { World::Get().SetActiveScene(scene); }
bool SceneManager::UnloadScene(Scene* scene) { return World::Get().UnloadScene(scene); }

}  // namespace engine
