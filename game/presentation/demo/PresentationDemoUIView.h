#pragma once
// The presentation demo's panel: a raw image that shows a UI 3D tank through the panel's own
// 3D-actor camera, a stand that carries a UI 2D tank among the panel's elements, and a title.
// The demo opens it and stands its tanks on it; the panel's hide takes them down and gives their
// models back before the camera and the stand go.
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "game/core/TransformHelper.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"

class UI2DTankActorController;
class UI3DTankActorController;

class PresentationDemoUIView : public UIView {
public:
    engine::Ref<engine::RawImage> ActorShow;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::SceneObject> TankStand;

    // The panel's tanks, each made at most once at a time: a new show replaces the old one.
    std::shared_ptr<UI3DTankActorController> UI3DTank;
    std::shared_ptr<UI2DTankActorController> UI2DTank;

    engine::RawImage* GetActorShow() override { return ActorShow.Get(); }

    // As the screen's own UI 3D actor, with the tank form.
    engine::Routine ShowUI3DTankAsync(TransformHelper::TransformData transformData, std::string prefabResourcePath);
    engine::Routine ShowUI2DTankAsync(std::string prefabResourcePath);

    // The tanks go first: the camera's floor and the stand hold their models.
    void OnHide() override;

    static void InjectFields(AutoUIInjectTable<PresentationDemoUIView>& t) {
        t.Field("ActorShow", &PresentationDemoUIView::ActorShow)
            .Field("Title", &PresentationDemoUIView::Title)
            .Field("TankStand", &PresentationDemoUIView::TankStand);
    }

private:
    void DestroyTanks();
};
AUTO_UI_INJECT(PresentationDemoUIView);

class PresentationDemoUIMediator : public UIMediator {};
