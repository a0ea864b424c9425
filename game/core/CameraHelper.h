#pragma once
// The main camera and culling masks.
namespace engine { class Camera; }

class CameraHelper {
public:
    // Formats the engine's main camera, creating "Main Camera" when there is none; gives it.
    static engine::Camera* TouchMainCamera();
    // Tags it "MainCamera" and takes the UI layer out of its culling mask.
    static void FormatMainCamera(engine::Camera* camera);
    // The mask becomes the one layer's bit.
    static void SetCullingMask(engine::Camera* camera, int layer);
    // On: the camera's blur, added when missing, with the client config's settings. Off: the
    // blur removed at once. Null does nothing.
    static void MakeBlur(engine::Camera* camera, bool isBlur);
    // The scene camera draws its highlight layer again on top (layer 9, depth 20, no mask).
    static constexpr int SceneHighlightLayer = 9;
    static constexpr float SceneHighlightDepth = 20;
    static void PlayCameraHighlight();
    static void StopPlayCameraHighlight();
};
