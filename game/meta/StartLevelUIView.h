#pragma once
// The popup at the start of a level: the level number and, with the magic-wand feature on, the
// wand's progress (three wins in a row). The feature is off in this game, so nothing in play opens
// it; the start-up demo does.
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class StartLevelUIView : public MatchBaseUIView {
public:
    static constexpr int MagicWandWins = 3;

    engine::Ref<EventTriggerListener> playBtn, magicAlertBtn;
    engine::Ref<engine::Text> levelTxt, magicValueText;
    engine::Ref<engine::SceneObject> magicWand, magicImgNo, magicImgYes;
    engine::Ref<engine::Slider> magicProgressBar;
    engine::Ref<engine::RectTransform> panel;

    void InitAfterShow() override;
    void OnHide() override;
    // The wand's panel for a number of wins in a row.
    void ShowMagicProgress(int winStreak);

    static void InjectFields(AutoUIInjectTable<StartLevelUIView>& t) {
        using V = StartLevelUIView;
        t.Field("panel", &V::panel, AutoUIInject::Path("Panel"))
            .Field("levelTxt", &V::levelTxt, AutoUIInject::Path("Panel/Ribbon/levelTxt"))
            .Field("playBtn", &V::playBtn, AutoUIInject::Path("Panel/playBtn"))
            .Field("magicWand", &V::magicWand, AutoUIInject::Path("Panel/magicWand"))
            .Field("magicAlertBtn", &V::magicAlertBtn, AutoUIInject::Path("Panel/magicAlertBtn"))
            .Field("magicProgressBar", &V::magicProgressBar, AutoUIInject::Path("Panel/magicWand/magicProgressBar"))
            .Field("magicValueText", &V::magicValueText, AutoUIInject::Path("Panel/magicWand/magicProgressBar/magicValueText"))
            .Field("magicImgNo", &V::magicImgNo, AutoUIInject::Path("Panel/magicWand/magicImgNo"))
            .Field("magicImgYes", &V::magicImgYes, AutoUIInject::Path("Panel/magicWand/magicImgYes"));
    }
};
AUTO_UI_INJECT(StartLevelUIView);

class StartLevelUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    StartLevelUIView* View() const { return dynamic_cast<StartLevelUIView*>(GetView()); }
};
