#pragma once
// The start-up shell's own scene-service hub and its sound root: it lives in the first scene
// beside the shell, keeps the screen device the shell's canvases are fitted to and the audio
// root the shell's sounds would hang under. Its ticks do nothing.
#include <memory>

#include "engine/Camera.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "game/core/Singleton.h"
#include "game/frame/device/ScreenDevice.h"

namespace shell {

// Finds or makes the "AudioRoot" under the hub and gives the hub's camera an ear.
class AudioManager {
public:
    static constexpr const char* RootName = "AudioRoot";

    // The camera is the hub's scene camera.
    AudioManager(engine::Transform* rootTransform, engine::Camera* sceneCamera);
    engine::Transform* RootTransform() const { return _rootTransform.Get(); }

private:
    engine::Ref<engine::Transform> _rootTransform;
};

}  // namespace shell

class ShellClientSDKManager : public PersistentSingleton<ShellClientSDKManager> {
public:
    engine::Ref<engine::Camera> SceneCamera;
    std::shared_ptr<::ScreenDevice> ScreenDevice = std::make_shared<::ScreenDevice>();
    std::unique_ptr<shell::AudioManager> AudioManager;

    // The shell's screen is the fixed design size.
    void Init();
    void Tick(float) {}
    void FixedTick(float) {}

protected:
    void Awake() override;
};
ENGINE_COMPONENT(ShellClientSDKManager);
