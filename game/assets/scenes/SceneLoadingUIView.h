#pragma once
// The scene loading screen: a progress bar that follows the running load and never moves
// back, over one of the loading table's background pairs. The screen manager keeps it outside
// its screen lists, so a switch can close every other screen while this one stays up.
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"

class SceneBaseUIView : public UIView {
public:
    void Inject(context::InjectionBinder& binder) override {
        UIView::Inject(binder);
        Model = binder.GetInstance<SceneModel>().get();
        SignalManager = binder.GetInstance<SceneSignalManager>().get();
    }

    SceneModel* Model = nullptr;
    SceneSignalManager* SignalManager = nullptr;
};

class SceneBaseUIMediator : public UIMediator {
public:
    void Inject(context::InjectionBinder& binder) override {
        UIMediator::Inject(binder);
        Model = binder.GetInstance<SceneModel>().get();
        SignalManager = binder.GetInstance<SceneSignalManager>().get();
    }

    SceneModel* Model = nullptr;
    SceneSignalManager* SignalManager = nullptr;
};

class SceneLoadingUIView : public SceneBaseUIView {
public:
    engine::Ref<engine::Slider> Slider;
    engine::Ref<engine::Image> BackgroundLeft;
    engine::Ref<engine::Image> BackgroundRight;
    engine::Ref<engine::Text> Tip;

    void InitAfterShow() override;
    void AfterInitAfterShow() override {}
    void UpdateView(float deltaTimeInSecond) override;
    void Refresh(bool nextIsNotResetScrollValue);
    // Whole percent steps, at most 100 %.
    void UpdateProgress(float percent);

    // Shared by every copy of the screen, so a rebuilt screen can go on from where it was.
    static inline float _percent = 0;

    static void InjectFields(AutoUIInjectTable<SceneLoadingUIView>& t) {
        t.Field("Slider", &SceneLoadingUIView::Slider)
            .Field("BackgroundLeft", &SceneLoadingUIView::BackgroundLeft)
            .Field("BackgroundRight", &SceneLoadingUIView::BackgroundRight)
            .Field("Tip", &SceneLoadingUIView::Tip);
    }

private:
    SceneModel* State() const { return Model ? Model : SceneModel::Instance(); }
};
AUTO_UI_INJECT(SceneLoadingUIView);

class SceneLoadingUIMediator : public SceneBaseUIMediator {
public:
    void OnRegister() override;
    void OnRemove() override;

    SceneLoadingUIView* View() const { return dynamic_cast<SceneLoadingUIView*>(GetUIView()); }
};
