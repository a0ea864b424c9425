#pragma once
// A 3D model shown on a screen through a camera of its own: what the UI context needs of it to
// build the model's stage under that camera (on the show signal) and take it down again (on
// the hide signal). The presentation's UI 3D actor controllers implement it.
#include <cstdint>
#include <memory>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "game/core/TransformHelper.h"

class IUI3DActorController {
public:
    virtual ~IUI3DActorController() = default;
    virtual std::uint64_t Guid() const = 0;
    // The model's root.
    virtual engine::Transform* Transform() const = 0;
    // The camera that renders the model; null when it has none.
    virtual engine::Camera* Camera() const = 0;
    // What that camera draws into; null without a camera.
    std::shared_ptr<engine::RenderTexture> RenderTexture() const {
        engine::Camera* camera = Camera();
        return camera ? camera->targetTexture : nullptr;
    }
    // The pose of the model's stand.
    virtual const TransformHelper::TransformData& TransformData() const = 0;
    // The floor object the show command creates under the camera; null before and after.
    virtual engine::Transform* UIFloor() const = 0;
    virtual void SetUIFloor(engine::Transform* floor) = 0;
};
