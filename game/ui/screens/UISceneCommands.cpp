/*
 * Switches the scene canvas and its background, builds and takes down the small transform tree
 * that holds a 3D model under a UI camera, and sends the player to the hall's main screen. Showing
 * and hiding a model are a pair: the first stores the floor it made in the controller, the second
 * finds it there, frees the model and destroys the rest. The power-change prompt keeps its queue
 * and running total in statics, shared by all its command objects, while its Refresh writes only
 * to the view it is given.
 */
#include "game/ui/screens/UISceneCommands.h"

#include <string>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/assets/audio/AutoPlayAudio.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/TransformHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/presentation/IUI3DActorController.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/ui/widgets/SceneBackgroundElementView.h"

namespace {

engine::Transform* CreateReset(const std::string& name, engine::Transform* parent) {
    engine::SceneObject* go = engine::SceneObject::Create(name);
    go->GetTransform()->SetParent(parent, false);
    TransformHelper::Reset(go->GetTransform());
    return go->GetTransform();
}

engine::Text* TextUnder(engine::Transform* parent, const char* name) {
    engine::Transform* child = parent->Find(name);
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void ShowOrHideSceneBackgroundCommand::Execute(bool showOrHide, SpriteId sceneBackSpriteId) {
    ::UIModel* model = ::UIModel::Instance();
    engine::Canvas* canvas = model->SceneCanvas.Get();
    if (!canvas) return;
    // The canvas is switched before the sprite is looked at, so hiding ignores the sprite argument
    // and leaves the last background in place.
    EngineEx::MySetActive(canvas->GetSceneObject(), showOrHide);
    if (!showOrHide) return;
    if (auto* view = dynamic_cast<SceneBackgroundElementView*>(model->SceneBackgroundElementView.Get()))
        view->SetBackground(sceneBackSpriteId);
}

void ShowUI3DActorCommand::Execute(IUI3DActorController* controller) {
    if (!controller) return;
    engine::Camera* camera = controller->Camera();
    if (!engine::IsLive(camera)) {
        LogManager::LogError("没有摄像机");
        return;
    }
    // The floor is stored in the controller at once, because the hide command has no other way to
    // find this stage.
    engine::Transform* floor = CreateReset(std::to_string(controller->Guid()), camera->GetTransform());
    controller->SetUIFloor(floor);
    engine::Transform* stand = CreateReset("Stand", floor);
    controller->TransformData().Load(stand);
    // The stand alone carries the controller's pose, so the model is reset beneath it. A
    // controller without a live model still gets its floor and stand.
    if (engine::Transform* actor = controller->Transform(); engine::IsLive(actor)) {
        actor->SetParent(stand, false);
        TransformHelper::Reset(actor);
    }
    // Done last, so that the stand and the model, parented by now, take the layer along with the
    // floor.
    SceneObjectHelper::SetLayer(floor->GetSceneObject(), UI3DActorLayer, true);
}

void HideUI3DActorCommand::Execute(IUI3DActorController* controller) {
    if (!controller) return;
    engine::Transform* floor = controller->UIFloor();
    if (!engine::IsLive(floor)) return;
    // The model must leave the floor before the floor is destroyed, or it would be destroyed as
    // its child. Clearing the stored floor afterwards makes a second hide return early.
    if (engine::Transform* actor = controller->Transform(); engine::IsLive(actor)) {
        actor->SetParent(nullptr, false);
        TransformHelper::Reset(actor);
    }
    SceneObjectHelper::Destroy(floor->GetSceneObject());
    controller->SetUIFloor(nullptr);
}

void ReturnToMainUICommand::Execute() {
    if (SceneModel::Instance()->CurrentSceneId() == SceneId::Hall) {
        OpenUICommandParam open;
        open.UIName = UIDefine::Name::HallMain;
        UISignalManager::Instance()->OpenUISignal.Dispatch(open);
        return;
    }
    // Outside the hall the screen's name travels with the scene change instead of being dispatched
    // as an open request here.
    ChangeSceneCommandParam change;
    change.IsReturnToOldScene = true;
    change.SceneId = SceneId::Hall;
    change.UIName = UIDefine::Name::HallMain;
    SceneSignalManager::Instance()->CommandSignalManager.ChangeSceneSignal.Dispatch(change);
}

std::shared_ptr<TaskQueue> ZhanLiChangePromptCommand::_taskQueue;
int ZhanLiChangePromptCommand::_totalZhanLiChangeValue = 0;

// Holding a queue means a prompt is running: its queue is destroyed and the change joins the
// total. Otherwise the total starts over. After a change of 50, a change of 30 gives 80 with a
// queue held and 30 without.
void ZhanLiChangePromptCommand::Execute(CommandParam param) {
    if (_taskQueue) {
        if (TaskQueueManager* tasks = ManagerMediator::TaskQueueManager()) tasks->DestroyObjectImmediately(_taskQueue);
        _taskQueue = nullptr;
        _totalZhanLiChangeValue += param.ChangeValue;
    } else {
        _totalZhanLiChangeValue = param.ChangeValue;
    }
}

void ZhanLiChangePromptCommand::Refresh(engine::SceneObject* view, const CommandParam& param) {
    if (!engine::IsLive(view)) return;
    engine::Transform* background = view->GetTransform()->Find("PanelOffset/Background");
    if (!background || !background->GetComponent<engine::RectTransform>()) return;
    auto* audio = background->GetComponent<AutoPlayAudio>();
    if (!audio) {
        LogManager::LogError("autoPlayAudio == null");
        return;
    }
    audio->SetEnabled(param.ChangeValue > 0);
    engine::Text* total = TextUnder(background, "TotalZhanLi");
    engine::Text* add = TextUnder(background, "AddZhanLi");
    engine::Text* decrease = TextUnder(background, "DecreaseZhanLi");
    // All three texts must exist before any is written, so a view lacking one keeps its old
    // numbers.
    if (!total || !add || !decrease) return;
    total->SetText(std::to_string(param.TotalValue));
    const bool raised = param.ChangeValue > 0;
    add->GetSceneObject()->SetActive(raised);
    decrease->GetSceneObject()->SetActive(!raised);
    // The sign is shown by which text is active, so a change of -120 reads "120" in the decrease
    // text; zero also takes that branch. Widening before the negation keeps the smallest int from
    // overflowing.
    if (raised) add->SetText(std::to_string(param.ChangeValue));
    else decrease->SetText(std::to_string(-static_cast<long long>(param.ChangeValue)));
}

void ZhanLiChangePromptCommand::ResetForTests() {
    _taskQueue = nullptr;
    _totalZhanLiChangeValue = 0;
}
