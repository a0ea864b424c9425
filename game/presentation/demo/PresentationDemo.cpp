/*
 * Runs a timed tour of the presentation layer in a scene of its own, with a world tank, effects, a
 * bullet, camera moves, a UI panel and a video, and logs its course. Begin makes an object that
 * outlives scene loads; RunAsync waits for the boot, changes scene, runs the Timeline rows in
 * order, tears down and goes back. The steps share members such as _worldTank, _target and
 * _segments, so later rows build on earlier ones and mostly return early when something is absent.
 * Longer work goes on in side routines and callbacks. The result rests on the pools alone: the
 * copies out after the teardown must match those before the first step, while errors logged by
 * steps do not enter it.
 */
#include "game/presentation/demo/PresentationDemo.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Find.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/core/SceneObjectHelper.h"
#include "game/presentation/AnimatorUtils.h"
#include "game/presentation/EffectDatabase.h"
#include "game/presentation/EffectSegment.h"
#include "game/presentation/actors/ActorController.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/presentation/actors/BulletActorController.h"
#include "game/presentation/actors/SceneTankActorController.h"
#include "game/presentation/cameras/AutoCamera.h"
#include "game/presentation/cameras/CameraBehaviourHelper.h"
#include "game/presentation/cameras/CameraPostEffects.h"
#include "game/presentation/demo/DemoRun.h"
#include "game/presentation/demo/PresentationDemoUIView.h"
#include "game/presentation/VideoManager.h"
#include "game/presentation/demo/ScreenSideDemo.h"
#include "game/ui/SortingLayerType.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"

namespace {

// A step's time as the log shows it.
std::string Seconds(float at) {
    char text[32];
    // The text is cut to the buffer if it is too long, never written past it. 7.5 gives "7.50".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(at));
    return text;
}

// Looked up afresh on each call instead of being stored, since the panel opens and closes during
// the run. An active UI of another type gives null, just as no UI does, and callers treat both as
// "no panel".
PresentationDemoUIView* Panel() {
    return dynamic_cast<PresentationDemoUIView*>(UIModel::Instance()->GetActiveUI(UIDefine::Name::PresentationDemo));
}

// The demo's pose of the UI tank under the panel's camera: a little below and in front, turned
// to show its side.
TransformHelper::TransformData PanelTankPose() {
    TransformHelper::TransformData pose;
    pose.Position = {0, -1.2f, 6};
    pose.Rotation = {10, 140, 0};
    pose.Scale = {1, 1, 1};
    return pose;
}

}  // namespace

// Built on the first call and then shared. RunAsync only waits forward, so a row's time must not
// lie below that of the row before it: a 5.0 row placed after the 6.5 one would run at 6.5. The
// three rows at 7.5 run in the same frame from top to bottom, so the single scene camera is set
// before the close-up uses it. The gaps leave room for what a step starts: the 1 s camera fade of
// 16.5 is checked at 18.0.
const std::vector<PresentationDemo::Step>& PresentationDemo::Timeline() {
    // One row per step; later steps join in time order.
    static const std::vector<Step> steps = {
        {0.0f, "scene tank actor from Prefabs/Actors/DemoTank", &PresentationDemo::MakeTank},
        {0.5f, "tank clip Stand", [](PresentationDemo& d) { d.PlayClip(AnimationId::Stand); }},
        {1.0f, "way-point move with the clip Walk, the tracks scrolling", &PresentationDemo::MoveTank},
        {2.0f, "turret look-at the target", &PresentationDemo::AimTurret},
        {2.5f, "effect Buff_Fire on the tank's centre", &PresentationDemo::PlayFire},
        {3.0f, "effect Buff_Smoke on the tank's gas vents", &PresentationDemo::PlaySmoke},
        {3.5f, "effect BattleStartSeparator in the world", &PresentationDemo::PlaySeparator},
        {4.0f, "bullet on its Bezier arc to the target", &PresentationDemo::FireBullet},
        {6.5f, "tank dying with the death texture", &PresentationDemo::PlayDying},
        {7.0f, "tank back from dying", &PresentationDemo::StopDying},
        {7.5f, "tank clip DemoTank_Stand once to its end, then held on its last frame", &PresentationDemo::HoldTankClipAtItsEnd},
        {7.5f, "single scene camera", &PresentationDemo::UseSceneCamera},
        {7.5f, "camera close-up on the attacker's turret", &PresentationDemo::CloseUpOnTheAttacker},
        {9.5f, "camera big entrance back to the scene's place", &PresentationDemo::PlayBigEntrance},
        {12.0f, "auto camera: a 1.5 s move to its mount, back after 2 s", &PresentationDemo::StartAutoCamera},
        {16.0f, "auto camera given back", &PresentationDemo::EndAutoCamera},
        {16.5f, "camera fade over 1 s", &PresentationDemo::StartCameraFade},
        {18.0f, "camera fade removed", &PresentationDemo::EndCameraFade},
        {18.5f, "panel with a UI 3D tank actor", &PresentationDemo::OpenPanel},
        {19.5f, "effect Other_AddEnergy on the panel", &PresentationDemo::PlayAddEnergy},
        {20.0f, "effect Other_FullEnergy on the panel", &PresentationDemo::PlayFullEnergy},
        {20.5f, "UI 2D tank actor on the panel's stand", &PresentationDemo::StandTankOnPanel},
        {21.0f, "model alpha fade of the UI 3D tank to Half over 1 s",
         [](PresentationDemo& d) { d.FadePanelTank(ModelAlphaRender::AlphaType::None, ModelAlphaRender::AlphaType::Half); }},
        {22.5f, "model alpha fade of the UI 3D tank back to None over 1 s",
         [](PresentationDemo& d) { d.FadePanelTank(ModelAlphaRender::AlphaType::Half, ModelAlphaRender::AlphaType::None); }},
        // After the panel's effects have faded: a copy under the panel would go down with it.
        {24.0f, "panel closed", &PresentationDemo::ClosePanel},
        {24.5f, "screen-side components: stars, UI scale, light beam, trail, background, stage map",
         &PresentationDemo::ShowScreenSideComponents},
        {25.5f, "a 3-second video on the movie panel", &PresentationDemo::PlayVideo},
        {29.0f, "video over", &PresentationDemo::EndVideo},
    };
    return steps;
}

PresentationDemo* PresentationDemo::Begin(bool quitWhenDone) {
    engine::SceneObject* holder = engine::SceneObject::Create("PresentationDemo");
    // The run itself changes scene, into the demo's and back again. Without this the object and
    // its routine would go down with the scene that is left.
    engine::Object::DontDestroyOnLoad(holder);
    auto* demo = holder->AddComponent<PresentationDemo>();
    demo->_quitWhenDone = quitWhenDone;
    return demo;
}

void PresentationDemo::Start() { StartRoutine(RunAsync(), "RunAsync"); }

// Drives the whole run. A boot or a scene that does not come in time ends it early through
// Finish(false), before a step has run; past those two exits the teardown and the way back follow
// the last step.
engine::Routine PresentationDemo::RunAsync() {
    // Lives in the routine's own frame, so the wait can still set it after being suspended.
    bool booted = false;
    co_await DemoRun::WaitForBootAsync(booted, BootTimeoutSeconds);
    if (!booted) {
        LogManager::LogError(LogPrefix, "the boot did not reach Home");
        Finish(false);
        co_return;
    }
    // Must be read before the change below, after which the current scene is the demo's own and
    // the way back would be lost.
    _cameFrom = SceneModel::Instance()->CurrentSceneId();
    ChangeSceneCommandParam change;
    change.SceneId = SceneId::PresentationDemo;
    // The callbacks hold this checked reference and test it first, because they may be called when
    // the demo object is already gone.
    engine::Ref<PresentationDemo> self(this);
    // A combat scene keeps its loading screen until its own flow is ready: the demo's flow is.
    change.EndAction = [self] {
        // Comes before the test of self, so the loading screen is taken down even if the demo has
        // gone meanwhile.
        SceneSignalManager::Instance()->CommandSignalManager.ShowOrHideSceneLoadingSignal.Dispatch(false);
        if (self) self->_sceneReady = true;
    };
    SceneSignalManager::Instance()->CommandSignalManager.ChangeSceneSignal.Dispatch(change);
    // The deadline is fixed once, and the loop gives up a frame at a time so that the load can go
    // on.
    const float sceneUntil = engine::Time::Seconds() + SceneTimeoutSeconds;
    while (!_sceneReady && engine::Time::Seconds() < sceneUntil) co_await engine::NextFrame{};
    // Either condition can end the loop, so the flag decides whether the scene came or the time
    // ran out.
    if (!_sceneReady) {
        LogManager::LogError(LogPrefix, "the scene PresentationDemo did not load");
        Finish(false);
        co_return;
    }
    engine::Camera* camera = ManagerMediator::SceneCamera();
    LogManager::LogInfo(LogPrefix, "scene PresentationDemo ready, camera ",
                    camera ? camera->GetSceneObject()->Name() : std::string("none"));
    // The baseline is taken with the scene ready but before the first step, so copies the scene
    // itself holds out are not counted as leftovers of the demo.
    const PoolCounts atStart = CountPools();
    LogPools("start", atStart);

    // Step times count from here, not from the boot or the scene load. A late step is not skipped:
    // after a long frame that ends at 7.8 s, the rows of 7.5 still run, one after another without
    // a wait.
    const float start = engine::Time::Seconds();
    for (const Step& step : Timeline()) {
        while (engine::Time::Seconds() - start < step.At) co_await engine::NextFrame{};
        // Written before the step runs, so that lines the step logs stand below its name. The time
        // shown is the planned one from the row, not the clock.
        LogStep(step);
        step.Run(*this);
    }

    // Everything the steps made goes back; effects that fade out take their fade first.
    TearDown();
    const float settleUntil = engine::Time::Seconds() + SettleTimeoutSeconds;
    PoolCounts atEnd = CountPools();
    // Compares in both directions, because either count may have pools the other lacks. A pool new
    // since the start must have 0 out, one that has vanished must have had 0 out, and one in both
    // must have equal numbers. So 2 at the start and 3 at the end is not settled, and neither is 2
    // and then 1. It reads atEnd by reference, so a recount is enough to test again.
    auto settled = [&] {
        for (const auto& [name, out] : atEnd) {
            auto it = atStart.find(name);
            if (out != (it == atStart.end() ? 0 : it->second)) return false;
        }
        for (const auto& [name, out] : atStart)
            if (!atEnd.contains(name) && out != 0) return false;
        return true;
    };
    // Checked before the first wait, so counts that already match cost no frame. Otherwise the
    // pools are recounted each frame until they match or the time is up.
    while (!settled() && engine::Time::Seconds() < settleUntil) {
        co_await engine::NextFrame{};
        atEnd = CountPools();
    }
    LogPools("end", atEnd);
    if (!settled()) LogManager::LogError(LogPrefix, "copies are still out of their pools");
    const bool succeeded = settled();
    LogManager::LogInfo(LogPrefix, "done");

    // The result is copied into the callback, since this routine ends here and its locals go with
    // it. Finish is left to the callback so that a quit does not cut off the way back.
    DemoRun::ReturnWithHome(_cameFrom, [self, succeeded] {
        if (self) self->Finish(succeeded);
    });
}

// Ends the run once: the first result stands and later calls return at once. The quit comes last,
// after the flags and the log line, and only for a run begun with quitWhenDone.
void PresentationDemo::Finish(bool succeeded) {
    if (_finished) return;
    _finished = true;
    _succeeded = succeeded;
    LogManager::LogInfo(LogPrefix, succeeded ? "back in the scene it came from" : "stopped");
    if (_quitWhenDone) engine::Application::Quit();
}

// Takes a snapshot keyed by manager and path, so that the same path in two managers stays two
// entries: path "A" in the first gives "PrefabPoolManager:A". Absent managers and null pools get
// no entry, which RunAsync's comparison reads as 0 out. Pools with nothing out are listed with 0.
PresentationDemo::PoolCounts PresentationDemo::CountPools() {
    PoolCounts counts;
    const std::pair<const char*, PrefabPoolManager*> managers[] = {
        {"PrefabPoolManager", ManagerMediator::PrefabPoolManager()},
        {"ScenePreloadedPrefabPoolManager", ManagerMediator::ScenePreloadedPrefabPoolManager()},
        {"UIModelPreloadedPrefabPoolManager", ManagerMediator::UIModelPreloadedPrefabPoolManager()},
    };
    for (const auto& [name, manager] : managers) {
        if (!manager) continue;
        for (const auto& [path, pool] : manager->Prefabs())
            if (pool) counts[std::string(name) + ":" + path] = pool->OutCount();
    }
    return counts;
}

// The closing line counts pools with nothing out as well: counts of 2, 0 and 1 give "3 pools, 3
// copies out".
void PresentationDemo::LogPools(const char* when, const PoolCounts& counts) const {
    int out = 0;
    for (const auto& [name, count] : counts) {
        LogManager::LogInfo(LogPrefix, "pool at ", when, " ", name, " out ", count);
        out += count;
    }
    LogManager::LogInfo(LogPrefix, "pools at ", when, ": ", static_cast<int>(counts.size()), " pools, ", out, " copies out");
}

void PresentationDemo::LogStep(const Step& step) const { LogManager::LogInfo(LogPrefix, Seconds(step.At), " s ", step.Name); }

// Gives back whatever the steps have left. Each thing is tested first, as its step may have
// returned early or its end may have come already: the landing clears _bullet and ClosePanel
// clears _tank.
void PresentationDemo::TearDown() {
    for (const auto& segment : _segments)
        if (segment) segment->Stop(false);
    _segments.clear();
    if (ActorObjectManager* actors = ManagerMediator::ActorObjectManager()) {
        if (_tank) actors->DestroyObjectImmediately(_tank);
        if (_bullet) actors->DestroyObjectImmediately(_bullet);
        if (_worldTank) actors->DestroyObjectImmediately(_worldTank);
    }
    // Dropped outside the block above, so the demo lets go of its actors even when there is no
    // registry to destroy them.
    _tank = nullptr;
    _bullet = nullptr;
    _worldTank = nullptr;
    if (_target) engine::Object::Destroy(_target.Get());
    TearDownCamera();
    // The 24.0 step normally closes the panel; this asks again only if it is still the active UI.
    if (Panel()) UISignalManager::Instance()->CloseUISignal.Dispatch(UIDefine::Name::PresentationDemo);
}

// --- the steps ---

void PresentationDemo::OpenPanel() {
    // The panel is opened by signal, so everything that needs it waits in FinishCallback, where
    // Panel() is asked again and may still give null.
    OpenUICommandParam open;
    open.UIName = UIDefine::Name::PresentationDemo;
    engine::Ref<PresentationDemo> self(this);
    open.FinishCallback = [self](UILoadState*) {
        PresentationDemoUIView* panel = Panel();
        if (!self || !panel) return;
        panel->StartRoutine(panel->ShowUI3DTankAsync(PanelTankPose(), TankResourcePath), "ShowUI3DTankAsync");
        // Kept for FadePanelTank. This holds what UI3DTank is right after the routine was started,
        // while LogPanelTankAsync goes on asking the panel itself.
        self->_tank = panel->UI3DTank;
        self->StartRoutine(self->LogPanelTankAsync(false), "LogPanelTankAsync");
    };
    UISignalManager::Instance()->OpenUISignal.Dispatch(open);
}

// Makes the two things that the world and camera steps hang on, _worldTank and _target. Without
// the registry both stay null and the steps that need them return early.
void PresentationDemo::MakeTank() {
    ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    if (!actors) return;
    _worldTank = actors->CreateSceneTankActor(TankResourcePath, {-3, 0, 2}, engine::Quaternion::Euler({0, 60, 0}), engine::Vector3::one());
    // The actor exists from here on, but its model arrives through this routine. Steps that use
    // the model's transform, such as PlayBigEntrance, therefore test Model() as well.
    StartRoutine(_worldTank->InstantiateAsync(true, ManagerMediator::PrefabPoolManager(), PrefabPriority::High));
    // A bare object that only marks a place: AimTurret turns towards it and FireBullet takes its
    // position as the landing point.
    _target = engine::SceneObject::Create("PresentationDemoTarget");
    _target->GetTransform()->SetPosition({4, 0.5f, 10});
}

void PresentationDemo::PlayClip(AnimationId clip) {
    if (_worldTank) _worldTank->PlayAnimation(clip, false, false);
}

// The path begins at (-3, 0, 2), where MakeTank puts the tank; change both together or the tank
// starts its move from another place. The clip Walk is started here and the move's callback puts
// Stand back, so the clip does not go on after the move.
void PresentationDemo::MoveTank() {
    if (!_worldTank) return;
    PlayClip(AnimationId::Walk);
    engine::Ref<PresentationDemo> self(this);
    _worldTank->Move({{-3, 0, 2}, {0, 0, 4}, {3, 0, 4}}, true, MoveSpeedType::Speed, 2, SprelleInterpolation::CatmulRom, 0, false,
                     engine::Vector3::zero(), nullptr, engine::Vector3::zero(), [self] {
                         if (self) self->PlayClip(AnimationId::Stand);
                     });
    _worldTank->SetSpeed(2);
}

void PresentationDemo::AimTurret() {
    if (_worldTank && _target) _worldTank->LookAt(_target->GetTransform(), true);
}

// Unlike the steps that fill _segments, this keeps no handle: the effect is left to the actor,
// which TearDown destroys.
void PresentationDemo::PlayFire() {
    if (_worldTank) _worldTank->AddEffect(static_cast<int>(EffectId::Buff_Fire));
}

void PresentationDemo::PlaySmoke() {
    if (_worldTank) _worldTank->AddEffect(static_cast<int>(EffectId::Buff_Smoke));
}

// Takes the three points of the arc, creates the shell and leaves the rest to the landing
// callback. The start is the first entry of BulletBornModelPoints if there is one, otherwise the
// model point "FX_BulletBorn", otherwise the place of the tank's model.
void PresentationDemo::FireBullet() {
    ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    engine::Transform* muzzle = _worldTank ? _worldTank->GetModelPointTransform("FX_BulletBorn") : nullptr;
    if (!actors || !_worldTank || !_target) return;
    ::ModelHelper* data = _worldTank->GetModelHelper();
    if (data && !data->BulletBornModelPoints.empty() && data->BulletBornModelPoints.front()) muzzle = data->BulletBornModelPoints.front().Get();
    const engine::Vector3 from = muzzle ? muzzle->Position() : _worldTank->Model()->GetTransform()->Position();
    const engine::Vector3 to = _target->GetTransform()->Position();
    // The middle point lies halfway between the ends, raised by 4. From (3, 1, 4) to (4, 0.5, 10)
    // it is (3.5, 4.75, 7). The points are values read at the launch, so a tank or target that
    // moves afterwards does not bend the arc.
    const engine::Vector3 top = (from + to) * 0.5f + engine::Vector3{0, 4, 0};
    auto bullet = std::dynamic_pointer_cast<BulletActorController>(
        actors->CreateBulletActor(std::string(BulletResourcePath), from, engine::Quaternion::identity(), engine::Vector3::one(), _worldTank->Guid()));
    // The cast gives null for an actor of another type as well; _bullet is then left as it was.
    if (!bullet) return;
    // Set before the move starts, since the landing callback destroys the shell through this
    // member and TearDown uses it for a shell still in flight.
    _bullet = bullet;
    StartRoutine(bullet->InstantiateAsync(true, ManagerMediator::PrefabPoolManager(), PrefabPriority::High));
    engine::Ref<PresentationDemo> self(this);
    bullet->BethelMove(from, top, to, 1.5f, [self, to] {
        // The landing: the bean burst with its camera shake where the shell came down.
        if (!self) return;
        // The landing point was captured by value, so the burst needs neither _target nor the
        // shell. Its segment joins _segments for TearDown to stop.
        if (EffectSegmentManager* segments = ManagerMediator::EffectSegmentManager())
            self->_segments.push_back(segments->PlayWorldEffect(EffectId::Other_BaoDou, to, {0, 0, 0}, GUID::GuidInvalidValue));
        if (ActorObjectManager* registry = ManagerMediator::ActorObjectManager(); registry && self->_bullet)
            registry->DestroyObject(self->_bullet);
        // Cleared after the registry has had it, so that TearDown does not destroy a landed shell
        // a second time.
        self->_bullet = nullptr;
        LogManager::LogInfo(LogPrefix, "bullet landed, effect Other_BaoDou with its camera shake");
    });
}

void PresentationDemo::PlayDying() {
    if (_worldTank) _worldTank->PlayDying(static_cast<AnimationId>(-1));
}

void PresentationDemo::StopDying() {
    if (_worldTank) _worldTank->StopPlayDying();
}

// The segment goes into _segments because that list is what TearDown stops; an effect left out of
// it would have no handle here.
void PresentationDemo::PlaySeparator() {
    if (EffectSegmentManager* segments = ManagerMediator::EffectSegmentManager())
        _segments.push_back(segments->PlayWorldEffect(EffectId::BattleStartSeparator, {0, 1.5f, 4}, {0, 0, 0}, GUID::GuidInvalidValue));
}

// Hangs the effect on the title, or on the panel's own transform if there is no title. With no
// panel open nothing is played, and this has to stay well before the row that closes the panel.
void PresentationDemo::PlayAddEnergy() {
    PresentationDemoUIView* panel = Panel();
    if (EffectSegmentManager* segments = ManagerMediator::EffectSegmentManager(); segments && panel)
        _segments.push_back(segments->PlayEffect(EffectId::Other_AddEnergy, panel->Title ? panel->Title->GetTransform() : panel->Transform(),
                                                 GUID::GuidInvalidValue));
}

void PresentationDemo::PlayFullEnergy() {
    PresentationDemoUIView* panel = Panel();
    if (EffectSegmentManager* segments = ManagerMediator::EffectSegmentManager(); segments && panel)
        _segments.push_back(segments->PlayEffect(EffectId::Other_FullEnergy, panel->ActorShow ? panel->ActorShow->GetTransform() : panel->Transform(),
                                                 GUID::GuidInvalidValue));
}

// Relies on the panel opened at 18.5. The 2D tank is not kept in a member: LogPanelTankAsync finds
// it through the panel.
void PresentationDemo::StandTankOnPanel() {
    PresentationDemoUIView* panel = Panel();
    if (!panel) return;
    panel->StartRoutine(panel->ShowUI2DTankAsync(TankResourcePath), "ShowUI2DTankAsync");
    StartRoutine(LogPanelTankAsync(true), "LogPanelTankAsync");
}

// Waits until the chosen tank has its model, then logs where it hangs, its layer and whether it is
// shown. The tank is asked from the panel in each pass, so a panel closed meanwhile reads as "no
// tank" and ends in the timeout instead of a stale pointer.
engine::Routine PresentationDemo::LogPanelTankAsync(bool onStand) {
    auto tank = [onStand]() -> ActorController* {
        PresentationDemoUIView* panel = Panel();
        if (!panel) return nullptr;
        // The two actors have different pointer types; the casts to their common base give the
        // choice one type.
        return onStand ? static_cast<ActorController*>(panel->UI2DTank.get()) : static_cast<ActorController*>(panel->UI3DTank.get());
    };
    const float until = engine::Time::Seconds() + SettleTimeoutSeconds;
    while (!tank() || !tank()->Model()) {
        if (engine::Time::Seconds() > until) {
            LogManager::LogError(LogPrefix, "the panel's ", onStand ? "UI 2D" : "UI 3D", " tank did not arrive");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    engine::SceneObject* model = tank()->Model();
    engine::Transform* parent = model->GetTransform()->Parent();
    // The 3D tank stands on a parent of its own and the floor is one level above that, so its
    // grandparent is named; for the 2D tank it is the direct parent. A missing level is logged as
    // "nothing".
    engine::Transform* holder = parent && !onStand ? parent->Parent() : parent;
    LogManager::LogInfo(LogPrefix, onStand ? "UI 2D tank on " : "UI 3D tank on the stand of floor ",
                        holder ? holder->GetSceneObject()->Name() : std::string("nothing"), ", layer ", model->Layer(), ", shown ",
                        model->ActiveInHierarchy() ? "True" : "False");
}

// Called twice by the Timeline, to Half and back to None. The second call must come after the
// first fade has had its FadeSeconds, since it starts from Half whatever the model shows at that
// moment.
void PresentationDemo::FadePanelTank(ModelAlphaRender::AlphaType from, ModelAlphaRender::AlphaType to) {
    engine::SceneObject* model = _tank ? _tank->Model() : nullptr;
    if (!model) {
        LogManager::LogError(LogPrefix, "the panel has no tank to fade");
        return;
    }
    // Each part of the model is a renderer of its own, so each gets its own fade.
    std::vector<engine::Ref<ModelAlphaRender>> fades;
    for (engine::SkinnedMeshRenderer* renderer : model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        auto* fade = SceneObjectHelper::TouchComponent<ModelAlphaRender>(renderer->GetSceneObject());
        fade->StartToChangeAlpha(ModelAlphaRender::ModelType::Normal, from, to, FadeSeconds);
        // Held as checked references, because the panel may close and take the renderers along
        // while the fades are still being watched.
        fades.emplace_back(fade);
    }
    StartRoutine(LogFadeEndAsync(std::move(fades), to), "LogFadeEndAsync");
}

// Takes the list by value on purpose: the routine goes on after FadePanelTank has returned, and a
// reference to its local list would dangle. A fade counts as over once its component is disabled
// or gone, so an empty list ends the wait at once.
engine::Routine PresentationDemo::LogFadeEndAsync(std::vector<engine::Ref<ModelAlphaRender>> fades, ModelAlphaRender::AlphaType to) {
    const float from = engine::Time::Seconds();
    auto running = [&fades] {
        for (const auto& fade : fades)
            if (fade && fade->IsEnabled()) return true;
        return false;
    };
    while (running()) {
        if (engine::Time::Seconds() - from > SettleTimeoutSeconds) {
            LogManager::LogError(LogPrefix, "the model alpha fade did not end");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    // The fades were started with the same values, so the first stands for them all in the log. If
    // it is gone, nothing is logged.
    ModelAlphaRender* first = fades.empty() ? nullptr : fades.front().Get();
    if (!first) co_return;
    const engine::Renderer* renderer = first->GetSceneObject()->GetComponent<engine::SkinnedMeshRenderer>();
    char values[96];
    std::snprintf(values, sizeof values, "model alpha %.2f, rim alpha %.2f", static_cast<double>(first->CurrentModelAlpha()),
                  static_cast<double>(first->CurrentRimAlpha()));
    // Gives a null pointer for a value without a name, which is logged as "?".
    const std::string* toName = EnumTableOf<ModelAlphaRender::AlphaType>().NameOf(to);
    LogManager::LogInfo(LogPrefix, "model alpha fade at ", toName ? *toName : std::string("?"), " after ",
                        Seconds(engine::Time::Seconds() - from), " s on ", static_cast<int>(fades.size()), " renderers: ", values, ", ",
                        renderer ? static_cast<int>(renderer->SharedMaterials().size()) : 0, " materials");
}

// _tank is let go before the close is asked for, so that TearDown does not destroy an actor the
// panel has already given up.
void PresentationDemo::ClosePanel() {
    // The panel's hide destroys its actor through the registry; the actor's effects go with it.
    _tank = nullptr;
    UISignalManager::Instance()->CloseUISignal.Dispatch(UIDefine::Name::PresentationDemo);
}

namespace {
// The screen-side steps put their objects under the UI canvas of the default layer.
engine::Transform* DefaultCanvas() {
    // Null when there is no UI model yet or no canvas for the layer.
    engine::Canvas* canvas = UIModel::Instance() ? UIModel::Instance()->GetCanvas(SortingLayerType::Default) : nullptr;
    return canvas ? canvas->GetTransform() : nullptr;
}
// Handed to ScreenSideDemo as its way to log, so that its lines carry this demo's prefix.
void StepLine(const std::string& line) { LogManager::LogInfo(PresentationDemo::LogPrefix, line); }
}  // namespace

void PresentationDemo::ShowScreenSideComponents() {
    StartRoutine(ScreenSideDemo::ShowComponents(DefaultCanvas(), StepLine), "ShowScreenSideComponents");
}

void PresentationDemo::PlayVideo() {
    // The handle is what lets EndVideo see whether the video is still running, and stop it.
    _video = StartRoutine(ScreenSideDemo::PlayVideo(DefaultCanvas(), StepLine), "PlayVideo");
}

void PresentationDemo::EndVideo() {
    // The clip is three seconds long: by now it has ended and its panel is gone.
    if (_video.IsRunning()) {
        LogManager::LogError(LogPrefix, "the video is still playing");
        // Stopping the routine ends only the code that waits on the video, so the player is
        // stopped separately. The rows leave half a second to spare: 25.5 plus 3 is 28.5, and this
        // step runs at 29.0.
        StopRoutine(_video);
        VideoManager::Instance()->Stop();
    }
}

// --- the camera steps ---

namespace {

std::string Describe(engine::Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

// Where the scene's camera looks on the ground from its place.
constexpr engine::Vector3 StageLookAtPoint{0, 0, 2.7f};

// Looks at inactive rigs too, so that a switched-off one is not missed. Rigs already marked for
// destruction are left out, since they can still be found for a while and EndAutoCamera would
// report the rig it has just deleted.
std::vector<AutoCamera*> LiveAutoCameras() {
    std::vector<AutoCamera*> live;
    for (AutoCamera* rig : engine::FindObjectsOfType<AutoCamera>(true))
        if (!rig->IsPendingDestroy()) live.push_back(rig);
    return live;
}

}  // namespace

// Asked for anew by the camera steps instead of being stored, since the camera belongs to the
// scene and the demo outlives it. Without a scene camera it gives null and the steps return.
CameraBehaviourHelper* PresentationDemo::CameraHelper() const {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    return camera ? SceneObjectHelper::TouchComponent<CameraBehaviourHelper>(camera->GetSceneObject()) : nullptr;
}

void PresentationDemo::HoldTankClipAtItsEnd() {
    ::ModelHelper* model = _worldTank ? _worldTank->GetModelHelper() : nullptr;
    QlxAnimation* clips = model ? model->QlxAnimation.Get() : nullptr;
    if (!clips) return;
    // ClampForever keeps the clip on its last pose instead of stopping it, so "is it playing" does
    // not tell when the end is reached. The routine below therefore asks AnimationIsPlayFinsh
    // about this clip.
    clips->Play(std::string(TankClipName), engine::WrapMode::ClampForever);
    StartRoutine(HoldTankClipAtItsEndAsync(), "HoldTankClipAtItsEndAsync");
}

engine::Routine PresentationDemo::HoldTankClipAtItsEndAsync() {
    const float from = engine::Time::Seconds();
    // Fetched again for every use, because the tank or its model may go away between two frames.
    auto clips = [this]() -> engine::Animation* {
        ::ModelHelper* model = _worldTank ? _worldTank->GetModelHelper() : nullptr;
        return model && model->QlxAnimation ? model->QlxAnimation->AnimationComponent() : nullptr;
    };
    while (!AnimatorUtils::AnimationIsPlayFinsh(clips(), std::string(TankClipName))) {
        // A lost animation component and a clip that takes too long end the wait with the same
        // error line.
        if (!clips() || engine::Time::Seconds() - from > SettleTimeoutSeconds) {
            LogManager::LogError(LogPrefix, "the tank clip ", TankClipName, " did not reach its end");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    AnimatorUtils::SetAnimationLastFarme(clips(), std::string(TankClipName));
    LogManager::LogInfo(LogPrefix, "tank clip ", TankClipName, " at its end after ", Seconds(engine::Time::Seconds() - from),
                        " s, held on its last frame, playing ", clips()->IsPlaying() ? "True" : "False");
}

void PresentationDemo::UseSceneCamera() {
    // A combat scene shows its camera switched off until its flow picks a layout.
    if (CameraBehaviourHelper* helper = CameraHelper()) helper->SetSingleCamcar();
    // Tests the outcome on the camera itself: a missing camera and one that is switched off are
    // both reported.
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (!camera || !camera->IsActiveAndEnabled()) LogManager::LogError(LogPrefix, "the scene camera does not draw");
}

// Hands the helper an event and returns; the motion runs on by itself and OnExit logs its end. It
// has the two seconds until 9.5 to finish, where PlayBigEntrance logs an error if a state is still
// current. Without the model point "Part_Turret" the step does nothing.
void PresentationDemo::CloseUpOnTheAttacker() {
    CameraBehaviourHelper* helper = CameraHelper();
    engine::Transform* turret = _worldTank ? _worldTank->GetModelPointTransform("Part_Turret") : nullptr;
    if (!helper || !turret) return;
    auto event = std::make_shared<AttacterTeXieStateEvent>();
    event->CameraBornLookAtPoint = StageLookAtPoint;
    event->AttackerTransform = turret;
    event->MoveTimes = {1.2f, 1.2f, 1.2f, 1.2f};
    event->EndLookAtDistance = 4;
    // Captures nothing and looks the camera up again, since it is called after this step has
    // returned and the camera may have changed or gone.
    event->OnExit = [] {
        engine::Camera* camera = ManagerMediator::SceneCamera();
        if (camera) LogManager::LogInfo(LogPrefix, "attacker close-up over, camera at ", Describe(camera->GetTransform()->Position()));
    };
    helper->ChangeCameraMotionState(CameraBehaviourHelper::MoveStateType::Attacter, event);
}

void PresentationDemo::PlayBigEntrance() {
    CameraBehaviourHelper* helper = CameraHelper();
    if (!helper || !_worldTank || !_worldTank->Model()) return;
    // An overlap is reported but not waited for: the new state is asked for all the same.
    if (helper->CurrentState()) LogManager::LogError(LogPrefix, "the attacker close-up is still running");
    auto event = std::make_shared<BigEntranceStateEvent>();
    event->CameraBornLookAtPoint = StageLookAtPoint;
    event->AttackerTransform = _worldTank->Model()->GetTransform();
    event->MoveTimes = {1.5f, 1.5f, 1.5f, 1.5f};
    event->OnExit = [] {
        engine::Camera* camera = ManagerMediator::SceneCamera();
        // Logs the place relative to the camera's parent, while the close-up logs the world
        // position, so the two lines are not directly comparable.
        if (camera) LogManager::LogInfo(LogPrefix, "big entrance over, camera at ", Describe(camera->GetTransform()->LocalPosition()));
    };
    helper->ChangeCameraMotionState(CameraBehaviourHelper::MoveStateType::BigEntrance, event);
}

void PresentationDemo::StartAutoCamera() {
    CameraBehaviourHelper* helper = CameraHelper();
    if (!helper) return;
    if (helper->CurrentState()) LogManager::LogError(LogPrefix, "the big entrance is still running");
    if (!_worldTank || !_worldTank->Model()) return;
    // The mount: high on the tank's right, looking down at it.
    const engine::Vector3 tank = _worldTank->Model()->GetTransform()->Position();
    _cameraMount = engine::SceneObject::Create("PresentationDemoCameraMount");
    // With the tank at (3, 0, 4) the mount stands at (7.5, 3, -0.5) and looks at (3, 0.6, 4). The
    // look-at comes after the move, because the direction depends on where the mount is.
    _cameraMount->GetTransform()->SetPosition(tank + engine::Vector3{4.5f, 3, -4.5f});
    _cameraMount->GetTransform()->LookAt(tank + engine::Vector3{0, 0.6f, 0});
    // Parent and world position must be noted before the rig takes the camera: EndAutoCamera
    // restores the one and compares with the other.
    _cameraParent = helper->GetTransform()->Parent();
    _cameraPosition = helper->GetTransform()->Position();
    // The 1.5 and the 2 are the move and the time before going back that the Timeline row names.
    // Change them together with the 16.0 row, where EndAutoCamera expects the way back to have
    // begun.
    helper->NewAutoCamera(AutoCameraResourcePath, _cameraMount->GetTransform(), nullptr, false, 1.5f, false, -1, true, 2, false);
    StartRoutine(FollowAutoCameraAsync(), "FollowAutoCameraAsync");
}

// Only watches and logs: it returns once the rig goes back, and ends without a line when the time
// is up or the mount is gone. The errors are left to EndAutoCamera.
engine::Routine PresentationDemo::FollowAutoCameraAsync() {
    // The rig's two legs: at the mount when its move is done, then back once its time is up.
    const float from = engine::Time::Seconds();
    // Walks from the camera to the rig in each pass. A null at any link just means that there is
    // no rig to look at in this frame, and the loop waits on.
    auto rig = [] {
        engine::Camera* camera = ManagerMediator::SceneCamera();
        auto* helper = camera ? camera->GetComponent<CameraBehaviourHelper>() : nullptr;
        return helper ? helper->CurrentAutoCamera() : nullptr;
    };
    bool arrived = false;
    while (engine::Time::Seconds() - from < SettleTimeoutSeconds && _cameraMount) {
        AutoCamera* current = rig();
        if (current && !arrived && current->Process() >= 1) {
            // Remembered so that the arrival is logged once, although Process() may stay at 1 or
            // more for many frames.
            arrived = true;
            // The distance is put through Seconds() below only for its two decimals; it is not a
            // time.
            const float away = (current->GetTransform()->Position() - _cameraMount->GetTransform()->Position()).magnitude();
            LogManager::LogInfo(LogPrefix, "auto camera at its mount after ", Seconds(engine::Time::Seconds() - from), " s, ",
                                Seconds(away), " from it");
        }
        if (current && current->IsBackToOriginal()) {
            LogManager::LogInfo(LogPrefix, "auto camera going back after ", Seconds(engine::Time::Seconds() - from), " s");
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void PresentationDemo::EndAutoCamera() {
    CameraBehaviourHelper* helper = CameraHelper();
    if (!helper) return;
    // The rig has to be questioned before DeleteAutoCamera, after which there is none left to ask.
    // Both findings are only logged, and the clean-up goes on either way.
    if (!helper->CurrentAutoCamera()) LogManager::LogError(LogPrefix, "the auto camera did not take the camera");
    else if (!helper->IsStartToBack()) LogManager::LogError(LogPrefix, "the auto camera did not start back");
    helper->DeleteAutoCamera();
    // Back where the scene keeps its camera, so that the scene's end takes it along.
    helper->GetTransform()->SetParent(_cameraParent.Get(), true);
    // Read after the change of parent, which keeps the world position, so it can be compared with
    // the world position noted by StartAutoCamera.
    const engine::Vector3 at = helper->GetTransform()->Position();
    LogManager::LogInfo(LogPrefix, "auto camera rigs left ", static_cast<int>(LiveAutoCameras().size()), ", camera back at ",
                        Describe(at));
    if (!LiveAutoCameras().empty()) LogManager::LogError(LogPrefix, "the auto camera rig is still there");
    // Moves in floating point seldom end on the exact spot, so a distance of up to 0.01 counts as
    // back.
    if ((at - _cameraPosition).magnitude() > 0.01f) LogManager::LogError(LogPrefix, "the camera is not back where it was");
    // The mount is also what FollowAutoCameraAsync tests in its loop, so a watcher still running
    // ends once it is gone.
    if (_cameraMount) engine::Object::Destroy(_cameraMount.Get());
}

void PresentationDemo::StartCameraFade() {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (!camera) return;
    auto* fade = SceneObjectHelper::TouchComponent<CameraFadeRender>(camera->GetSceneObject());
    // The time is set before the component is enabled, so that the fade does not begin with
    // another length.
    fade->SetFadeTimeInSeconds(1);
    fade->SetEnabled(true);
}

// Reads an enabled component as a fade that is still running. Begun at 16.5 with a length of 1 s,
// it should be disabled and at 0 by about 17.5, half a second before this step.
void PresentationDemo::EndCameraFade() {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    auto* fade = camera ? camera->GetComponent<CameraFadeRender>() : nullptr;
    if (!fade) return;
    LogManager::LogInfo(LogPrefix, "camera fade value ", fade->FadeValue(), fade->IsEnabled() ? ", still fading" : ", ended");
    if (fade->IsEnabled() || fade->FadeValue() != 0) LogManager::LogError(LogPrefix, "the camera fade did not end at 0");
    // Removed at once and not at a later point of the frame, so that TearDownCamera no longer
    // finds it.
    SceneObjectHelper::DestroyImmediate(fade);
}

void PresentationDemo::TearDownCamera() {
    // A camera step cut short leaves no rig, mount or fade behind.
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (auto* helper = camera ? camera->GetComponent<CameraBehaviourHelper>() : nullptr) {
        // Asked before StopAllCamera, which may end the rig. The parent is put back only if a rig
        // had the camera: without one _cameraParent may never have been set, and the camera would
        // be pulled out of its place in the scene.
        const bool carried = helper->CurrentAutoCamera() != nullptr;
        helper->StopAllCamera();
        if (carried) helper->GetTransform()->SetParent(_cameraParent.Get(), true);
    }
    if (auto* fade = camera ? camera->GetComponent<CameraFadeRender>() : nullptr) SceneObjectHelper::DestroyImmediate(fade);
    if (_cameraMount) engine::Object::Destroy(_cameraMount.Get());
}
