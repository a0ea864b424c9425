#pragma once
// A camera: how the scene maps onto the screen. Perspective (vertical field of view) or
// orthographic (half the view's height), a viewport in parts of the screen, a depth that
// orders the cameras and a culling mask of layers. Positions convert both ways between world,
// viewport (0..1 over the viewport, z the distance in front of the camera) and screen (pixels
// from the lower-left corner, z the same distance).
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

class RenderTexture;
// What a camera clears its viewport to before drawing; the window has no sky, so Skybox
// clears to the background colour as SolidColor does.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    // The first enabled camera tagged "MainCamera", by depth; null when there is none.
    static Camera* Main();
    // Every active and enabled camera, lowest depth first (equal depths in the world's order).
    static std::vector<Camera*> AllCameras();
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = -1;
    Rect rect{0, 0, 1, 1};
    // Where the camera draws instead of the screen; null draws on the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    // The viewport in pixels of the screen.
    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    float Aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point; orthographic rays all run along the view.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    void CopyFrom(const Camera& original, const class CloneMap& map);

private:
    // Half the view's extent at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtent() const;
    Vector3 ToCamera(Vector3 world) const;
    Vector3 FromCamera(Vector3 local) const;
};

}  // namespace engine
