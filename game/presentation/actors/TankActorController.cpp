/*
 * Adds to an actor what a tank needs: a turret that turns apart from the body, moving tracks,
 * shadows, a paint scheme and a dead state. InitModelComponents finds the turret and base in the
 * model and stores them in the tank's record, which the other methods read. Calls with isTurret
 * set work on the turret's own RotateInfo, stepped in Tick, and the rest go to the base class.
 * Until the turret is found, turret calls do nothing.
 */
#include "game/presentation/actors/TankActorController.h"

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/core/PathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/presentation/models/ModelHelper.h"
#include "game/presentation/models/TankTextureHelper.h"
#include "game/presentation/models/TuZhuangHelper.h"

using engine::Quaternion;
using engine::Vector3;

TankActorController::TankActorController(std::uint64_t guid, std::unique_ptr<::TankActor> actor)
    : ActorController(guid, std::move(actor)) {}

void TankActorController::InitModelComponents() {
    ActorController::InitModelComponents();
    ::TankActor* tank = TankActor();
    ::ModelHelper* helper = GetModelHelper();
    if (tank && helper) {
        // The record is changed only when the point exists, so a model without a turret does not
        // overwrite it with null.
        if (engine::Transform* turret = helper->GetModelPoint("Part_Turret")) tank->TurretTransform = turret;
        if (engine::Transform* base = helper->GetModelPoint("Part_Base")) tank->BaseGameobj = base->GetSceneObject();
    }
    SetTuZhuang();
}

void TankActorController::Tick(float deltaTimeInSecond) {
    ActorController::Tick(deltaTimeInSecond);
    // The body is ticked first, then the turret, then the shadow. Turret rotations are world
    // rotations, so a turn of the body made afterwards would carry the turret off its aim for that
    // frame, and the shadow copies the turret's final yaw.
    TickTurnRotation(deltaTimeInSecond);
    TickShadow();
}

void TankActorController::TickTurnRotation(float delta) {
    ::TankActor* tank = TankActor();
    if (tank && tank->TurretTransform) tank->TurretRotateInfo.TickTurnRotation(tank->TurretTransform.Get(), delta);
}

void TankActorController::TickShadow() {
    ::TankActor* tank = TankActor();
    if (!tank || !tank->TurretTransform || !tank->BaseShadowLoader || !tank->TurretShadowLoader) return;
    engine::MeshRenderer* base = tank->BaseShadowRenderer.Get();
    engine::MeshRenderer* turret = tank->TurretShadowRenderer.Get();
    if (!base || !turret) return;
    engine::Transform* b = base->GetTransform();
    engine::Transform* t = turret->GetTransform();
    const Vector3 at = t->Position();
    // The turret's shadow keeps its own x and z but takes the height of the base shadow. At (3, 2,
    // 5) over a base shadow at height 0.1 it moves to (3, 0.1, 5).
    t->SetPosition({at.x, b->Position().y, at.z});
    // Pitch and roll follow the base shadow, so both lie in the same plane; only the yaw comes
    // from the turret.
    t->SetEulerAngles({b->EulerAngles().x, tank->TurretTransform->EulerAngles().y, b->EulerAngles().z});
}

void TankActorController::Destroy() {
    // These steps work on the model and the record, so they come before the base Destroy. A pooled
    // model would otherwise keep its track speed and turret angle for its next use.
    SetSpeed(0);
    DestroyShadow();
    ResetTurret();
    ActorController::Destroy();
}

void TankActorController::Show(bool isShow) {
    ActorController::Show(isShow);
    // The base part has an active flag of its own, which SetTankActivite may have switched off, so
    // it is set here along with the model.
    if (::TankActor* tank = TankActor(); tank && tank->BaseGameobj) SceneObjectHelper::SetActiveSilent(tank->BaseGameobj.Get(), isShow);
}

// Switches the base part and the effects only and leaves the model root's own state alone, unlike
// Show.
void TankActorController::SetTankActivite(bool flag) {
    ::TankActor* tank = TankActor();
    if (tank && tank->BaseGameobj) SceneObjectHelper::SetActiveSilent(tank->BaseGameobj.Get(), flag);
    else LogManager::LogWarning("BaseGameobj == null");
    SetAllEffectActive(flag);
}

bool TankActorController::GetTankActiviteState() const {
    ::TankActor* tank = TankActor();
    // Asks for the state in the hierarchy, so an active base under a hidden parent counts as
    // inactive.
    return tank && tank->BaseGameobj && tank->BaseGameobj->ActiveInHierarchy();
}

float TankActorController::Speed() const { return ActorController::Speed(); }

void TankActorController::SetSpeed(float value) {
    ActorController::SetSpeed(value);
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    // Without a config the rate is 0 and the tracks stand still while the tank can still move.
    const float rate = configs && configs->ClientGameConfig ? configs->ClientGameConfig->TankSpeedShaderValueRate : 0;
    // Speed is read back after the base has stored it. A speed of 5 at a rate of 0.2 gives 1, and
    // the shader receives -1.
    PlayTrackUVAnimation(Speed() * rate);
}

void TankActorController::PlayTrackUVAnimation(float speed) {
    ::ModelHelper* helper = GetModelHelper();
    // The helper, the renderer and the material may each be missing; the call then changes
    // nothing.
    engine::SkinnedMeshRenderer* track = helper ? helper->TrackRenderer.Get() : nullptr;
    std::shared_ptr<engine::Material> material = track ? track->GetMaterial() : nullptr;
    // Against the direction of travel.
    if (material) material->SetFloat("Speed", -speed);
}

// --- rotations: the body through the base, the turret through its own record ---

void TankActorController::StopRotate() {
    ActorController::StopRotate();
    // Resetting the record leaves the turret at the angle it has reached; ResetTurret is what
    // brings it to the default angle.
    if (::TankActor* tank = TankActor(); tank && tank->TurretTransform) tank->TurretRotateInfo.Reset();
}

void TankActorController::Rotate(Vector3 rotateEulerAngle, float turningTimeInSeconds, bool isTurret) {
    // A zero turn returns before any Reset, so a rotation already running goes on.
    if (rotateEulerAngle.x == 0 && rotateEulerAngle.y == 0 && rotateEulerAngle.z == 0) return;
    if (!isTurret) {
        ActorController::Rotate(rotateEulerAngle, turningTimeInSeconds, false);
        return;
    }
    ::TankActor* tank = TankActor();
    engine::Transform* turret = tank ? tank->TurretTransform.Get() : nullptr;
    if (!turret) return;
    RotateInfo& info = tank->TurretRotateInfo;
    // Reset also comes before an immediate turn: otherwise a running turn would overwrite the new
    // angle at the next tick.
    info.Reset();
    if (turningTimeInSeconds <= 0) {
        turret->Rotate(rotateEulerAngle, engine::Space::Self);
        return;
    }
    // The time goes in before the flag, because SetIsNeedRotate computes the ratio from it.
    info.SetTurningTimeInSeconds(turningTimeInSeconds);
    info.SetIsNeedRotate(true);
    info.FromRotation = turret->Rotation();
    // Angles are added per axis and may pass 360: yaw 350 plus 20 gives 370, which is the same
    // rotation as 10.
    info.ToRotation = Quaternion::Euler(turret->EulerAngles() + rotateEulerAngle);
}

void TankActorController::RotateTo(Quaternion toRotation, float turningTimeInSeconds, bool isTurret) {
    if (!isTurret) {
        ActorController::RotateTo(toRotation, turningTimeInSeconds, false);
        return;
    }
    ::TankActor* tank = TankActor();
    engine::Transform* turret = tank ? tank->TurretTransform.Get() : nullptr;
    if (!turret) return;
    RotateInfo& info = tank->TurretRotateInfo;
    info.Reset();
    if (turningTimeInSeconds <= 0) {
        turret->SetRotation(toRotation);
        // Nothing is left for the ticks to do, as Reset has already lowered the need flag.
        return;
    }
    info.SetTurningTimeInSeconds(turningTimeInSeconds);
    info.SetIsNeedRotate(true);
    info.FromRotation = turret->Rotation();
    info.ToRotation = toRotation;
}

void TankActorController::LookAt(engine::Transform* aimedTransform, bool isTurret) {
    if (!isTurret) {
        ActorController::LookAt(aimedTransform, false);
        return;
    }
    ::TankActor* tank = TankActor();
    engine::Transform* turret = tank ? tank->TurretTransform.Get() : nullptr;
    // A dead target returns before Reset, so the turret's running rotation is kept.
    if (!turret || !engine::IsLive(aimedTransform)) return;
    RotateInfo& info = tank->TurretRotateInfo;
    info.Reset();
    info.SetIsNeedRotate(true);
    info.TargetTransform = aimedTransform;
    // A target that vanishes turns the turret back to where the look began.
    info.FromRotation = turret->Rotation();
}

void TankActorController::KeepRotation(Quaternion rotation, bool isTurret) {
    if (!isTurret) {
        ActorController::KeepRotation(rotation, false);
        return;
    }
    ::TankActor* tank = TankActor();
    if (!tank || !tank->TurretTransform) return;
    RotateInfo& info = tank->TurretRotateInfo;
    info.Reset();
    // TickTurnRotation ignores a record without this flag, even with IsKeepRotation set. Both
    // together hold the turret's world direction while the body turns beneath it.
    info.SetIsNeedRotate(true);
    info.IsKeepRotation = true;
    info.TargetRotation = rotation;
}

void TankActorController::ResetTurret() {
    // The angle is local, so the turret returns to its default relative to its parent, whichever
    // way the tank faces. The turret's record is not touched: a turn still running would move it
    // again.
    if (::TankActor* tank = TankActor(); tank && tank->TurretTransform)
        tank->TurretTransform->SetLocalEulerAngles(::TankActor::DefaultTurretLocalEulerAngle);
}

// --- shadows: the older game's; nothing loads them ---

void TankActorController::InitShadow() { (void)GetModelPointTransform("Shadow_Base"); }

void TankActorController::DestroyShadow() {
    ::TankActor* tank = TankActor();
    if (!tank) return;
    AbstractResourceLoader::Release(tank->BaseShadowLoader);
    AbstractResourceLoader::Release(tank->TurretShadowLoader);
    // TickShadow returns early once these are null.
    tank->BaseShadowRenderer = nullptr;
    tank->TurretShadowRenderer = nullptr;
}

// --- paint scheme, textures and dying ---

void TankActorController::SetTuZhuang() {
    engine::SceneObject* model = Model();
    if (!model) return;
    auto* helper = SceneObjectHelper::TouchComponent<TuZhuangHelper>(model);
    // IsDead has to be set before this method runs, since the death texture is chosen here.
    if (::TankActor* tank = TankActor(); tank && tank->IsDead) _baseTexturePath = PathUtils::TankDeathTextureResourcePath();
    if (::ModelHelper* data = GetModelHelper())
        for (const auto& renderer : data->BaseRenderers) helper->ChangeTuZhuang(renderer.Get(), _baseTexturePath);
}

void TankActorController::SetMainTexture(const std::string& texturePath) {
    ::TankActor* tank = TankActor();
    if (!tank || !Model()) return;
    if (texturePath.empty()) {
        LogManager::LogError("坦克主贴图路径无效");
        return;
    }
    // While the tank is dead the request still loads, but with the death texture in place of the
    // one asked for.
    const std::string path = tank->IsDead ? PathUtils::TankDeathTextureResourcePath() : texturePath;
    // The callback holds the actor weakly, so a pending load neither keeps it alive nor reaches it
    // after its end. The path is captured for the error line.
    std::weak_ptr<ActorController> weak = weak_from_this();
    RTextureLoader::Load(path, [weak, path](bool isOk, std::shared_ptr<engine::Texture2D> texture) {
        auto self = std::dynamic_pointer_cast<TankActorController>(weak.lock());
        // A failed load is logged even if the actor has gone in the meantime.
        if (!isOk || !texture) {
            LogManager::LogError("坦克主贴图加载失败", path);
            return;
        }
        engine::SceneObject* model = self ? self->Model() : nullptr;
        ::ModelHelper* data = self ? self->GetModelHelper() : nullptr;
        // The model is looked up again on arrival, because it may have gone while the texture
        // loaded; the texture is then dropped without a log line.
        if (!model || !data) return;
        auto* helper = SceneObjectHelper::TouchComponent<TankTextureHelper>(model);
        for (const auto& renderer : data->BaseRenderers) helper->ChangeMainTexture(renderer.Get(), texture);
    });
}

void TankActorController::PlayDying(AnimationId animationId) {
    ::TankActor* tank = TankActor();
    if (!tank) return;
    // Set before SetTuZhuang below, which reads it to choose the death texture.
    tank->IsDead = true;
    // The value -1 skips the animation, and the tank still becomes dead and changes its texture.
    if (animationId != static_cast<AnimationId>(-1)) PlayAnimation(animationId, true, true);
    SetTuZhuang();
}

void TankActorController::StopPlayDying() {
    ::TankActor* tank = TankActor();
    // A tank that is not dead is left alone, so a stray call does not reset its animations.
    if (!tank || !tank->IsDead) return;
    tank->IsDead = false;
    ResetAllAnimations();
    SetTuZhuang();
}
