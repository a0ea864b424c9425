// The level screen's own rules, on the screen the game builds from its template when a level is
// played from Home: the combo multiplier, the flying stars, the bonus stars and the popup after a
// win, the freeze, the idle hint and glow, and the booster buttons.
#include "game/level/hud/MainGameUIView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/context/GameSignalManager.h"
#include "tests/game/meta/StartedGame.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

class MainGameUIViewTest : public StartedGameTest {
protected:
    void Play(int level) {
        ASSERT_NO_FATAL_FAILURE(PlayFromHome(level));
        view = dynamic_cast<MainGameUIView*>(ViewOf(Name::MainGame));
        ASSERT_NE(view, nullptr);
    }
    // A triple leaving the tray at a tile of the board, as the board reports it.
    void Triple() { Signals().DeleteOnePairSignal.Dispatch(board->BoardTiles().front()->GetTransform()->Position()); }
    // Game seconds at which each star of the counter landed, from now until none is in flight.
    std::vector<float> Landings(float limitSeconds = 30) {
        std::vector<float> at;
        const float start = engine::Time::Seconds();
        int stars = GameModel::Instance()->StarCount;
        while (engine::Time::Seconds() - start < limitSeconds) {
            Runtime().Step(kFrame);
            for (; stars < GameModel::Instance()->StarCount; ++stars) at.push_back(engine::Time::Seconds() - start);
            if (view->PlayStarCount == 0) break;
        }
        return at;
    }
    std::string Label(const engine::Ref<engine::Text>& text) const { return text ? text->text() : "<none>"; }
    static bool ShownNow(const engine::Ref<engine::SceneObject>& go) { return go && go->ActiveInHierarchy(); }
    template <class C>
    static bool ShownNow(const engine::Ref<C>& c) {
        return c && c->GetSceneObject()->ActiveInHierarchy();
    }
    void SetCount(GameItem item, int count) {
        PlayerModel* player = PlayerModel::Instance();
        player->ChangeItemCnt(item, count - player->GetItemCnt(item), true);
    }

    MainGameUIView* view = nullptr;
};

}  // namespace

TEST_F(MainGameUIViewTest, TriplesInTheirWindowsRaiseTheMultiplierAndItsWindowShrinks) {
    ASSERT_NO_FATAL_FAILURE(Play(3));
    GameModel* game = GameModel::Instance();
    EXPECT_EQ(Label(view->TimeProgressBarText), "X1");
    for (int i = 0; i < 3; ++i) {
        Triple();
        Wait(0.5f);
    }
    EXPECT_EQ(game->StarMultiple, 4);
    EXPECT_EQ(Label(view->TimeProgressBarText), "X4");
    EXPECT_FLOAT_EQ(view->MaxCountDownTime, 2.5f);
    Landings();
    EXPECT_EQ(game->StarCount, 1 + 2 + 3);
    EXPECT_EQ(Label(view->StarText), "6");
    // The window runs out: the next triple gives one star again.
    Wait(2.6f);
    EXPECT_EQ(game->StarMultiple, 1);
    EXPECT_EQ(Label(view->TimeProgressBarText), "X1");
    Triple();
    EXPECT_FLOAT_EQ(view->MaxCountDownTime, 3.5f);
    Wait(3.6f);
    EXPECT_EQ(game->StarMultiple, 1);
    Triple();
    Landings();
    EXPECT_EQ(game->StarCount, 6 + 1 + 1);
}

TEST_F(MainGameUIViewTest, StarsLaunchOneIntervalApartByHowManyFly) {
    ASSERT_NO_FATAL_FAILURE(Play(3));
    const engine::Vector3 point = board->Camera3D->WorldToScreenPoint(board->BoardTiles().front()->GetTransform()->Position());
    struct Case {
        int count;
        float interval;
    } cases[] = {{3, 0.2f}, {7, 1.0f / 7}, {12, 0.1f}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        view->ShowStarFrom({point.x, point.y}, c.count);
        EXPECT_EQ(view->PlayStarCount, c.count);
        std::vector<float> at = Landings();
        ASSERT_EQ(static_cast<int>(at.size()), c.count);
        // Every star flies the same path in the same time: they land as they were launched.
        for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], c.interval, 1.5f * kFrame) << i;
    }
}

TEST_F(MainGameUIViewTest, AWinGivesBonusStarsByTheTimeLeftThenThePopupOfTheNewLevel) {
    ASSERT_NO_FATAL_FAILURE(Play(3));
    GameModel* game = GameModel::Instance();
    PlayerModel* player = PlayerModel::Instance();
    const Name afterFive = UIDefine::IsBuilt(Name::AddPiggyBank) ? Name::AddPiggyBank : Name::ClaimStar;
    struct Case {
        int won, secondsLeft, bonus;
        Name next;
    } cases[] = {{3, 5, 1, Name::ClaimStar},      {3, 109, 10, Name::ClaimStar}, {3, 200, 10, Name::ClaimStar},
                 {2, 80, 0, Name::LevelComplete}, {5, 34, 3, afterFive},         {1, 0, 0, Name::LevelComplete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.won << ", " << c.secondsLeft << " s left");
        player->SetLevel(c.won);
        view->GameIsFinish = false;
        const int stars = game->StarCount;
        opened.clear();
        // As the board declares a win: the clocks stop first.
        Signals().Pause3DGameSignal.Dispatch();
        game->LeftSeconds = c.secondsLeft;
        Signals().Finish3DGameSignal.Dispatch();
        EXPECT_EQ(player->Level(), c.won + 1);
        EXPECT_EQ(view->PlayStarCount, c.bonus);
        // The popup waits for the last star.
        if (c.bonus > 0) {
            EXPECT_TRUE(opened.empty());
        }
        Landings();
        EXPECT_EQ(game->StarCount, stars + c.bonus);
        EXPECT_EQ(opened, std::vector<Name>{c.next});
        UISignalManager::Instance()->CloseUISignal.Dispatch(c.next);
        Wait(0.5f);
    }
}

TEST_F(MainGameUIViewTest, AFreezeStopsTheClockForTenSecondsAndWithNoneLeftOffersMore) {
    SetCount(GameItem::Freeze, 1);
    ASSERT_NO_FATAL_FAILURE(Play(11));
    GameModel* game = GameModel::Instance();
    Press(Name::MainGame, "Tools/FrozenButton");
    EXPECT_GT(view->FreezeSeconds, 8);
    EXPECT_TRUE(ShownNow(view->FrozenTrans));
    EXPECT_EQ(PlayerModel::Instance()->GetItemCnt(GameItem::Freeze), 0);
    EXPECT_EQ(Label(view->FrozenText), "0");
    EXPECT_TRUE(ShownNow(view->FrozenAddImage));
    const int frozenAt = game->LeftSeconds;
    Wait(6);
    EXPECT_EQ(game->LeftSeconds, frozenAt);
    // A second press while it runs does nothing.
    Press(Name::MainGame, "Tools/FrozenButton");
    EXPECT_TRUE(std::find(opened.begin(), opened.end(), Name::BuyProps) == opened.end());
    Wait(4.5f);
    EXPECT_EQ(view->FreezeSeconds, 0);
    EXPECT_FALSE(ShownNow(view->FrozenTrans));
    // From level 11 the end of the last freeze offers its full pack; closed, the clock runs.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), Name::BuyItem), 1);
    Press(Name::BuyItem, "Panel/closeBtn");
    Wait(3);
    EXPECT_LT(game->LeftSeconds, frozenAt);
    // None left: the level pauses for the booster offer.
    Press(Name::MainGame, "Tools/FrozenButton");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), Name::BuyProps), 1);
    EXPECT_TRUE(game->IsPaused);
}

TEST_F(MainGameUIViewTest, AnIdleLevelHintsOnTheFifthTickOnlyUpToLevelSixAndGlowsFromTheEleventh) {
    for (auto [level, hints] : {std::pair{6, 1}, std::pair{7, 0}}) {
        SCOPED_TRACE(level);
        ASSERT_NO_FATAL_FAILURE(Play(level));
        int autoHints = 0;
        const auto counter = decltype(Signals().AutoHintSignal)::Listener::WithToken(this, [&] { ++autoHints; });
        Signals().AutoHintSignal.AddListener(counter);
        Wait(6);
        EXPECT_EQ(autoHints, hints);
        EXPECT_FALSE(ShownNow(view->HintImageGlow));
        Wait(6);
        EXPECT_EQ(autoHints, hints);
        EXPECT_TRUE(ShownNow(view->HintImageGlow));
        // A pick ends the glow.
        Signals().PickOneModelSignal.Dispatch(board->BoardTiles().front(), false);
        EXPECT_FALSE(ShownNow(view->HintImageGlow));
        Signals().AutoHintSignal.RemoveListener(counter);
        Press(Name::MainGame, "Top/Pause");
        Press(Name::Pause, "Panel/Home");
        ASSERT_TRUE(RunUntil([] { return Active(Name::Home); }, 600));
    }
}

TEST_F(MainGameUIViewTest, BoostersShowTheirLockLevelOrTheirCountAndAPlusWhenNoneIsLeft) {
    ASSERT_NO_FATAL_FAILURE(Play(9));
    PlayerModel* player = PlayerModel::Instance();
    // Hint and undo are open from levels 5 and 8; freeze and shuffle still locked.
    EXPECT_FALSE(ShownNow(view->HintLock));
    EXPECT_FALSE(ShownNow(view->UndoLock));
    EXPECT_TRUE(ShownNow(view->FrozenLock));
    EXPECT_TRUE(ShownNow(view->ShuffleLock));
    EXPECT_EQ(Label(view->FrozenLockText), "Lv 10");
    EXPECT_EQ(Label(view->ShuffleLockText), "Lv 13");
    EXPECT_FALSE(ShownNow(view->FrozenText));
    // Never used: the free offer, whatever the count.
    const std::string free = LanguageManager::ToContent(LanguageId::FREE_GET);
    EXPECT_EQ(Label(view->HintText), free);
    EXPECT_EQ(Label(view->UndoText), free);
    // The undo icon stands only while the tray holds a tile.
    EXPECT_FALSE(ShownNow(view->UndoImage));
    Signals().GamePickedChangeSignal.Dispatch(1);
    EXPECT_TRUE(ShownNow(view->UndoImage));
    Signals().GamePickedChangeSignal.Dispatch(0);
    EXPECT_FALSE(ShownNow(view->UndoImage));
    // A count change reaches the label through the message bus; a spent booster shows its count,
    // and the "+" once none is left.
    SetCount(GameItem::Undo, 2);
    player->ChangeItemCnt(GameItem::Undo, -1, true);
    EXPECT_EQ(Label(view->UndoText), "1");
    EXPECT_FALSE(ShownNow(view->UndoAddImage));
    player->ChangeItemCnt(GameItem::Undo, -1, true);
    EXPECT_EQ(Label(view->UndoText), "0");
    EXPECT_TRUE(ShownNow(view->UndoAddImage));
}
