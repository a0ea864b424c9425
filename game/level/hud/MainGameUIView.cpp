/*
 * Runs the level screen: its clock, freeze, combo stars, booster buttons, guides and the step to
 * the next level. StartGame resets the state and hides the buttons, ShowHardLevelEffect leads to
 * StartPlayEnd, which starts the clock, and GameFinish saves the win and hands over to
 * GotoNextlevel. Level clock and freeze are two keyed countdowns in a shared manager;
 * FreezeSeconds above zero means that the freeze runs in place of the clock. Remaining time, stars
 * and multiplier live in GameModel, so popups and the board see the same values.
 */
#include "game/level/hud/MainGameUIView.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "game/assets/loaders/RSkeletonDataAssetLoader.h"
#include "game/data/language/LanguageManager.h"
#include "game/core/MathUtils.h"
#include "game/core/TextForm.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/tween/TweenBase.h"
#include "game/services/report/GameReportManager.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/tween/Tween.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

CountDownTimeManager* Countdowns() { return CommonManager::Instance()->CountDownTimeManager(); }

// One booster's widgets, as InitToolButtons and ResetItemCount walk them.
struct ToolWidgets {
    GameItem item;
    bool unlocked;
    // The widgets are held by reference to the view's own fields, so a row is good only while the
    // view exists; InitToolButtons builds the rows on its stack and drops them on return.
    const engine::Ref<engine::Text>& label;
    const engine::Ref<engine::Image>& icon;
    // A pointer, unlike its neighbours, because it may be null: freeze and shuffle have no glow
    // image.
    const engine::Ref<engine::Image>* glow;
    const engine::Ref<engine::Image>& add;
    const engine::Ref<engine::SceneObject>& lock;
    const engine::Ref<engine::Text>& lockText;
    const char* lockLabel;
};

}  // namespace

void MainGameUIView::InjectFields(AutoUIInjectTable<MainGameUIView>& t) {
    using V = MainGameUIView;
    // The paths repeat the nesting of the screen template, so a node that is renamed or moved
    // there needs its row changed here. The methods below test many of these fields before use,
    // since a widget may be unbound or already destroyed.
    t.Field("Pause", &V::Pause, AutoUIInject::Path("Top/Pause"))
        .Field("NoADButton", &V::NoADButton, AutoUIInject::Path("Top/NoADButton"))
        .Field("TopObj", &V::TopObj, AutoUIInject::Path("Top"))
        .Field("TopCenterObj", &V::TopCenterObj, AutoUIInject::Path("Top/TopCenter"))
        .Field("LevelText", &V::LevelText, AutoUIInject::Path("Top/TopCenter/LevelText"))
        .Field("TimeObj", &V::TimeObj, AutoUIInject::Path("Top/TopCenter/TimeObj"))
        .Field("TimeImage", &V::TimeImage, AutoUIInject::Path("Top/TopCenter/TimeObj/TimeImage"))
        .Field("TimeText", &V::TimeText, AutoUIInject::Path("Top/TopCenter/TimeObj/TimeText"))
        .Field("StarImage", &V::StarImage, AutoUIInject::Path("Top/Stars/StarImage"))
        .Field("StarText", &V::StarText, AutoUIInject::Path("Top/Stars/StarText"))
        .Field("TimeProgressBar", &V::TimeProgressBar, AutoUIInject::Path("Top/Stars/TimeProgressBar"))
        .Field("TimeProgressBarText", &V::TimeProgressBarText, AutoUIInject::Path("Top/Stars/TimeProgressBar/TimeProgressBarText"))
        .Field("HardLevel", &V::HardLevel, AutoUIInject::Path("HardLevel"))
        .Field("HardLevelAnim", &V::HardLevelAnim, AutoUIInject::Path("HardLevel/HardLevelAnim"))
        .Field("HardLevelText", &V::HardLevelText, AutoUIInject::Path("HardLevel/HardLevelText"))
        .Field("HardLevelTextText", &V::HardLevelTextText, AutoUIInject::Path("HardLevel/HardLevelText/HardLevelTextText"))
        .Field("FrozenTrans", &V::FrozenTrans, AutoUIInject::Path("FrozenTrans"))
        .Field("FrozenTransImgs", &V::FrozenTransImgs, AutoUIInject::Range("FrozenTrans/FrozenTransImg?", 1, 4))
        .Field("HintButton", &V::HintButton, AutoUIInject::Path("Tools/HintButton"))
        .Field("HintImage", &V::HintImage, AutoUIInject::Path("Tools/HintButton/HintImage"))
        .Field("HintImageGlow", &V::HintImageGlow, AutoUIInject::Path("Tools/HintButton/HintImageGlow"))
        .Field("HintAddImage", &V::HintAddImage, AutoUIInject::Path("Tools/HintButton/HintAddImage"))
        .Field("HintText", &V::HintText, AutoUIInject::Path("Tools/HintButton/HintText"))
        .Field("HintLock", &V::HintLock, AutoUIInject::Path("Tools/HintButton/HintLock"))
        .Field("HintLockText", &V::HintLockText, AutoUIInject::Path("Tools/HintButton/HintLock/HintLockText"))
        .Field("UndoButton", &V::UndoButton, AutoUIInject::Path("Tools/UndoButton"))
        .Field("UndoImage", &V::UndoImage, AutoUIInject::Path("Tools/UndoButton/UndoImage"))
        .Field("UndoImageGlow", &V::UndoImageGlow, AutoUIInject::Path("Tools/UndoButton/UndoImageGlow"))
        .Field("UndoAddImage", &V::UndoAddImage, AutoUIInject::Path("Tools/UndoButton/UndoAddImage"))
        .Field("UndoText", &V::UndoText, AutoUIInject::Path("Tools/UndoButton/UndoText"))
        .Field("UndoLock", &V::UndoLock, AutoUIInject::Path("Tools/UndoButton/UndoLock"))
        .Field("UndoLockText", &V::UndoLockText, AutoUIInject::Path("Tools/UndoButton/UndoLock/UndoLockText"))
        .Field("FrozenButton", &V::FrozenButton, AutoUIInject::Path("Tools/FrozenButton"))
        .Field("FrozenImage", &V::FrozenImage, AutoUIInject::Path("Tools/FrozenButton/FrozenImage"))
        .Field("FrozenImageGrey", &V::FrozenImageGrey, AutoUIInject::Path("Tools/FrozenButton/FrozenImageGrey"))
        .Field("FrozenAddImage", &V::FrozenAddImage, AutoUIInject::Path("Tools/FrozenButton/FrozenAddImage"))
        .Field("FrozenText", &V::FrozenText, AutoUIInject::Path("Tools/FrozenButton/FrozenText"))
        .Field("FrozenLock", &V::FrozenLock, AutoUIInject::Path("Tools/FrozenButton/FrozenLock"))
        .Field("FrozenLockText", &V::FrozenLockText, AutoUIInject::Path("Tools/FrozenButton/FrozenLock/FrozenLockText"))
        .Field("ShuffleButton", &V::ShuffleButton, AutoUIInject::Path("Tools/ShuffleButton"))
        .Field("ShuffleImage", &V::ShuffleImage, AutoUIInject::Path("Tools/ShuffleButton/ShuffleImage"))
        .Field("ShuffleAddImage", &V::ShuffleAddImage, AutoUIInject::Path("Tools/ShuffleButton/ShuffleAddImage"))
        .Field("ShuffleText", &V::ShuffleText, AutoUIInject::Path("Tools/ShuffleButton/ShuffleText"))
        .Field("ShuffleLock", &V::ShuffleLock, AutoUIInject::Path("Tools/ShuffleButton/ShuffleLock"))
        .Field("ShuffleLockText", &V::ShuffleLockText, AutoUIInject::Path("Tools/ShuffleButton/ShuffleLock/ShuffleLockText"))
        .Field("StarEffectLayer", &V::StarEffectLayer, AutoUIInject::Path("StarEffectLayer"))
        .Field("Point1", &V::Point1, AutoUIInject::Path("StarEffectLayer/Point1"))
        .Field("Point3", &V::Point3, AutoUIInject::Path("StarEffectLayer/Point3"))
        .Field("StarPrototype", &V::StarPrototype, AutoUIInject::Path("StarEffectLayer/Star"))
        .Field("StarEffect", &V::StarEffect, AutoUIInject::Path("Top/Stars/StarEffect"));
}

// Read from the player on each call, so once GameFinish has saved a win this already gives the
// next level.
int MainGameUIView::Level() { return PlayerModel::Instance()->Level(); }

// --- show and level start ---

void MainGameUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    HaveInited = true;
    // The start signal can call StartGame for the same opening as well; StartGame recognises the
    // second call by frame and level.
    StartGame(Level());
    const std::string banner = LanguageManager::ToContent(LanguageId::HardLevel);
    MetaScreens::SetLabel(HardLevelText, banner);
    MetaScreens::SetLabel(HardLevelTextText, banner);
    // The fits are relative to the template's own scale and place: once per view.
    if (!_screenFitted) {
        _screenFitted = true;
        ResetFrozenTrans();
        const int width = engine::Screen::Width(), height = engine::Screen::Height();
        // Whole-number division: 2340 / 1080 gives 2 and passes, 1920 / 1080 gives 1 and does not,
        // so the shift starts at a height of twice the width. TopCenter sits under Top, so it
        // moves by its own 50 on top of its parent's.
        if (width > 0 && height / width > 1) {
            for (const auto& go : {TopObj, TopCenterObj}) {
                if (!go) continue;
                engine::Vector3 p = go->GetTransform()->LocalPosition();
                go->GetTransform()->SetLocalPosition({p.x, p.y - 50, p.z});
            }
        }
    }
    MetaScreens::SetShown(HintImageGlow, false);
}

void MainGameUIView::ResetFrozenTrans() {
    const float w = static_cast<float>(engine::Screen::Width()) / 1076.0f;
    const float h = static_cast<float>(engine::Screen::Height()) / 1844.0f;
    for (const auto& image : FrozenTransImgs) {
        if (!image) continue;
        // The target is the present scale times the screen factors, so a second run would multiply
        // again: a width of 2152 gives a factor of 2, and two runs would give 4. InitAfterShow
        // guards against that with _screenFitted.
        engine::Vector3 scale = image->LocalScale();
        // The tween can outlast the image, so its getter and setter go through a Ref and test it.
        engine::Ref<engine::RectTransform> ref = image;
        tween::Tweens::To<engine::Vector3>([ref] { return ref ? ref->LocalScale() : engine::Vector3(); },
                                           [ref](engine::Vector3 v) { if (ref) ref->SetLocalScale(v); },
                                           engine::Vector3(scale.x * w, scale.y * h, scale.z), 0.1f)
            .SetTarget(image.Get());
    }
    engine::Log::Warning("ResetFrozenTrans:screen.width = " + std::to_string(engine::Screen::Width()) +
                         ",screen.height = " + std::to_string(engine::Screen::Height()) + ",ww = " + TextForm::Float(w) +
                         ",hh = " + TextForm::Float(h));
}

void MainGameUIView::StartGame(int) {
    GameModel* game = GameModel::Instance();
    const long long frame = engine::Time::FrameCount();
    // Frame and level must both match, so a replay of the same level in a later frame still gets a
    // full start. The int argument is ignored; the level comes from the player.
    if (frame == _startFrame && Level() == _startLevel) {
        // The show hook and the start signal of one open: the level starts once; the second
        // call only takes the level row's seconds, which the board may have raised meanwhile.
        if (game->CurrentLevelData) game->LeftSeconds = game->CurrentLevelData->Seconds;
        MetaScreens::SetLabel(TimeText, SystemTimeManager::GetTimeHourMinuteSecondFormat(game->LeftSeconds));
        return;
    }
    _startFrame = frame;
    _startLevel = Level();

    GameIsFinish = false;
    Signals().ShowUnlockMahjongSignal.Dispatch(false, {});
    // The buttons stay hidden until StartPlayEnd, so nothing can be tapped while the tiles are
    // dealt or the hard level banner is up. On level 1 only Pause comes back.
    for (const auto& button : {Pause, NoADButton, HintButton, FrozenButton, UndoButton, ShuffleButton}) MetaScreens::SetShown(button, false);
    InitToolButtons();
    MetaScreens::SetLabel(LevelText, CompositeFormat::Format(LanguageManager::ToContent(LanguageId::LEVEL), Level()));
    game->StarCount = 0;
    // The multiplier has to be set before GetMaxCountDownTime reads it; a value of 1 gives a
    // window of 4 seconds.
    game->StarMultiple = 1;
    MaxCountDownTime = GetMaxCountDownTime();
    // Zero keeps UpdateView idle until the first triple opens a combo window.
    CountDownTime = 0;
    IsPlaying = true;
    ResetValue();
    game->LeftSeconds = game->CurrentLevelData ? game->CurrentLevelData->Seconds : 0;
    MetaScreens::SetLabel(TimeText, SystemTimeManager::GetTimeHourMinuteSecondFormat(game->LeftSeconds));
    // Level 1 is played without a clock: the time display is hidden here, and StartPlayEnd starts
    // no countdown for it.
    if (Level() == 1) {
        MetaScreens::SetShown(TimeObj, false);
        MetaScreens::SetShown(HintButton, false);
        MetaScreens::SetShown(FrozenButton, false);
    } else {
        MetaScreens::SetShown(TimeObj, true);
    }
    ResetItemCount();
    // InitToolButtons has just shown this glow if the hint is unlocked. It is hidden directly
    // because ShowGlow(false) returns without effect while the idle count is 9 or less.
    MetaScreens::SetShown(HintImageGlow, false);
    ShowGlow(false);
    SpriteManager::GetSingleton()->SendLevelStartEvent();
}

// --- play begins ---

void MainGameUIView::ShowHardLevelEffect() {
    GameModel* game = GameModel::Instance();
    // Only levels of type 2 get the banner; the routine calls StartPlayEnd when it is over, so
    // play begins on both branches.
    if (game->CurrentLevelData && game->CurrentLevelData->Type == 2) {
        StartRoutine(HardLevelRoutine(), "HardLevelRoutine");
    } else {
        StartPlayEnd();
    }
}

// Holds back StartPlayEnd, and with it the level clock, for 0.2 + 2.0 + 0.5 = 2.7 seconds, so the
// banner costs no playing time.
engine::Routine MainGameUIView::HardLevelRoutine() {
    MetaScreens::SetShown(HardLevel, true);
    MetaScreens::SetShown(HardLevelAnim, true);
    if (HardLevelAnim)
        if (auto* anim = HardLevelAnim->GetComponent<skeleton::SkeletonGraphic>()) {
            anim->startingAnimation = "animation";
            // The skeleton data is loaded only when the widget has none that is valid; the
            // animation name is set first so that it is in place when Initialize runs.
            if (!anim->IsValid()) RSkeletonDataAssetLoader::SetSkeletonDataAsset(anim, HardLevelSkeletonPath, nullptr);
            anim->Initialize(true);
        }
    MetaScreens::PlaySound(AudioId::HardLevel);
    co_await engine::WaitForSeconds{0.2f};
    MetaScreens::SetShown(HardLevelText, true);
    co_await engine::WaitForSeconds{2.0f};
    MetaScreens::SetShown(HardLevelText, false);
    co_await engine::WaitForSeconds{0.5f};
    MetaScreens::SetShown(HardLevel, false);
    MetaScreens::SetShown(HardLevelAnim, false);
    StartPlayEnd();
}

void MainGameUIView::StartPlayEnd() {
    GameModel* game = GameModel::Instance();
    if (Level() > 1) {
        // A freeze still running from before continues first; the level clock then starts when
        // FreezeTick reaches zero.
        if (FreezeSeconds > 0) {
            ResumeFreeze();
        } else {
            StartClock();
        }
        for (const auto& button : {Pause, NoADButton, HintButton, FrozenButton, UndoButton, ShuffleButton}) MetaScreens::SetShown(button, true);
        // The loop above shows the ad button in any case, so this has to follow it to hide the
        // button again where it does not belong.
        RefreshRemoveAD();
        NoPickSeconds = 0;
    }
    game->IsPaused = false;
    MetaScreens::SetShown(Pause, true);
    game->HideNative();
    GameIsFinish = false;
    // Comes last because ShowGuide may pause the game, which the `IsPaused = false` above would
    // otherwise undo.
    if (Level() == 5 || Level() == 10) ShowGuide();
}

// --- level clock and idle timers ---

void MainGameUIView::StartClock() {
    CountDownTimeManager* countdowns = Countdowns();
    // The old entry goes first, so repeated calls do not stack countdowns. The new one starts from
    // LeftSeconds, which IntDelegate updates on each tick, so a resumed clock goes on where it
    // stopped.
    countdowns->RemoveFromTimeCalc(CountDownKey);
    // The countdown manager can outlive this screen; once the view is gone the callback finds
    // `self` empty and removes its own key.
    engine::Ref<MainGameUIView> self(this);
    countdowns->AddEveryDelegateToTimeCalc(CountDownKey, static_cast<float>(GameModel::Instance()->LeftSeconds),
                                           [self](int x) {
                                               if (self) {
                                                   self->IntDelegate(x);
                                               } else {
                                                   Countdowns()->RemoveFromTimeCalc(CountDownKey);
                                               }
                                           });
}

// One tick of the level clock. It stores and shows the seconds left, fails the level at zero, and
// counts the seconds without a pick that trigger the automatic hint and the glow.
void MainGameUIView::IntDelegate(int secondsLeft) {
    if (!TimeText) {
        Countdowns()->RemoveFromTimeCalc(CountDownKey);
        return;
    }
    GameModel* game = GameModel::Instance();
    game->LeftSeconds = secondsLeft;
    MetaScreens::SetLabel(TimeText, SystemTimeManager::GetTimeHourMinuteSecondFormat(secondsLeft));
    if (game->LeftSeconds <= 0 && !game->IsPaused) {
        // Setting the pause first keeps the timeout from being handled twice. The Failed status
        // also stops OnApplicationFocus from resuming the level; GameContinue with flag 1 sets it
        // back to Start.
        game->IsPaused = true;
        game->Status = GameStatus::Failed;
        Countdowns()->RemoveFromTimeCalc(CountDownKey);
        MetaScreens::Open(UIDefine::Name::OutOfBox, {1});
    } else if (game->LeftSeconds <= 10 && !game->IsPaused) {
        MetaScreens::PlaySound(AudioId::TickTime);
    }
    const int level = Level();
    // On levels 2 to 6 the hint is asked for when the count stands at exactly 4. The test is for
    // equality, so it comes once per idle stretch and not again on later ticks.
    if (level > 1 && level <= 6 && NoPickSeconds == 4) Signals().AutoHintSignal.Dispatch();
    if (level > 4 && NoPickSeconds == 10) ShowGlow(true);
    // Raised after the tests, so the tick that starts the glow at 10 leaves the count at 11;
    // PickOneModel relies on this with its test for more than 10. While the clock is paused or
    // frozen no ticks come and the count stands still.
    NoPickSeconds += 1;
}

void MainGameUIView::PickOneModel(MahjongControl*, bool) {
    // The glow has to be hidden before the count is reset, because ShowGlow does nothing at a
    // count of 9 or less.
    if (NoPickSeconds > 10) ShowGlow(false);
    NoPickSeconds = 0;
}

void MainGameUIView::ShowGlow(bool show) {
    // The guard holds for hiding as well as showing. It is also what ends the pulse: after a pick
    // the count is small again, so the next ShowGlow(true) from PulseHintGlow returns here.
    if (NoPickSeconds <= 9 || Level() <= 4 || GameIsFinish || !GameModel::Instance()->IsUnlockItemHint()) return;
    if (!show) {
        MetaScreens::SetShown(HintImageGlow, false);
        return;
    }
    MetaScreens::SetShown(HintImageGlow, true);
    PulseHintGlow();
}

void MainGameUIView::PulseHintGlow() {
    if (!HintImageGlow) return;
    // One pulse fades to HideColor in 0.3 seconds and back to ShowColor in 0.5, then calls
    // ShowGlow(true), which decides whether another follows. Each step tests `self`, since the
    // view may be destroyed between them.
    engine::Ref<MainGameUIView> self(this);
    engine::Image* glow = HintImageGlow.Get();
    TweenBase::DoColor(glow, glow->color, HideColor, 0.3f).OnComplete([self] {
        if (!self || !self->HintImageGlow) return;
        TweenBase::DoColor(self->HintImageGlow.Get(), self->HideColor, self->ShowColor, 0.5f).OnComplete([self] {
            if (self) self->ShowGlow(true);
        });
    });
}

// --- combo multiplier and stars ---

float MainGameUIView::GetMaxCountDownTime() const {
    // The combo window shrinks by half a second per step and stops at 2 seconds: a multiplier of 1
    // gives 4.0, 2 gives 3.5, and from 5 on it stays at 2.0.
    return std::max(4.5f - 0.5f * static_cast<float>(GameModel::Instance()->StarMultiple), 2.0f);
}

// Handles one cleared triple: it sends out as many stars as the multiplier says, then raises the
// multiplier. The first triple of a combo brings 1 star and the next 2. Without a 3D camera no
// stars fly, but the combo still grows.
void MainGameUIView::DeleteModelHandler(engine::Vector3 mergePoint) {
    GameModel* game = GameModel::Instance();
    if (engine::Camera* camera = game->Camera3D.Get()) {
        engine::Vector3 screen = camera->WorldToScreenPoint(mergePoint);
        ShowStarFrom({screen.x, screen.y}, game->StarMultiple);
    }
    game->StarMultiple += 1;
    // Computed from the raised multiplier, so after the first triple the player has 3.5 seconds
    // for the next one. The bar that ResetValue empties is filled again by the next UpdateView.
    MaxCountDownTime = CountDownTime = GetMaxCountDownTime();
    ResetValue();
}

// Drains the combo window. While time is left only the bar moves; when it runs out the multiplier
// falls back to 1 and the labels are redrawn once, after which the zero CountDownTime keeps the
// method idle.
void MainGameUIView::UpdateView(float deltaSeconds) {
    if (!IsPlaying || CountDownTime <= 0) return;
    CountDownTime -= deltaSeconds;
    if (CountDownTime > 0) {
        if (TimeProgressBar && MaxCountDownTime > 0) TimeProgressBar->SetValue(CountDownTime / MaxCountDownTime);
        return;
    }
    CountDownTime = 0;
    GameModel::Instance()->StarMultiple = 1;
    MaxCountDownTime = GetMaxCountDownTime();
    ResetValue();
}

void MainGameUIView::ResetValue() {
    GameModel* game = GameModel::Instance();
    // Only the bar is cleared, not CountDownTime, so a call in the middle of a combo, as from
    // StarArrived, is corrected by the next UpdateView.
    if (TimeProgressBar) TimeProgressBar->SetValue(0);
    MetaScreens::SetLabel(StarText, std::to_string(game->StarCount));
    MetaScreens::SetLabel(TimeProgressBarText, "X" + std::to_string(game->StarMultiple));
}

engine::Vector2 MainGameUIView::ScreenPointOf(engine::SceneObject* go) const {
    // A missing object gives the point (0, 0) instead of failing; GameFinish passes TimeImage
    // without a test.
    if (!go) return {};
    return engine::RectTransformUtility::WorldToScreenPoint(UIModel::Instance()->UI2DCamera.Get(), go->GetTransform()->Position());
}

// Sends `count` stars from a screen point to the star counter along a curve. Both ends are
// converted into the star layer's local space and put on Point1 and Point3, whose world positions
// then give the path.
void MainGameUIView::ShowStarFrom(engine::Vector2 screenPoint, int count) {
    if (count <= 0 || !StarEffectLayer || !Point1 || !Point3 || !StarImage) return;
    auto* layer = dynamic_cast<engine::RectTransform*>(StarEffectLayer->GetTransform());
    engine::Camera* camera = UIModel::Instance()->UI2DCamera.Get();
    engine::Vector2 start, end;
    if (!layer || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(layer, screenPoint, camera, start) ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(layer, ScreenPointOf(StarImage->GetSceneObject()), camera,
                                                                   end)) {
        // No star flies, and only stars that fly are waited for.
        return;
    }
    // All stars are counted before the first one leaves, so GameFinish sees them as pending and an
    // early landing does not bring the count to zero while others still wait for launch.
    PlayStarCount += count;
    Point1->SetLocalPosition({start.x, start.y, 0});
    Point3->SetLocalPosition({end.x, end.y, 0});
    const engine::Vector3 p0 = Point1->Position(), p2 = Point3->Position();
    const bool startHigher = p0.y > p2.y;
    // The bend of the curve takes x from the higher end and y from the lower one. From (0, 0) to
    // (4, 8) it is (4, 0), so the star first moves sideways and then climbs.
    const engine::Vector3 p1(startHigher ? p0.x : p2.x, startHigher ? p2.y : p0.y, startHigher ? p2.z : p0.z);
    std::vector<engine::Vector3> path;
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        // A quadratic Bézier curve in ten steps; the start is left out because LaunchStars places
        // the star there. In the example above, t = 0.5 gives (3, 2), and t = 1 lands exactly on
        // the end.
        path.push_back(p0 * ((1 - t) * (1 - t)) + p1 * (2 * t * (1 - t)) + p2 * (t * t));
    }
    // The duration grows with the straight distance, so 6 units take 2 seconds whatever the bend.
    const float flightTime = engine::Vector3::Distance(p0, p2) / 3.0f;
    // Up to 5 stars leave 0.2 seconds apart, 8 leave 0.125 apart, and from 10 on the gap is 0.1,
    // so ten stars are launched within 0.9 seconds.
    const float interval = count >= 10 ? 0.1f : std::min(1.0f / static_cast<float>(count), 0.2f);
    StartRoutine(LaunchStars(p0, std::move(path), flightTime, interval, count));
}

engine::SceneObject* MainGameUIView::TakeStar() {
    // An inactive star is free for reuse, so the pool grows only when all its stars are in flight.
    // The caller must activate the star before asking for another, or it would get the same one
    // again.
    for (const auto& star : _starPool)
        if (star && !star->ActiveSelf()) return star.Get();
    if (!StarPrototype) return nullptr;
    engine::SceneObject* star = engine::SceneObject::Instantiate(StarPrototype.Get(), StarEffectLayer->GetTransform());
    _starPool.emplace_back(star);
    return star;
}

// Start and path are taken by value because the routine is suspended between stars, long after
// ShowStarFrom has returned.
engine::Routine MainGameUIView::LaunchStars(engine::Vector3 start, std::vector<engine::Vector3> path, float flightTime,
                                            float interval, int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) co_await engine::WaitForSeconds{interval};
        engine::SceneObject* star = TakeStar();
        if (!star) {
            // Nothing to fly with: the star counts as landed.
            StarArrived(nullptr);
            continue;
        }
        engine::Transform* t = star->GetTransform();
        // A reused star still has the place and scale of its last flight, so both are reset before
        // it is shown.
        t->SetPosition(start);
        t->SetLocalScale({1, 1, 1});
        star->SetActive(true);
        engine::Ref<engine::Transform> ref(t);
        engine::Ref<MainGameUIView> self(this);
        engine::Ref<engine::SceneObject> starRef(star);
        // The path tween alone reports the landing; the scale tween below runs for the same time
        // and has no completion step.
        tween::Tweens::ToPath([ref] { return ref ? ref->Position() : engine::Vector3(); },
                              [ref](engine::Vector3 v) { if (ref) ref->SetPosition(v); }, path, flightTime)
            .SetEase(tween::Ease::InSine)
            .SetTarget(star)
            .OnComplete([self, starRef] {
                if (self) self->StarArrived(starRef.Get());
            });
        tween::Tweens::To<engine::Vector3>([ref] { return ref ? ref->LocalScale() : engine::Vector3(); },
                                           [ref](engine::Vector3 v) { if (ref) ref->SetLocalScale(v); }, StarScaleV3,
                                           flightTime)
            .SetTarget(star);
    }
}

void MainGameUIView::StarArrived(engine::SceneObject* star) {
    if (StarImage) {
        engine::Ref<engine::Transform> icon(StarImage->GetTransform());
        auto get = [icon] { return icon ? icon->LocalScale() : engine::Vector3(); };
        auto set = [icon](engine::Vector3 v) { if (icon) icon->SetLocalScale(v); };
        // The icon returns to a fixed scale rather than the one it has now, so stars landing
        // during a bounce cannot make it grow or shrink for good.
        const engine::Vector3 rest = StarScaleV3;
        tween::Tweens::To<engine::Vector3>(get, set, StarImageScale, 0.1f).SetTarget(icon.Get()).OnComplete([get, set, rest, icon] {
            if (icon) tween::Tweens::To<engine::Vector3>(get, set, rest, 0.05f).SetTarget(icon.Get());
        });
    }
    if (StarEffect) StarEffect->Play();
    // Switching the star off is what returns it to the pool for TakeStar.
    if (star) star->SetActive(false);
    GameModel* game = GameModel::Instance();
    game->StarCount += 1;
    ResetValue();
    PlayStarCount = std::max(PlayStarCount - 1, 0);
    // The last landing leads on only after the win. During play the count also falls to zero
    // between combos, and nothing more happens then.
    if (PlayStarCount == 0 && GameIsFinish) GotoNextlevel();
}

// --- win ---

void MainGameUIView::GameFinish() {
    GameModel* game = GameModel::Instance();
    // Set before any bonus star is launched, so that the last landing in StarArrived leads on to
    // the next level.
    GameIsFinish = true;
    // Kept in a local because SetLevel below changes what Level() returns.
    const int won = Level();
    TotalTime = game->CurrentLevelData ? game->CurrentLevelData->Seconds : 0;
    // With 300 seconds in total and 120 left, 180 were used. The lower limit matters when
    // GameContinue has set the clock to 60 on a level with a shorter total, as the difference
    // would be negative.
    UsedTime = std::max(TotalTime - game->LeftSeconds, 0);
    SpriteManager::GetSingleton()->SendLevelFinishEvent(won, UsedTime, TotalTime, 0,
                                                         game->CurrentLevelData ? game->CurrentLevelData->PairCount : 0);
    // The win is saved as it is declared: a quit or a kill while the stars fly keeps it.
    PlayerModel::Instance()->SetLevel(MathUtils::SafeAddInt(won, 1));
    MetaScreens::PlaySound(AudioId::PassLevel);
    if (won > 2) {
        // One bonus star per full ten seconds left, between 1 and 10: 95 seconds give 9, 7 seconds
        // give 1, and 110 or more give 10. Levels 1 and 2 give none.
        int n = game->LeftSeconds < 110 ? game->LeftSeconds / 10 : 10;
        n = std::max(n, 1);
        ShowStarFrom(ScreenPointOf(TimeImage.Get()), n);
    }
    // With nothing in flight the next level comes at once, else with the last star.
    if (PlayStarCount == 0) GotoNextlevel();
}

void MainGameUIView::GotoNextlevel() {
    PlayerModel* player = PlayerModel::Instance();
    // GameFinish has already saved the win, so this is the level to come: winning level 3 gives 4
    // and opens the star claim, winning level 5 gives 6 and opens the piggy bank.
    const int level = player->Level();
    GameModel* game = GameModel::Instance();
    // The first popup of the chain piggy bank -> star claim -> level complete; a popup that is
    // not built yet is passed over, so that a won level always leads on.
    if (level >= 6 && UIDefine::IsBuilt(UIDefine::Name::AddPiggyBank)) {
        game->ResetUnlockCard();
        MetaScreens::Open(UIDefine::Name::AddPiggyBank);
    } else if (level >= 4 && UIDefine::IsBuilt(UIDefine::Name::ClaimStar)) {
        game->ResetUnlockCard();
        MetaScreens::Open(UIDefine::Name::ClaimStar);
    } else {
        MetaScreens::Open(UIDefine::Name::LevelComplete);
    }
    GameReportManager::Instance()->AddLevel();
    SpriteManager::GetSingleton()->SendLevelUpEvent(level);
}

// --- pause and resume ---

void MainGameUIView::PauseGame() {
    // Removing both countdowns loses no more than the running second, because LeftSeconds and
    // FreezeSeconds keep the last tick and GameContinue starts from them.
    Countdowns()->RemoveFromTimeCalc(CountDownKey);
    Countdowns()->RemoveFromTimeCalc(FreezeKey);
    GameModel::Instance()->IsPaused = true;
}

// Undoes PauseGame. Flag 1 also grants 60 seconds and sets the status back to Start after a
// failure; the other values passed here, 2 from the mediator and 3 from a regained focus, only
// resume. A finished level is left alone, so its clock does not start again while the stars fly.
void MainGameUIView::GameContinue(int flag) {
    if (GameIsFinish) return;
    GameModel* game = GameModel::Instance();
    game->IsPaused = false;
    if (flag == 1) {
        game->LeftSeconds = 60;
        game->Status = GameStatus::Start;
    }
    // Freeze and level clock must not run together, so a freeze in progress comes first, and
    // FreezeTick starts the clock when it ends.
    if (FreezeSeconds > 0) {
        ResumeFreeze();
    } else if (Level() > 1) {
        StartClock();
    }
    ResetItemCount();
}

void MainGameUIView::OnApplicationFocus(bool focused) {
    MatchBaseUIView::OnApplicationFocus(focused);
    // Losing or gaining the focus has no effect on a failed level, whose status is no longer
    // Start, or on level 1, which has no clock.
    if (GameModel::Instance()->Status != GameStatus::Start || Level() <= 1) return;
    if (focused) {
        GameContinue(3);
    } else {
        PauseGame();
    }
}

// --- freeze ---

void MainGameUIView::FrozenGame() {
    // A tap during a running freeze is ignored, so it neither spends a second item nor extends the
    // time.
    if (FreezeSeconds > 0) return;
    PlayerModel* player = PlayerModel::Instance();
    if (player->GetItemCnt(GameItem::Freeze) <= 0) {
        // With none in stock the level waits behind the purchase popup, and nothing is spent or
        // frozen.
        PauseGame();
        MetaScreens::Open(UIDefine::Name::BuyProps, {GameItem::Freeze, FrozenButton ? FrozenButton->GetTransform() : nullptr});
        return;
    }
    Countdowns()->RemoveFromTimeCalc(CountDownKey);
    // Has to be set before ResumeFreeze, which returns at once when no seconds are left.
    FreezeSeconds = FreezeDurationSeconds;
    MetaScreens::SetShown(FrozenTrans, true);
    MetaScreens::SetShown(FrozenImageGrey, true);
    player->ChangeItemCnt(GameItem::Freeze, -1, true);
    // Sent after the item is taken, so the count in the event is what remains: 2 for a player who
    // had 3.
    SpriteManager::GetSingleton()->SendSpendToolEvent(1, player->GetItemCnt(GameItem::Freeze), "freeze", "useFreeze");
    ResetItemCount();
    if (FrozenImageGrey) {
        engine::Ref<engine::Image> grey = FrozenImageGrey;
        // The shrinking fill is only for show; it is FreezeTick that ends the freeze and hides the
        // image.
        TweenBase::DoValueActing([grey](float v) { if (grey) grey->SetFillAmount(v); }, 1, 0,
                                 static_cast<float>(FreezeDurationSeconds), tween::Ease::Linear, 0, nullptr);
    }
    ResumeFreeze();
}

void MainGameUIView::ResumeFreeze() {
    if (FreezeSeconds <= 0) return;
    engine::Ref<MainGameUIView> self(this);
    // Starts from the seconds still left, so one method serves both a new freeze and one
    // interrupted by a pause. As with the level clock, the callback removes its key once the view
    // is gone.
    Countdowns()->AddEveryDelegateToTimeCalc(FreezeKey, static_cast<float>(FreezeSeconds), [self](int x) {
        if (self) {
            self->FreezeTick(x);
        } else {
            Countdowns()->RemoveFromTimeCalc(FreezeKey);
        }
    });
}

void MainGameUIView::FreezeTick(int secondsLeft) {
    // Stored on each tick, because a pause drops the countdown and this field is then the only
    // record of the time left.
    FreezeSeconds = secondsLeft;
    if (secondsLeft > 0) return;
    FreezeSeconds = 0;
    Countdowns()->RemoveFromTimeCalc(FreezeKey);
    MetaScreens::SetShown(FrozenTrans, false);
    // If the game is paused at this point the clock stays off. GameContinue will then find
    // FreezeSeconds at zero and start it.
    if (!GameModel::Instance()->IsPaused) StartClock();
    MetaScreens::SetShown(FrozenImageGrey, false);
    MatchModel::Instance()->CheckOpenBuyFullTool(GameItem::Freeze);
}

// --- boosters ---

void MainGameUIView::InitToolButtons() {
    GameModel* game = GameModel::Instance();
    // The level numbers in the lock labels are plain text, while the unlocked flags come from
    // GameModel, so a changed unlock level has to be changed in both places.
    const ToolWidgets tools[] = {
        {GameItem::Hint, game->IsUnlockItemHint(), HintText, HintImage, &HintImageGlow, HintAddImage, HintLock, HintLockText, "Lv 5"},
        {GameItem::Undo, game->IsUnlockItemUndo(), UndoText, UndoImage, &UndoImageGlow, UndoAddImage, UndoLock, UndoLockText, "Lv 8"},
        {GameItem::Freeze, game->IsUnlockItemFrozen(), FrozenText, FrozenImage, nullptr, FrozenAddImage, FrozenLock, FrozenLockText, "Lv 10"},
        {GameItem::Shuffle, game->IsUnlockItemShuffle(), ShuffleText, ShuffleImage, nullptr, ShuffleAddImage, ShuffleLock, ShuffleLockText, "Lv 13"},
    };
    for (const ToolWidgets& tool : tools) {
        MetaScreens::SetShown(tool.label, tool.unlocked);
        // The undo icon also needs a picked tile to take back; GamePickedCountChange keeps it up
        // to date during play.
        const bool iconShown = tool.unlocked && (tool.item != GameItem::Undo || game->PickedCount > 0);
        MetaScreens::SetShown(tool.icon, iconShown);
        if (tool.glow) MetaScreens::SetShown(*tool.glow, tool.unlocked);
        // Hidden for now; ResetItemCount shows it where an unlocked booster has run out.
        MetaScreens::SetShown(tool.add, false);
        MetaScreens::SetShown(tool.lock, !tool.unlocked);
        if (!tool.unlocked) MetaScreens::SetLabel(tool.lockText, tool.lockLabel);
    }
}

void MainGameUIView::ResetItemCount() {
    GameModel* game = GameModel::Instance();
    PlayerModel* player = PlayerModel::Instance();
    const std::pair<GameItem, bool> unlocked[] = {{GameItem::Hint, game->IsUnlockItemHint()},
                                                  {GameItem::Undo, game->IsUnlockItemUndo()},
                                                  {GameItem::Freeze, game->IsUnlockItemFrozen()},
                                                  {GameItem::Shuffle, game->IsUnlockItemShuffle()}};
    for (auto [item, open] : unlocked) {
        // Locked boosters keep the look InitToolButtons gave them, without a count or an add sign.
        if (!open) continue;
        const engine::Ref<engine::Text>& label = item == GameItem::Hint ? HintText
                                                 : item == GameItem::Undo ? UndoText
                                                 : item == GameItem::Freeze ? FrozenText
                                                                            : ShuffleText;
        const engine::Ref<engine::Image>& add = item == GameItem::Hint ? HintAddImage
                                                : item == GameItem::Undo ? UndoAddImage
                                                : item == GameItem::Freeze ? FrozenAddImage
                                                                           : ShuffleAddImage;
        const int count = player->GetItemCnt(item);
        // Until GetHaveUse is true for the item, the label reads as a free offer instead of a
        // number. The add sign below depends on the count alone.
        MetaScreens::SetLabel(label, player->GetHaveUse(item) ? std::to_string(count) : LanguageManager::ToContent(LanguageId::FREE_GET));
        MetaScreens::SetShown(add, count == 0);
    }
}

void MainGameUIView::GamePickedCountChange(int count) {
    if (!GameModel::Instance()->IsUnlockItemUndo()) return;
    // With nothing picked there is nothing to undo, so the icon disappears at zero.
    MetaScreens::SetShown(UndoImage, count > 0);
    ShowUndoGlow();
}

void MainGameUIView::ShowUndoGlow() {
    GameModel* game = GameModel::Instance();
    // The pulse runs only while exactly two tiles are picked. The flag keeps a second pulse from
    // starting on the same image when the count changes during the first.
    if (IsUndoGlowShowing || !game->IsUnlockItemUndo() || game->PickedCount != 2 || !UndoImage) return;
    IsUndoGlowShowing = true;
    engine::Ref<MainGameUIView> self(this);
    TweenBase::DoColor(UndoImage.Get(), UndoImage->color, HideColor, 0.3f).OnComplete([self] {
        if (!self || !self->UndoImage) return;
        TweenBase::DoColor(self->UndoImage.Get(), self->HideColor, self->ShowColor, 0.5f).OnComplete([self] {
            if (!self) return;
            // The flag must be cleared before the call, or the guard at the top would stop the
            // repeat. The call tests the picked count again, so the pulse ends by itself after the
            // count has moved away from 2.
            self->IsUndoGlowShowing = false;
            self->ShowUndoGlow();
        });
    });
}

void MainGameUIView::RefreshRemoveAD() {
    // The entry opens the ad-removal offer, so it needs that screen.
    MetaScreens::SetShown(NoADButton, !ShopManager::Instance()->IsBuyRemoveAD() && Level() != 1 &&
                                          UIDefine::IsBuilt(UIDefine::Name::RemoveAD));
}

void MainGameUIView::ShowGuide() {
    PlayerModel* player = PlayerModel::Instance();
    struct Guide {
        int level;
        GuideID id;
        GuideType type;
        LanguageId text;
        GameItem item;
        const engine::Ref<EventTriggerListener>& target;
    };
    // One row per guided level; the loop shows at most one guide and returns.
    const Guide guides[] = {
        {5, GuideID::ClickHintTool, GuideType::LeftBottomTextHand, LanguageId::GuideInfoHint, GameItem::Hint, HintButton},
        {10, GuideID::ClickFreezeTool, GuideType::RightBottomTextHand, LanguageId::GuideInfoFreeze, GameItem::Freeze, FrozenButton},
    };
    for (const Guide& g : guides) {
        if (Level() != g.level || player->HaveGuide(g.id)) continue;
        // A player without the item is given one, so the tap the guide asks for uses the booster
        // and does not open the purchase popup.
        if (player->GetItemCnt(g.item) <= 0) {
            player->ChangeItemCnt(g.item, 1, true);
            ResetItemCount();
        }
        player->ShowGuide(g.id, g.type, LanguageManager::ToContent(g.text), g.target ? g.target->GetSceneObject() : nullptr);
        // The level waits while the guide is up; tapping the guided button finishes the guide and
        // resumes play through the mediator.
        PauseGame();
        return;
    }
}

void MainGameUIView::OnDestroy() {
    // The countdowns are process-wide and keyed: a destroyed screen's clock stops with it.
    Countdowns()->RemoveFromTimeCalc(CountDownKey);
    // The callbacks would also drop their keys on the next tick after the view is gone; removing
    // them here does not wait for that.
    Countdowns()->RemoveFromTimeCalc(FreezeKey);
    MatchBaseUIView::OnDestroy();
}
