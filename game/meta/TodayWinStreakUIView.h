#pragma once
// The evening win-streak screens: the event screen (today's wins on a bar, the four boxes at 5,
// 10, 20 and 30 wins, the time left, the way to the next level), the trailer shown outside the
// event hours, and the help.
#include <cstdint>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/level/models/MatchContext.h"
#include "game/meta/widgets/AutoToggle.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TodayWinStreakUIView : public MatchBaseUIView {
public:
    static constexpr const char* countDownKey = "TodayWinStreakOver";

    engine::Ref<EventTriggerListener> closeBtn, helpBtn, playBtn;
    engine::Ref<engine::Slider> slider;
    engine::Ref<ObjToggle> toggle5, toggle10, toggle20, toggle30;
    engine::Ref<EventTriggerListener> toggle5Btn, toggle10Btn, toggle20Btn, toggle30Btn;
    engine::Ref<engine::Text> timeTxt, maxTipTxt;

    std::int64_t _time = 0;
    bool isGetReward = false;
    int getRewardWinCnt = 0;
    engine::Ref<ObjToggle> getRewardTog;

    void InitAfterShow() override;
    // The boxes, the tip over the bar and the play button's label for v wins.
    void RefreshBar(float v);
    // Claims a box when it waits to be claimed; any tap stops its animation.
    void Claim(int count, const engine::Ref<ObjToggle>& toggle);
    void StartCountDown();
    void CountDownTick();

    static void InjectFields(AutoUIInjectTable<TodayWinStreakUIView>& t);
};
AUTO_UI_INJECT(TodayWinStreakUIView);

class TodayWinStreakUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    TodayWinStreakUIView* View() const { return dynamic_cast<TodayWinStreakUIView*>(GetView()); }
    void OnSlider(float value);
    engine::Ref<engine::Slider> _slider;
};

class TrailerTodayWinStreakUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> Quit;
    engine::Ref<engine::Text> timeTxt;

    void InitAfterShow() override;
    void OnHide() override;

    static void InjectFields(AutoUIInjectTable<TrailerTodayWinStreakUIView>& t) {
        using V = TrailerTodayWinStreakUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit")).Field("timeTxt", &V::timeTxt, AutoUIInject::Path("Panel/Time/timeTxt"));
    }
};
AUTO_UI_INJECT(TrailerTodayWinStreakUIView);

class TrailerTodayWinStreakUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
};

class TodayWinStreakHelpUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> Quit;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<TodayWinStreakHelpUIView>& t) {
        t.Field("Quit", &TodayWinStreakHelpUIView::Quit, AutoUIInject::Path("Panel/Quit"));
    }
};
AUTO_UI_INJECT(TodayWinStreakHelpUIView);

class TodayWinStreakHelpUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
};
