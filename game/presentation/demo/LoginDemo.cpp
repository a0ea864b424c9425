/*
 * Takes the booted game into the Login scene, runs timed steps on its cameras and then returns to
 * the scene it left. A step that finds something wrong logs it and sets a flag, but the later
 * steps still run. The flag becomes the result only in Finish, which runs after the way back has
 * ended. A time-out during the boot or the scene load goes straight to Finish with failure and
 * skips the way back.
 */
#include "game/presentation/demo/LoginDemo.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/presentation/demo/DemoRun.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/presentation/cameras/CameraBehaviourHelper.h"
#include "game/presentation/cameras/CameraPostEffects.h"
#include "game/presentation/cameras/FollowCameras.h"
#include "game/ui/screens/UIModel.h"

namespace {

std::string Seconds(float at) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(at));
    return text;
}

std::string Describe(engine::Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

// Times are seconds from the start of the timeline and must not decrease, since the steps run in
// list order. The gaps matter: the opening camera is played at 0.5 and must have ended by 4.0, so
// it has 3.5 s, and the 1 s fade started at 5.0 is checked at 6.5, with 0.5 s to spare.
const std::vector<LoginDemo::Step>& LoginDemo::Timeline() {
    static const std::vector<Step> steps = {
        {0.0f, "opening camera frozen on the first frame of camera_kaichang", &LoginDemo::CheckOpeningCamera},
        {0.5f, "opening camera plays camera_kaichang", &LoginDemo::PlayOpeningCamera},
        {4.0f, "opening camera at the end of its swoop", &LoginDemo::CheckOpeningCameraMoved},
        {4.5f, "single scene camera", &LoginDemo::SingleCamera},
        {5.0f, "camera fade over 1 s", &LoginDemo::StartFade},
        {6.5f, "camera fade removed", &LoginDemo::EndFade},
    };
    return steps;
}

LoginDemo* LoginDemo::Begin(bool quitWhenDone) {
    engine::SceneObject* holder = engine::SceneObject::Create("LoginDemo");
    // The demo changes scenes twice while its routine runs, so its holder must outlive the scene
    // it was created in.
    engine::Object::DontDestroyOnLoad(holder);
    auto* demo = holder->AddComponent<LoginDemo>();
    demo->_quitWhenDone = quitWhenDone;
    return demo;
}

void LoginDemo::Start() { StartRoutine(RunAsync(), "RunAsync"); }

engine::Routine LoginDemo::RunAsync() {
    bool booted = false;
    co_await DemoRun::WaitForBootAsync(booted, BootTimeoutSeconds);
    if (!booted) {
        LogManager::LogError(LogPrefix, "the boot did not reach Home");
        Finish(false);
        co_return;
    }
    // Read before the change is dispatched, because afterwards the current scene is no longer the
    // one to go back to.
    const SceneId cameFrom = SceneModel::Instance()->CurrentSceneId();
    ChangeSceneCommandParam change;
    change.SceneId = SceneId::Login;
    // The end actions hold this reference instead of a bare `this`, and do nothing if the
    // component is gone when they run.
    engine::Ref<LoginDemo> self(this);
    change.EndAction = [self] {
        if (self) self->_sceneReady = true;
    };
    SceneSignalManager::Instance()->CommandSignalManager.ChangeSceneSignal.Dispatch(change);
    const float sceneUntil = engine::Time::Seconds() + SceneTimeoutSeconds;
    while (!_sceneReady && engine::Time::Seconds() < sceneUntil) co_await engine::NextFrame{};
    // Tests the flag and not the clock, so a scene that gets ready just as the time runs out still
    // counts.
    if (!_sceneReady) {
        LogManager::LogError(LogPrefix, "the scene Login did not load");
        Finish(false);
        co_return;
    }
    engine::Camera* camera = ManagerMediator::SceneCamera();
    LogManager::LogInfo(LogPrefix, "scene Login ready, camera ", camera ? camera->GetSceneObject()->Name() : std::string("none"));

    const float start = engine::Time::Seconds();
    // Each wait is measured from the common start, so late frames do not add up. If one frame
    // falls at 4.4 s and the next at 5.2 s, the steps at 4.5 and 5.0 both run in that second
    // frame, in order.
    for (const Step& step : Timeline()) {
        while (engine::Time::Seconds() - start < step.At) co_await engine::NextFrame{};
        LogManager::LogInfo(LogPrefix, Seconds(step.At), " s ", step.Name);
        (this->*step.Run)();
    }
    const bool succeeded = !_failed;
    LogManager::LogInfo(LogPrefix, "done");

    // Finish waits for the return to end, so a demo that is to quit the application does so only
    // once the earlier scene is back.
    DemoRun::ReturnWithHome(cameFrom, [self, succeeded] {
        if (self) self->Finish(succeeded);
    });
}

// The first call decides the result; later calls change nothing and do not quit again.
void LoginDemo::Finish(bool succeeded) {
    if (_finished) return;
    _finished = true;
    _succeeded = succeeded;
    LogManager::LogInfo(LogPrefix, succeeded ? "back in the scene it came from" : "stopped");
    if (_quitWhenDone) engine::Application::Quit();
}

// Records the failure without stopping the timeline, so one run can report several problems.
// Nothing clears the flag.
void LoginDemo::Fail(const char* what) {
    _failed = true;
    LogManager::LogError(LogPrefix, what);
}

// Looked up anew on each call, since the scene camera can differ after a scene change. Null when
// there is no camera or it carries no helper.
CameraBehaviourHelper* LoginDemo::Helper() const {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    return camera ? camera->GetComponent<CameraBehaviourHelper>() : nullptr;
}

void LoginDemo::CheckOpeningCamera() {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    // A missing limit is a failure of its own and does not keep the opening camera from being
    // checked.
    if (!camera || !camera->GetComponent<CameraFieldOfViewLimit>()) Fail("the scene camera has no field-of-view limit");
    CameraBehaviourHelper* helper = Helper();
    if (!helper || !helper->KaiChangCamera) {
        Fail("the login camera has no opening camera");
        return;
    }
    engine::Animator* opening = helper->KaiChangCamera.Get();
    // Frozen means three things together: the object is active so that it shows, the animator is
    // disabled so that it does not advance, and the opening state is already the current one.
    if (!opening->GetSceneObject()->ActiveInHierarchy() || opening->IsEnabled() ||
        opening->CurrentStateName() != CameraBehaviourHelper::KaiChangStateName)
        Fail("the opening camera is not shown frozen");
    LogManager::LogInfo(LogPrefix, "opening camera at ", Describe(opening->GetTransform()->LocalPosition()));
}

void LoginDemo::PlayOpeningCamera() {
    if (CameraBehaviourHelper* helper = Helper()) helper->KaiChangCameraPlay();
}

void LoginDemo::CheckOpeningCameraMoved() {
    CameraBehaviourHelper* helper = Helper();
    // Silent here, because a missing helper or opening camera was already reported by the check at
    // 0 s.
    if (!helper || !helper->KaiChangCamera) return;
    const engine::Vector3 at = helper->KaiChangCamera->GetTransform()->LocalPosition();
    LogManager::LogInfo(LogPrefix, "opening camera at ", Describe(at));
    // A normalized time of 1 is one full pass through the state, so 0.98 would still fail.
    if (helper->KaiChangCamera->CurrentNormalizedTime() < 1) Fail("the opening camera did not reach its end");
}

void LoginDemo::SingleCamera() {
    if (CameraBehaviourHelper* helper = Helper()) helper->SetSingleCamcar();
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (!camera || !camera->IsActiveAndEnabled()) Fail("the scene camera does not draw");
}

void LoginDemo::StartFade() {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (!camera) return;
    auto* fade = SceneObjectHelper::TouchComponent<CameraFadeRender>(camera->GetSceneObject());
    fade->SetFadeTimeInSeconds(1);
    fade->SetEnabled(true);
}

void LoginDemo::EndFade() {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (!camera) return;
    auto* fade = camera->GetComponent<CameraFadeRender>();
    if (!fade) return;
    LogManager::LogInfo(LogPrefix, "fade value ", fade->FadeValue(), fade->IsEnabled() ? ", still fading" : ", ended");
    // Both conditions are needed: the fade must have switched itself off and its value must be
    // exactly 0. The value is logged and checked before the component is destroyed.
    if (fade->IsEnabled() || fade->FadeValue() != 0) Fail("the fade did not end at 0");
    SceneObjectHelper::DestroyImmediate(fade);
}
