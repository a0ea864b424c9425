#pragma once
// The UI context's commands that leave the screen stack alone: the full-screen background
// behind the UI, a screen's 3D model put on its stage under its own camera and taken down
// again, the way back to the hall, and the two prompts of the older battle game (bound, never
// dispatched here).
#include <memory>

#include "game/data/tables/TableEnums.h"
#include "game/ui/screens/UICommandParams.h"
#include "game/ui/screens/UIContext.h"

class IUI3DActorController;
class TaskQueue;

namespace engine {
class SceneObject;
}

class ShowOrHideSceneBackgroundCommand : public UIBaseCommand {
public:
    // The scene canvas on or off; when shown, the background of the sprite pair.
    void Execute(bool showOrHide, SpriteId sceneBackSpriteId);
};

class ShowUI3DActorCommand : public UIBaseCommand {
public:
    static constexpr int UI3DActorLayer = 8;
    // Floor "<guid>" under the controller's camera, "Stand" under it in the controller's
    // pose, the model under the stand; all on the 3D-actor layer.
    void Execute(IUI3DActorController* controller);
};

class HideUI3DActorCommand : public UIBaseCommand {
public:
    // Takes the model off its stage and destroys the floor; nothing when it has none.
    void Execute(IUI3DActorController* controller);
};

class ReturnToMainUICommand : public UIBaseCommand {
public:
    // The hall's main screen, by a scene change back to the hall when elsewhere.
    void Execute();
};

class AddExpPromptCommand : public UIBaseCommand {
public:
    using CommandParam = AddExpPromptCommandParam;
    void Execute(CommandParam) {}
};

class ZhanLiChangePromptCommand : public UIBaseCommand {
public:
    using CommandParam = ZhanLiChangePromptCommandParam;
    static constexpr const char* StringName = "ZhanLiChangePromptCommand";

    // Sums the changes while a prompt's timer runs; nothing shows a prompt.
    void Execute(CommandParam param);
    // Fills a power-change prompt's view.
    static void Refresh(engine::SceneObject* view, const CommandParam& param);

    static int TotalZhanLiChangeValue() { return _totalZhanLiChangeValue; }
    static void ResetForTests();

private:
    static std::shared_ptr<TaskQueue> _taskQueue;
    static int _totalZhanLiChangeValue;
};
