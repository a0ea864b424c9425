/*
 * Fills the loading screen when it is shown and moves its bar each update from the progress of the
 * model's load queue, holding the highest value reached.
 */
#include "game/assets/scenes/SceneLoadingUIView.h"

#include <algorithm>
#include <cmath>

#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/MathUtils.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/TaskQueue.h"

void SceneLoadingUIView::InitAfterShow() {
    UIView::InitAfterShow();
    SceneModel* model = State();
    Refresh(model->NextIsNotResetScrollValue);
    // During a load at least one flag is down, so a screen shown again midway keeps its
    // backgrounds. A switch lowers the flags only some frames after asking for this screen.
    if (!model->IsPreloadSceneComplete || !model->IsPreloadOtherComplete) return;
    ::DataManager* data = ManagerMediator::DataManager();
    int rows = data ? data->GetTableRowCount<TableTemplateLoading>() : 0;
    if (rows <= 0) return;
    const auto* row = data->GetTableDataByLine<TableTemplateLoading>(MathUtils::Random(0, rows));
    if (!row) return;
    if (BackgroundLeft) RSpriteLoader::SetSprite(BackgroundLeft.Get(), row->IconLeft, false, nullptr);
    if (BackgroundRight) RSpriteLoader::SetSprite(BackgroundRight.Get(), row->IconRight, false, nullptr);
}

void SceneLoadingUIView::UpdateView(float deltaTimeInSecond) {
    (void)deltaTimeInSecond;
    const std::shared_ptr<TaskQueue>& queue = State()->LoadSceneTaskQueue;
    if (!queue) return;
    // Taking the larger value keeps the bar from slipping back when the queue reports less than
    // before.
    _percent = std::max(_percent, queue->ProcessedPercent());
    UpdateProgress(_percent);
}

void SceneLoadingUIView::Refresh(bool nextIsNotResetScrollValue) {
    if (!nextIsNotResetScrollValue) _percent = 0;
    UpdateProgress(_percent);
}

void SceneLoadingUIView::UpdateProgress(float percent) {
    if (!Slider) return;
    // Cuts to whole percents: 0.567 becomes 56 and sets the slider to 0.56, while 1.2 is capped at
    // 100 and sets 1.
    float whole = std::min(std::trunc(percent * 100), 100.0f);
    Slider->SetValue(whole / 100);
}

void SceneLoadingUIMediator::OnRegister() {
    ListenView();
    SceneBaseUIMediator::OnRegister();
}

void SceneLoadingUIMediator::OnRemove() { SceneBaseUIMediator::OnRemove(); }
