/*
 * Flies a shell and ties it to the scene tank that fired it. The constructor files the shell's id
 * with that tank, InitModelComponents takes over the tank's layer, and Destroy takes the id out
 * again. Motion comes either from a tween started by Move or from an arc that BethelMove records
 * and Tick steps. Destroy stops both before the model goes back to its pool.
 */
#include "game/presentation/actors/BulletActorController.h"

#include <algorithm>

#include "game/core/SceneObjectHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/presentation/actors/SceneTankActorController.h"
#include "game/ui/tween/TweenBase.h"

BulletActorController::BulletActorController(std::uint64_t guid, std::unique_ptr<::BulletActor> actor,
                                             std::uint64_t sceneTankActorGuid)
    : ActorController(guid, std::move(actor)),
      _sceneTankActorGuid(sceneTankActorGuid),
      _bulletFlyInfo(std::make_unique<SPGBulletFlyInfo>()) {
    // An id that finds no scene tank is accepted: the shell then simply flies unfiled.
    if (SceneTankActorController* tank = FiringTank()) tank->BulletActorGuids.push_back(guid);
}

SceneTankActorController* BulletActorController::FiringTank() const {
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    // Looked up afresh at each use, so a tank that has left the registry gives null, not a
    // dangling pointer. An actor of another kind fails the cast below and gives null too.
    auto found = actors ? actors->GetObjectByGUID(_sceneTankActorGuid) : nullptr;
    return dynamic_cast<SceneTankActorController*>(found.get());
}

void BulletActorController::InitModelComponents() {
    ActorController::InitModelComponents();
    SceneTankActorController* tank = FiringTank();
    if (engine::SceneObject* model = tank ? tank->Model() : nullptr) SetLayer(model->Layer());
}

void BulletActorController::Destroy() {
    if (SceneTankActorController* tank = FiringTank()) std::erase(tank->BulletActorGuids, Guid());
    // Whatever could still move or decorate the model stops before Despawn, because the pool may
    // hand the same model to another actor.
    _move.Kill(false);
    EndMove(true, nullptr);
    Show(false);
    StopRotate();
    _bulletFlyInfo->Reset();
    StopPlayAnimation(false);
    RemoveAllEffect(false);
    if (::TaskQueueManager* tasks = ManagerMediator::TaskQueueManager()) tasks->StopGroup(ToString());
    ::Actor& record = IActor();
    if (engine::SceneObject* model = Model(); model && record.PrefabPool) record.PrefabPool->Despawn(model);
    // With the pool cleared, a second Destroy cannot despawn the model again.
    record.PrefabPool = nullptr;
    record.Transform = nullptr;
}

void BulletActorController::Move(engine::Vector3 from, engine::Vector3 to, float time, tween::Ease ease, float delayTime,
                                 EndAction endAction) {
    // Killed before the model check, so a call without a model still ends the earlier tween, while
    // its own end action is dropped.
    _move.Kill(false);
    engine::SceneObject* model = Model();
    if (!model) return;
    model->GetTransform()->LookAt(to);
    _move = TweenBase::DoPositionActing(model, from, to, time, ease, delayTime, std::move(endAction), nullptr);
}

void BulletActorController::BethelMove(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float time,
                                       std::function<void()> call) {
    _bulletFlyInfo->Play(p0, p1, p2, time, std::move(call));
}

void BulletActorController::Tick(float deltaTimeInSecond) {
    ActorController::Tick(deltaTimeInSecond);
    // Runs after the base tick, so during an arc flight the arc has the last word on the position.
    OnSpgBulletFly(deltaTimeInSecond);
}

void BulletActorController::OnSpgBulletFly(float delta) { _bulletFlyInfo->Tick(ModelTransform(), delta); }
