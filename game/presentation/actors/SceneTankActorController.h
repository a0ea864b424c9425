#pragma once
// A tank placed in a battle scene: it keeps the bullets it fired, so that a layer change reaches
// them too, and its models draw on layer 15.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/presentation/actors/TankActorController.h"

class SceneTankActorController : public TankActorController {
public:
    static constexpr int SceneTankLayer = 15;

    SceneTankActorController(std::uint64_t guid, std::unique_ptr<::SceneTankActor> actor);

    ::SceneTankActor* SceneTankActor() const { return dynamic_cast<::SceneTankActor*>(&IActor()); }
    std::vector<std::uint64_t> BulletActorGuids;

    void InitModelComponents() override;
    void Tick(float deltaTimeInSecond) override;
    void SetLayer(int layer) override;
    void ResetInMovie();
    void TickAnimation() {}
    void SetCombatJianZhu() {}
};
