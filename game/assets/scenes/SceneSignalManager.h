#pragma once
// The scene context's signals; the context binds the commands to them.
#include <functional>

#include "game/core/Singleton.h"
#include "game/data/tables/TableTemplates.h"
#include "platform/context/Signal.h"

// What a scene switch is asked to do.
struct ChangeSceneCommandParam {
    ::SceneId SceneId = static_cast<::SceneId>(-1);
    UIDefine::Name UIName = static_cast<UIDefine::Name>(-1);
    // Run once the new scene is loaded.
    std::function<void()> EndAction;
    // Back to a scene opened earlier, with its screens reopened.
    bool IsReturnToOldScene = false;
    // Run once the new scene's camera is shown.
    std::function<void()> AfterShowCameraAction;

    ChangeSceneCommandParam Clone() const { return *this; }
};

class SceneSignalManager : public Singleton<SceneSignalManager> {
public:
    struct CommandManager {
        context::Signal<ChangeSceneCommandParam> ChangeSceneSignal;
        context::Signal<> LoadSceneSignal;
        context::Signal<> PreloadSceneSignal;
        context::Signal<> OnLoadSceneFinishStep1Signal;
        context::Signal<> OnLoadSceneFinishStep2Signal;
        context::Signal<> OnAfterShowCameraSignal;
        context::Signal<bool> ShowOrHideSceneLoadingSignal;
    };
    struct ViewManager {};
    struct ServiceManager {};

    CommandManager CommandSignalManager;
    ViewManager ViewSignalManager;
    ServiceManager ServiceSignalManager;

private:
    friend class Singleton<SceneSignalManager>;
    SceneSignalManager() = default;
};
