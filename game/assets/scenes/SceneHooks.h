#pragma once
// What the scene switch needs of the screen manager and of the 3D presentation, which sit
// above it: the UI start-up and the scene-service hub set these. An empty one is skipped. The
// screen signals the switch sends (close all, open, back-open, close the loading screen) go
// through UISignalManager.
#include <functional>
#include <map>
#include <vector>

#include "engine/Camera.h"
#include "game/data/tables/TableTypes.h"

struct SceneHooks {
    using Names = std::vector<UIDefine::Name>;
    using PopupNames = std::map<UIDefine::Name, std::vector<UIDefine::Name>>;

    // UIModel: the input mask, the open screens (read before a forward switch, added to on a
    // return), the broadcast bar, the battle canvas, the wait overlay, the view cache.
    static inline std::function<void(bool)> SetUIMaskShow;
    static inline std::function<Names()> FullScreenUINames;
    static inline std::function<PopupNames()> PopupUINames;
    static inline std::function<void(const Names&, const PopupNames&)> AddOpenedUINames;
    static inline std::function<void()> HideBroadcastBar;
    static inline std::function<void()> HideBattleCanvas;
    static inline std::function<void()> HideWaitServerResponse;
    static inline std::function<void()> DestroyAllCachedUIViews;
    // The canvas that renders with the scene's camera: the battle canvas in combat and login
    // scenes, the scene canvas in the others.
    static inline std::function<void(engine::Camera*)> SetSceneCanvasCamera;
    static inline std::function<void(engine::Camera*)> SetBattleCanvasCamera;
    // The presentation's particle effects.
    static inline std::function<void()> ClearEffects;
    // The presentation's components on a scene camera the dressing shows: the field-of-view
    // limit, and in a login scene the switch to the opening camera.
    static inline std::function<void(engine::Camera*, bool isLogin)> SetUpSceneCamera;

    static void ResetForTests() {
        SetUIMaskShow = nullptr;
        FullScreenUINames = nullptr;
        PopupUINames = nullptr;
        AddOpenedUINames = nullptr;
        HideBroadcastBar = HideBattleCanvas = HideWaitServerResponse = DestroyAllCachedUIViews = nullptr;
        SetSceneCanvasCamera = SetBattleCanvasCamera = nullptr;
        ClearEffects = nullptr;
        SetUpSceneCamera = nullptr;
    }
};
