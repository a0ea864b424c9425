#pragma once
// The UI context's commands that leave the screen stack alone: a screen's 3D model put on its
// stage under its own camera and taken down again, the way back to the hall, and the two
// prompts of the older battle game (bound, never dispatched here).
#include <memory>

#include "game/frame/context/CommandBase.h"
#include "game/ui/screens/UICommandParams.h"

class IUI3DActorController;
class TaskQueue;

namespace engine {
class SceneObject;
}

class ShowUI3DActorCommand : public CommandBase {
public:
    static constexpr int UI3DActorLayer = 8;
    // Floor "<guid>" under the controller's camera, "Stand" under it in the controller's
    // pose, the model under the stand; all on the 3D-actor layer.
    void Execute(IUI3DActorController* controller);
};

class HideUI3DActorCommand : public CommandBase {
public:
    // Takes the model off its stage and destroys the floor; nothing when it has none.
    void Execute(IUI3DActorController* controller);
};

class ReturnToMainUICommand : public CommandBase {
public:
    // The hall's main screen, by a scene change back to the hall when elsewhere.
    void Execute();
};

class AddExpPromptCommand : public CommandBase {
public:
    using CommandParam = AddExpPromptCommandParam;
    void Execute(CommandParam) {}
};

class ZhanLiChangePromptCommand : public CommandBase {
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
