#pragma once
// The level screen: the heads-up display over the board while a level is played. Besides the
// labels and buttons it owns the level clock (its end opens the out-of-box popup), the freeze
// booster, the idle hint and glow, the combo multiplier with its shrinking window, the stars
// that fly to the counter, and the win flow that raises the level and picks the next popup. It
// talks to the board only through the game signals and the level state in GameModel.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class MahjongControl;

class MainGameUIView : public MatchBaseUIView {
public:
    static constexpr const char* CountDownKey = "GameCountDown";
    static constexpr const char* FreezeKey = "GameFreeze";
    static constexpr int FreezeDurationSeconds = 10;
    // The hard-level banner's skeleton animation.
    static constexpr const char* HardLevelSkeletonPath = "UI/Skeletons/HardLevelBanner";

    // Buttons.
    engine::Ref<EventTriggerListener> Pause, NoADButton, HintButton, UndoButton, FrozenButton, ShuffleButton;
    // Labels.
    engine::Ref<engine::Text> LevelText, StarText, TimeText, TimeProgressBarText;
    engine::Ref<engine::Text> HintText, UndoText, FrozenText, ShuffleText;
    engine::Ref<engine::Text> HintLockText, UndoLockText, FrozenLockText, ShuffleLockText;
    engine::Ref<engine::Text> HardLevelText, HardLevelTextText;
    // Images.
    engine::Ref<engine::Image> StarImage, HintImage, HintImageGlow, HintAddImage, UndoImage, UndoImageGlow, UndoAddImage;
    engine::Ref<engine::Image> FrozenImage, FrozenImageGrey, FrozenAddImage, ShuffleImage, ShuffleAddImage;
    // Groups and markers.
    engine::Ref<engine::SceneObject> HintLock, UndoLock, FrozenLock, ShuffleLock, TopObj, TopCenterObj, TimeObj, TimeImage;
    engine::Ref<engine::SceneObject> StarEffectLayer, HardLevel, HardLevelAnim, StarPrototype;
    engine::Ref<engine::Slider> TimeProgressBar;
    engine::Ref<engine::ParticleSystem> StarEffect;
    engine::Ref<engine::RectTransform> FrozenTrans, Point1, Point3;
    std::vector<engine::Ref<engine::RectTransform>> FrozenTransImgs;

    // State of the level on the screen.
    float CountDownTime = 0;     // seconds left in the combo window; 0: no window
    float MaxCountDownTime = 0;  // the window's full length
    bool IsPlaying = false;
    int FreezeSeconds = 0;
    bool HaveInited = false;
    engine::Color HideColor{1, 1, 1, 0};
    engine::Color ShowColor{1, 1, 1, 1};
    bool IsUndoGlowShowing = false;
    int NoPickSeconds = 0;
    int TotalTime = 0, UsedTime = 0;
    int PlayStarCount = 0;  // stars in flight
    bool GameIsFinish = false;
    engine::Vector3 StarScaleV3{0.6f, 0.6f, 1};
    engine::Vector3 StarImageScale{0.72f, 0.48f, 1};

    void InitAfterShow() override;
    void UpdateView(float deltaSeconds) override;

    // A level starts: the level is the player's, whatever the argument says.
    void StartGame(int level);
    void ShowHardLevelEffect();
    void StartPlayEnd();
    // One tick of the level clock with the whole seconds left.
    void IntDelegate(int secondsLeft);
    void PickOneModel(MahjongControl* tile, bool byHint);
    void ShowGlow(bool show);
    void DeleteModelHandler(engine::Vector3 mergePoint);
    float GetMaxCountDownTime() const;
    void ResetValue();
    void ShowStarFrom(engine::Vector2 screenPoint, int count);
    void GameFinish();
    void GotoNextlevel();
    void PauseGame();
    // 1: continue after a time-out; 2: after a full tray or a booster press; 3: focus regained.
    void GameContinue(int flag);
    void FrozenGame();
    void InitToolButtons();
    void ResetItemCount();
    void GamePickedCountChange(int count);
    void ShowUndoGlow();
    void RefreshRemoveAD();
    void ResetFrozenTrans();
    void ShowGuide();

    static void InjectFields(AutoUIInjectTable<MainGameUIView>& t);

protected:
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void StartClock();
    void ResumeFreeze();
    void FreezeTick(int secondsLeft);
    engine::Routine HardLevelRoutine();
    engine::Routine LaunchStars(engine::Vector3 start, std::vector<engine::Vector3> path, float flightTime, float interval,
                                int count);
    engine::SceneObject* TakeStar();
    void StarArrived(engine::SceneObject* star);
    void PulseHintGlow();
    // The screen point of a UI object through the UI camera.
    engine::Vector2 ScreenPointOf(engine::SceneObject* go) const;
    static int Level();

    std::vector<engine::Ref<engine::SceneObject>> _starPool;
    bool _screenFitted = false;
    // The frame of the last level start: the show hook and the start signal of one open run it once.
    long long _startFrame = -1;
    int _startLevel = -1;
};
AUTO_UI_INJECT(MainGameUIView);
