#pragma once
// A shell: flown either by a straight position tween or along a Bezier arc (SPGBulletFlyInfo),
// filed with the scene tank that fired it from its construction to its end. The tween is the
// bullet's own: its end and the next Move kill it, so a pooled model that went back is never
// moved again and the end action of an ended bullet never runs.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/presentation/actors/ActorController.h"
#include "game/presentation/actors/SPGBulletFlyInfo.h"
#include "platform/tween/Tween.h"

class BulletActorController : public ActorController {
public:
    BulletActorController(std::uint64_t guid, std::unique_ptr<::BulletActor> actor, std::uint64_t sceneTankActorGuid);

    ::BulletActor* BulletActor() const { return dynamic_cast<::BulletActor*>(&IActor()); }
    std::uint64_t SceneTankActorGuid() const { return _sceneTankActorGuid; }
    SPGBulletFlyInfo& BulletFlyInfo() { return *_bulletFlyInfo; }

    void InitModelComponents() override;
    void Destroy() override;
    void Tick(float deltaTimeInSecond) override;

    using ActorController::Move;
    // The model turns to look at `to`, is put at `from` and tweened to `to`.
    void Move(engine::Vector3 from, engine::Vector3 to, float time, tween::Ease ease, float delayTime, EndAction endAction);
    void BethelMove(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float time, std::function<void()> call);
    void OnSpgBulletFly(float delta);

private:
    class SceneTankActorController* FiringTank() const;

    std::uint64_t _sceneTankActorGuid;
    std::unique_ptr<SPGBulletFlyInfo> _bulletFlyInfo;
    tween::Tween _move;
};
