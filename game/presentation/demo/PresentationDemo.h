#pragma once
// The presentation demo: the older game's 3D presentation (actors, tanks, bullets, effects,
// screen actors), which normal play never calls, driven by a fixed timeline on game time so that
// it runs for real and a person can look at it. After the boot it changes to the scene row
// "PresentationDemo", plays its steps in order (one log line each), logs every pool's count of
// copies out at its start and its end, prints "PresentationDemo: done" and changes back; a demo
// run (`tilegame --demo presentation`) then quits.
//
// A step is one row of Timeline(): its time in seconds from the start of the timeline, its name
// for the log line and what runs it (a member, or a lambda in the row itself). A step that needs
// more than one frame starts a routine on the demo; what a step makes it keeps in the demo's
// fields, and a later step or the tear-down at the end gives it back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/SceneObject.h"
#include "game/data/tables/TableEnums.h"
#include "game/presentation/actors/IActorController.h"
#include "game/presentation/models/ModelAlphaRender.h"

class ActorController;
class BulletActorController;
class CameraBehaviourHelper;
class SceneTankActorController;
class EffectSegment;
class PrefabPoolManager;

class PresentationDemo : public engine::Script {
public:
    static constexpr const char* LogPrefix = "PresentationDemo: ";
    static constexpr const char* TankResourcePath = "Prefabs/Actors/DemoTank";
    static constexpr const char* BulletResourcePath = "Prefabs/Actors/DemoBullet";
    static constexpr const char* AutoCameraResourcePath = "Prefabs/Cameras/AutoCamera";
    static constexpr const char* TankClipName = "DemoTank_Stand";
    // How long the boot, the scene change and the settling of the effects may take.
    static constexpr float BootTimeoutSeconds = 120;
    static constexpr float SceneTimeoutSeconds = 60;
    static constexpr float SettleTimeoutSeconds = 10;
    static constexpr float FadeSeconds = 1;

    struct Step {
        float At;  // seconds from the start of the timeline
        const char* Name;
        std::function<void(PresentationDemo&)> Run;
    };
    // The steps in the order they run; their times never decrease.
    static const std::vector<Step>& Timeline();

    // Makes the demo object (kept across loads); its run starts with its first frame.
    static PresentationDemo* Begin(bool quitWhenDone);
    // The demo reached its end with every copy back in its pool.
    bool Succeeded() const { return _succeeded; }
    bool Finished() const { return _finished; }

    // Copies out of their pool, by "<manager>:<template path>".
    using PoolCounts = std::map<std::string, int>;
    static PoolCounts CountPools();

    static void Fields(engine::FieldTable<PresentationDemo>& t) { (void)t; }

protected:
    void Start() override;

private:
    engine::Routine RunAsync();
    void LogPools(const char* when, const PoolCounts& counts) const;
    void LogStep(const Step& step) const;
    void Finish(bool succeeded);
    void TearDown();

    // The steps.
    void PlayFire();
    void PlaySmoke();
    void PlaySeparator();
    void MakeTank();
    void PlayClip(AnimationId clip);
    void MoveTank();
    void AimTurret();
    void FireBullet();
    void PlayDying();
    void StopDying();
    void OpenPanel();
    void PlayAddEnergy();
    void PlayFullEnergy();
    void StandTankOnPanel();
    // One line once the panel's tank has arrived: where it stands, its layer, whether it shows.
    engine::Routine LogPanelTankAsync(bool onStand);
    void FadePanelTank(ModelAlphaRender::AlphaType from, ModelAlphaRender::AlphaType to);
    engine::Routine LogFadeEndAsync(std::vector<engine::Ref<ModelAlphaRender>> fades, ModelAlphaRender::AlphaType to);
    void ClosePanel();
    void ShowScreenSideComponents();
    void PlayVideo();
    void EndVideo();
    // The camera steps, on the scene camera's behaviour helper.
    CameraBehaviourHelper* CameraHelper() const;
    void HoldTankClipAtItsEnd();
    void UseSceneCamera();
    engine::Routine HoldTankClipAtItsEndAsync();
    void CloseUpOnTheAttacker();
    void PlayBigEntrance();
    void StartAutoCamera();
    engine::Routine FollowAutoCameraAsync();
    void EndAutoCamera();
    void StartCameraFade();
    void EndCameraFade();
    void TearDownCamera();

    bool _quitWhenDone = false;
    SceneId _cameFrom = static_cast<SceneId>(-1);
    bool _sceneReady = false;
    bool _succeeded = false;
    bool _finished = false;
    std::shared_ptr<ActorController> _tank;
    std::shared_ptr<SceneTankActorController> _worldTank;
    std::shared_ptr<BulletActorController> _bullet;
    engine::Ref<engine::SceneObject> _target;
    std::vector<std::shared_ptr<EffectSegment>> _segments;
    engine::RoutineHandle _video;
    // Where the auto camera carries the scene camera to, and where the camera was before it.
    engine::Ref<engine::SceneObject> _cameraMount;
    engine::Ref<engine::Transform> _cameraParent;
    engine::Vector3 _cameraPosition;
};
ENGINE_COMPONENT(PresentationDemo);
