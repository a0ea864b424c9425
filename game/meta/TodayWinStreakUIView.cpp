/*
 * Drives the win-streak event screen, its trailer and its help. The event view takes wins and box
 * states from WinStreakManager, draws them in RefreshBar and closes itself when the countdown
 * finds no time left. Its mediator sends button taps to Claim or on to the next level, and slider
 * changes back to RefreshBar. The play button depends on what the last RefreshBar stored in
 * isGetReward, getRewardWinCnt and getRewardTog, so a claim has to be followed by a refresh.
 */
#include "game/meta/TodayWinStreakUIView.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/core/CompositeFormat.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/CommonManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/models/MatchModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/events/WinStreakManager.h"
#include "game/ui/tween/TweenBase.h"

namespace {

// In effect without end: the tick ends the countdown when the event does.
constexpr float kCountDownSeconds = 2147483648.0f;

CountDownTimeManager* Countdowns() { return CommonManager::Instance()->CountDownTimeManager(); }

WinStreakManager* Streak() { return WinStreakManager::Instance(); }

TweenBase* AnimationOf(const engine::Ref<ObjToggle>& toggle) {
    return toggle ? toggle->GetSceneObject()->GetComponentInChildren<TweenBase>(true) : nullptr;
}

// A toggle that is null or has no TweenBase below it is skipped, so a box without an animation
// still works.
void Animate(const engine::Ref<ObjToggle>& toggle, bool play) {
    TweenBase* animation = AnimationOf(toggle);
    if (!animation) return;
    if (play) animation->PerformActing();
    else animation->KillActing();
}

}  // namespace

void TodayWinStreakUIView::InjectFields(AutoUIInjectTable<TodayWinStreakUIView>& t) {
    using V = TodayWinStreakUIView;
    constexpr auto Path = [](const char* path) { return AutoUIInject::Path(path); };
    t.Field("closeBtn", &V::closeBtn, Path("Panel/closeBtn"))
        .Field("helpBtn", &V::helpBtn, Path("Panel/helpBtn"))
        .Field("playBtn", &V::playBtn, Path("Panel/playBtn"))
        .Field("slider", &V::slider, Path("Panel/Bar/slider"))
        .Field("maxTipTxt", &V::maxTipTxt, Path("Panel/Bar/slider/MaxTip/maxTipTxt"))
        .Field("toggle5", &V::toggle5, Path("Panel/Bar/Box5/toggle5"))
        .Field("toggle10", &V::toggle10, Path("Panel/Bar/Box10/toggle10"))
        .Field("toggle20", &V::toggle20, Path("Panel/Bar/Box20/toggle20"))
        .Field("toggle30", &V::toggle30, Path("Panel/Bar/Box30/toggle30"))
        .Field("toggle5Btn", &V::toggle5Btn, Path("Panel/Bar/Box5/toggle5Btn"))
        .Field("toggle10Btn", &V::toggle10Btn, Path("Panel/Bar/Box10/toggle10Btn"))
        .Field("toggle20Btn", &V::toggle20Btn, Path("Panel/Bar/Box20/toggle20Btn"))
        .Field("toggle30Btn", &V::toggle30Btn, Path("Panel/Bar/Box30/toggle30Btn"))
        .Field("timeTxt", &V::timeTxt, Path("Panel/Time/timeTxt"));
}

void TodayWinStreakUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::WinStreakTitle}, {"Panel/Info", LanguageId::WinStreakInfo}});
    const auto wins = static_cast<float>(Streak()->TodayWinStreak());
    // The value is set without notifying, so the mediator's slider handler does not run;
    // RefreshBar is called directly instead.
    if (slider) slider->SetValueWithoutNotify(wins);
    RefreshBar(wins);
    // Passing true works out the end of the running window anew; the later calls pass false and
    // measure against that stored end. With no window running the result is 0 and the screen
    // closes at once.
    _time = Streak()->GetTodayWinStreakOverTime(true);
    if (_time > 0) StartCountDown();
    else MetaScreens::Close(UIDefine::Name::TodayWinStreak);
}

// Box states come from the manager, while v only feeds the tip. With 12 wins and box 5 already
// claimed, box 5 is switched on, box 10 is animated and becomes the play button's target, and
// boxes 20 and 30 stay plain.
void TodayWinStreakUIView::RefreshBar(float v) {
    isGetReward = false;
    const std::array<std::pair<int, engine::Ref<ObjToggle>>, 4> boxes{
        {{5, toggle5}, {10, toggle10}, {20, toggle20}, {30, toggle30}}};
    for (const auto& [count, toggle] : boxes) {
        const WinStreakManager::BoxStatus status = Streak()->GetBoxStatus(count);
        if (toggle) toggle->SetIsOn(status == WinStreakManager::BoxStatus::已领取);
        const bool claimable = status == WinStreakManager::BoxStatus::已完成未领取;
        Animate(toggle, claimable);
        // The boxes run from low to high and only the first claimable one is kept, so the play
        // button claims the smallest box first.
        if (claimable && !isGetReward) {
            isGetReward = true;
            getRewardWinCnt = count;
            getRewardTog = toggle;
        }
    }
    // The cast drops the fraction: a slider at 7.9 shows 7.
    const int whole = static_cast<int>(v);
    MetaScreens::SetLabel(maxTipTxt, CompositeFormat::Format(LanguageManager::ToContent(LanguageId::Max), whole));
    // The tip is the label's parent object, so hiding it takes the label along. It is hidden below
    // one win.
    if (engine::Transform* tip = maxTipTxt ? maxTipTxt->GetTransform()->Parent() : nullptr) tip->GetSceneObject()->SetActive(v >= 1);
    if (playBtn)
        MetaScreens::SetTexts(*this, {{"Panel/playBtn/Text", isGetReward ? LanguageId::Claim : LanguageId::StartGame}});
}

void TodayWinStreakUIView::Claim(int count, const engine::Ref<ObjToggle>& toggle) {
    // The toggle must not be used after RefreshBar: the play button passes getRewardTog by
    // reference, and the refresh may overwrite that field with the next box.
    Animate(toggle, false);
    // The status is asked again at the tap, so a second tap on a claimed box, or a tap on one not
    // reached yet, grants nothing.
    if (Streak()->GetBoxStatus(count) != WinStreakManager::BoxStatus::已完成未领取) return;
    Streak()->GetTodayWinStreakReward(count);
    // The refresh also starts the animation again for boxes that can still be claimed.
    RefreshBar(slider ? slider->Value() : static_cast<float>(Streak()->TodayWinStreak()));
}

void TodayWinStreakUIView::StartCountDown() {
    _time = Streak()->GetTodayWinStreakOverTime(false);
    CountDownTimeManager* countdowns = Countdowns();
    // A time of exactly 0 still starts the countdown; its first tick then closes the screen.
    if (_time < 0 || !countdowns) return;
    // The tick holds a handle of this view: once the cache destroyed it, the countdown ends.
    engine::Ref<TodayWinStreakUIView> self(this);
    // The callback ignores its own argument, since each tick reads the time left from the manager.
    countdowns->AddEveryDelegateToTimeCalc(countDownKey, kCountDownSeconds, [self](int) {
        if (!self) {
            if (CountDownTimeManager* c = Countdowns()) c->RemoveFromTimeCalc(countDownKey);
            return;
        }
        self->CountDownTick();
    });
}

void TodayWinStreakUIView::CountDownTick() {
    _time = Streak()->GetTodayWinStreakOverTime(false);
    // The time can be negative when a tick comes after the end, so the label is held at zero.
    MetaScreens::SetLabel(timeTxt, SystemTimeManager::GetTimeHHMMSSFormat(static_cast<int>(std::max<std::int64_t>(_time, 0))));
    if (_time > 0) return;
    // The countdown is removed before the close, so that no later tick closes the screen again.
    if (CountDownTimeManager* countdowns = Countdowns()) countdowns->RemoveFromTimeCalc(countDownKey);
    MetaScreens::Close(UIDefine::Name::TodayWinStreak);
}

void TodayWinStreakUIMediator::OnRegister() {
    TodayWinStreakUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    engine::Ref<TodayWinStreakUIView> self(view);
    actions[view->closeBtn.Get()] = [] {
        MetaScreens::Close(UIDefine::Name::TodayWinStreak);
        // The popup chain is resumed by this button and not on hide, because leaving through the
        // play button goes to the next level instead.
        MatchModel::Instance()->CheckOpenUI();
    };
    // The help opens on top; the event screen is not closed for it.
    actions[view->helpBtn.Get()] = [] { MetaScreens::Open(UIDefine::Name::TodayWinStreakHelp); };
    actions[view->playBtn.Get()] = [self] {
        if (!self) return;
        // While a box is claimable the button claims it and the screen stays open. With 10 wins
        // and nothing claimed, two taps take boxes 5 and 10 and a third goes to the next level.
        if (self->isGetReward) {
            self->Claim(self->getRewardWinCnt, self->getRewardTog);
            return;
        }
        MetaScreens::Close(UIDefine::Name::TodayWinStreak);
        MatchModel::Instance()->HomeGotoNextLevel();
    };
    const std::array<std::pair<int, engine::Ref<EventTriggerListener>>, 4> boxes{
        {{5, view->toggle5Btn}, {10, view->toggle10Btn}, {20, view->toggle20Btn}, {30, view->toggle30Btn}}};
    // The toggles must stand in the same order as the buttons above, since the loop pairs them by
    // index.
    const std::array<engine::Ref<ObjToggle>, 4> toggles{view->toggle5, view->toggle10, view->toggle20, view->toggle30};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int count = boxes[i].first;
        // Count and toggle are copied into the action, because the loop's variables are gone by
        // the time of a tap.
        engine::Ref<ObjToggle> toggle = toggles[i];
        actions[boxes[i].second.Get()] = [self, count, toggle] {
            if (self) self->Claim(count, toggle);
        };
    }
    actions.erase(nullptr);
    // The mediator keeps its own handle on the slider, so OnRemove can unsubscribe without asking
    // for the view.
    _slider = view->slider;
    if (_slider) _slider->onValueChanged += engine::Event<float>::Handler::Bind(this, &TodayWinStreakUIMediator::OnSlider);
    MatchBaseUIMediator::OnRegister();
}

void TodayWinStreakUIMediator::OnRemove() {
    MatchBaseUIMediator::OnRemove();
    // The handler is bound to the same object and method as in OnRegister, so that it matches the
    // one added there.
    if (_slider) _slider->onValueChanged -= engine::Event<float>::Handler::Bind(this, &TodayWinStreakUIMediator::OnSlider);
}

void TodayWinStreakUIMediator::OnSlider(float value) {
    if (TodayWinStreakUIView* view = View()) view->RefreshBar(value);
}

void TrailerTodayWinStreakUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::WinStreakTitle}, {"Panel/Info", LanguageId::WinStreakTrailerInfo}});
    const auto [start, end] = WinStreakManager::Instance()->GetTrailerTime();
    // Whole hours are expected: a start of 19 and an end of 22 read "19:00-22:00".
    MetaScreens::SetLabel(timeTxt, CompositeFormat::Format("{0}:00-{1}:00", start, end));
}

void TrailerTodayWinStreakUIView::OnHide() {
    MatchBaseUIView::OnHide();
    // Once the trailer is hidden, by whatever way, the popup chain goes on.
    MatchModel::Instance()->CheckOpenUI();
}

void TrailerTodayWinStreakUIMediator::OnRegister() {
    auto* view = dynamic_cast<TrailerTodayWinStreakUIView*>(GetView());
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Quit.Get()] = [] { MetaScreens::Close(UIDefine::Name::TrailerTodayWinStreak); };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}

void TodayWinStreakHelpUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::HowToPlay}, {"Panel/Info", LanguageId::WinStreakHelpInfo}});
}

void TodayWinStreakHelpUIMediator::OnRegister() {
    auto* view = dynamic_cast<TodayWinStreakHelpUIView*>(GetView());
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    // Closing the help does not touch the popup chain, because the help is opened from the event
    // screen and not by the chain.
    actions[view->Quit.Get()] = [] { MetaScreens::Close(UIDefine::Name::TodayWinStreakHelp); };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
