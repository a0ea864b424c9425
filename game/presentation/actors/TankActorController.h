#pragma once
// A tank: an actor whose turret turns on its own (its own rotation record, yaw only at the end
// of a timed turn), whose base part can be switched off with its effects, whose tracks scroll
// with its speed, and whose textures follow its paint scheme and its death. Also the base of the
// scene tank, which keeps the bullets it fired, and of the tanks shown on screens.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/actors/ActorController.h"

class TankActorController : public ActorController {
public:
    TankActorController(std::uint64_t guid, std::unique_ptr<::TankActor> actor);

    // The record as a tank's; null for another kind.
    ::TankActor* TankActor() const { return dynamic_cast<::TankActor*>(&IActor()); }
    const std::string& BaseTexturePath() const { return _baseTexturePath; }

    void InitModelComponents() override;
    void Tick(float deltaTimeInSecond) override;
    void Destroy() override;
    void Show(bool isShow) override;

    // Writing also scrolls the tracks with the speed the base kept, scaled by the shader rate.
    float Speed() const override;
    void SetSpeed(float value) override;

    // With isTurret the turret's record and transform turn instead of the body; nothing
    // without either.
    void StopRotate() override;
    void Rotate(engine::Vector3 rotateEulerAngle, float turningTimeInSeconds, bool isTurret) override;
    void RotateTo(engine::Quaternion toRotation, float turningTimeInSeconds, bool isTurret) override;
    void LookAt(engine::Transform* aimedTransform, bool isTurret) override;
    void KeepRotation(engine::Quaternion rotation, bool isTurret) override;

    // The base part and every attached effect switched together; a warning without the base.
    void SetTankActivite(bool flag);
    bool GetTankActiviteState() const;

    void SetMainTexture(const std::string& texturePath);
    void SetTuZhuang();
    void InitShadow();
    void DestroyShadow();
    void ResetTurret();
    // The turret's rotation step.
    void TickTurnRotation(float delta);
    void TickShadow();
    void PlayDying(AnimationId animationId);
    void StopPlayDying();
    void PlayTrackUVAnimation(float speed);

private:
    std::string _baseTexturePath;
};
