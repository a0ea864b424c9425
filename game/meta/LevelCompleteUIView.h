#pragma once
// The popup after a won level (the player's level is already the next one): the unlock progress
// of the next tile faces counting up, the win counted for the streak, and the way on to the next
// level, or Home when a reward waits there.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/level/models/MatchContext.h"
#include "game/meta/BuyGiftBar.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class LevelCompleteUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> Next, Home, HomeGrey;
    engine::Ref<engine::Text> RewardText, ProgressText;
    engine::Ref<engine::Slider> ProgressBar;
    engine::Ref<engine::SceneObject> ProgressBarContainer, BoxObj;
    // The gift-pack offer; while it shows, no native ad shows beside it.
    engine::Ref<::BuyGiftBar> BuyGiftBar;

    float ToProgress = 0;
    bool NeedAddValue = false;
    int checkCanShowNative = 0;
    // A button of this show already led on: a second tap spends and starts nothing more.
    bool HasLeft = false;

    void InitAfterShow() override;
    void UpdateView(float deltaSeconds) override;
    void OnHide() override;

    static void InjectFields(AutoUIInjectTable<LevelCompleteUIView>& t) {
        using V = LevelCompleteUIView;
        t.Field("Next", &V::Next, AutoUIInject::Path("Panel/Next"))
            .Field("Home", &V::Home, AutoUIInject::Path("Panel/Home"))
            .Field("HomeGrey", &V::HomeGrey, AutoUIInject::Path("Panel/HomeGrey"))
            .Field("RewardText", &V::RewardText, AutoUIInject::Path("Panel/RewardText"))
            .Field("ProgressBarContainer", &V::ProgressBarContainer, AutoUIInject::Path("Panel/ProgressBarContainer"))
            .Field("ProgressBar", &V::ProgressBar, AutoUIInject::Path("Panel/ProgressBarContainer/ProgressBar"))
            .Field("ProgressText", &V::ProgressText, AutoUIInject::Path("Panel/ProgressBarContainer/ProgressBar/ProgressText"))
            .Field("BoxObj", &V::BoxObj, AutoUIInject::Path("Panel/ProgressBarContainer/BoxObj"))
            .Field("BuyGiftBar", &V::BuyGiftBar, AutoUIInject::Path("Panel/BuyGiftBar"));
    }

private:
    void PlaceProgressBar(float y);
    bool IsUnlockLevel() const;
};
AUTO_UI_INJECT(LevelCompleteUIView);

class LevelCompleteUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    LevelCompleteUIView* View() const { return dynamic_cast<LevelCompleteUIView*>(GetView()); }
    void GoHome(const char* button, bool withInterstitial);
};
