/*
 * Fills the shell's hub in two steps: waking takes the main camera and builds the audio root under
 * the hub, and Init later loads the fixed screen size.
 */
#include "game/frame/shell/ShellClientSDKManager.h"

#include "engine/AudioSource.h"
#include "engine/SceneObject.h"
#include "game/core/SceneObjectHelper.h"

namespace shell {

// An existing child of that name is reused, so building the manager again adds no second root.
// Without a parent transform, RootTransform stays null.
AudioManager::AudioManager(engine::Transform* rootTransform, engine::Camera* sceneCamera) {
    if (rootTransform) {
        engine::Transform* root = rootTransform->Find(RootName);
        if (!root) {
            engine::SceneObject* go = engine::SceneObject::Create(RootName);
            go->GetTransform()->SetParent(rootTransform, false);
            root = go->GetTransform();
        }
        _rootTransform = root;
    }
    if (sceneCamera) SceneObjectHelper::TouchComponent<engine::AudioListener>(sceneCamera->GetSceneObject());
}

}  // namespace shell

void ShellClientSDKManager::Awake() {
    SceneCamera = engine::Camera::Main();
    AudioManager = std::make_unique<shell::AudioManager>(GetTransform(), SceneCamera.Get());
}

void ShellClientSDKManager::Init() { ScreenDevice->Load(720, 1280); }
