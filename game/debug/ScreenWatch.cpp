/*
 * Counts the frames the topmost open screen has stood and returns its name on the frame the count
 * reaches SettleFrames.
 */
#include "game/debug/ScreenWatch.h"

#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UIView.h"

std::string ScreenWatch::AfterFrame() {
    UIModel* model = UIModel::Instance();
    std::shared_ptr<UILoadState> top = model->ActiveUIViews.empty() ? nullptr : model->ActiveUIViews.back();
    if (top != _top.lock()) {
        _top = top;
        _frames = 0;
    }
    const UIView* view = top ? model->GetTopActiveUI() : nullptr;
    // Frames without a view are not counted. The count runs on past 90, so testing for equality
    // yields the name once.
    if (!view || ++_frames != SettleFrames) return {};
    return UINameText(view->UIName);
}
