#pragma once
// The login demo: after the boot it changes to the scene row "Login", whose dressing shows the
// login camera; the scene pipeline puts the field-of-view limit on it and the camera behaviour
// helper switches to the opening camera, frozen on the first frame of "camera_kaichang". The
// demo checks that, plays the opening swoop, switches to the single scene camera, fades it out
// and in again, logs one line per step, prints "LoginDemo: done" and changes back; a demo run
// (`tilegame --demo login`) then quits.
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Routine.h"

class CameraBehaviourHelper;

class LoginDemo : public engine::Script {
public:
    static constexpr const char* LogPrefix = "LoginDemo: ";
    static constexpr float BootTimeoutSeconds = 120;
    static constexpr float SceneTimeoutSeconds = 60;

    struct Step {
        float At;  // seconds from the start of the timeline
        const char* Name;
        void (LoginDemo::*Run)();
    };
    static const std::vector<Step>& Timeline();

    // Makes the demo object (kept across loads); its run starts with its first frame.
    static LoginDemo* Begin(bool quitWhenDone);
    bool Succeeded() const { return _succeeded; }
    bool Finished() const { return _finished; }

    static void Fields(engine::FieldTable<LoginDemo>& t) { (void)t; }

protected:
    void Start() override;

private:
    engine::Routine RunAsync();
    void Finish(bool succeeded);
    void Fail(const char* what);
    CameraBehaviourHelper* Helper() const;

    // The steps.
    void CheckOpeningCamera();
    void PlayOpeningCamera();
    void CheckOpeningCameraMoved();
    void SingleCamera();
    void StartFade();
    void EndFade();

    bool _quitWhenDone = false;
    bool _sceneReady = false;
    bool _finished = false;
    bool _succeeded = false;
    bool _failed = false;
};
ENGINE_COMPONENT(LoginDemo);
