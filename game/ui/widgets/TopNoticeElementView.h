#pragma once
// The top notice bar of a player's announcement: icon, border and camp images, the name, VIP
// and message texts and a join button. The screen manager keeps a slot for one
// (UIModel::TopNotice); this game has no announcements, so nothing fills it.
#include <string>

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TopNoticeElementView : public AutoInjectUI {
public:
    engine::Ref<engine::Image> img_icon, img_border, img_zhenYing;
    engine::Ref<engine::Text> txt_name, txt_vip, txt_content;
    engine::Ref<EventTriggerListener> JionButton;

    // Shows nothing of the announcement yet.
    void InitUiInfo(const std::string& conent) { (void)conent; }

    static void InjectFields(AutoUIInjectTable<TopNoticeElementView>& t) {
        using V = TopNoticeElementView;
        t.Field("img_icon", &V::img_icon)
            .Field("img_border", &V::img_border)
            .Field("img_zhenYing", &V::img_zhenYing)
            .Field("txt_name", &V::txt_name)
            .Field("txt_vip", &V::txt_vip)
            .Field("txt_content", &V::txt_content)
            .Field("JionButton", &V::JionButton);
    }
};
AUTO_UI_INJECT(TopNoticeElementView);
