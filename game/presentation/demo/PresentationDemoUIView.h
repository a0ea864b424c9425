#pragma once
// The presentation demo's panel: a raw image that shows a UI 3D actor through the panel's own
// 3D-actor camera, and a title. The demo opens it, stands a tank on it and closes it again; the
// panel's hide takes the actor down and gives its model back.
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"

class PresentationDemoUIView : public UIView {
public:
    engine::Ref<engine::RawImage> ActorShow;
    engine::Ref<engine::Text> Title;

    engine::RawImage* GetActorShow() override { return ActorShow.Get(); }

    static void InjectFields(AutoUIInjectTable<PresentationDemoUIView>& t) {
        t.Field("ActorShow", &PresentationDemoUIView::ActorShow).Field("Title", &PresentationDemoUIView::Title);
    }
};
AUTO_UI_INJECT(PresentationDemoUIView);

class PresentationDemoUIMediator : public UIMediator {};
