// The popups that keep the road of levels going, in the game as the app starts it: the star
// claim after a win, the booster guide of level 5, the booster and heart offers, the unlock card
// and the coin bar's fly-in, reached by taps on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/assets/audio/AudioManager.h"
#include "game/core/PathUtils.h"
#include "game/data/save/GameRecord.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/CommonManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/board/MahjongControl.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/BarCoin.h"
#include "game/meta/BuyPropsUIView.h"
#include "game/meta/ClaimStarUIView.h"
#include "game/meta/CoinParticalControl.h"
#include "game/meta/GuideUIView.h"
#include "game/meta/MetaScreens.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/game/meta/StartedGame.h"

namespace {

using Name = UIDefine::Name;

// Each case starts from the running game that StartedGameTest sets up, drives it by taps and
// waits, then compares PlayerModel and GameModel with what the screens show. The void helpers
// assert inside themselves, and a failed assert only leaves the helper, so callers wrap them in
// ASSERT_NO_FATAL_FAILURE to stop the case as well.
class RoadPopupsTest : public StartedGameTest {
protected:
    void SetUp() override {
        StartedGameTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the listener would be added to a game that did not start.
        if (HasFatalFailure()) return;
        UISignalManager::Instance()->ShowPromptSignal.AddListener(
            context::Signal<std::string>::Listener::WithToken(this, [this](std::string text) { prompts.push_back(text); }));
    }
    // Hides the base Press and fixes its last argument at 0.3, so the presses in these cases are
    // followed by the same short wait.
    void Press(Name screen, const char* path) { StartedGameTest::Press(screen, path, 0.3f); }

    // Taps tiles until the level is won and the star claim shows.
    void WinToClaim() {
        // At most 300 rounds of 0.3 s, about 90 s on the game's clock. A level that is never won
        // then fails at the assert below instead of looping for good.
        for (int taps = 0; taps < 300 && !Active(Name::ClaimStar); ++taps) {
            // The autoplayer may find no tile to choose in a round; the loop then only waits and
            // asks again.
            if (MahjongControl* tile = AutoPlayer::ChooseTile(board->BoardTiles(), board->TrayFaces())) TapAt(ScreenOf(tile));
            Wait(0.3f);
        }
        ASSERT_TRUE(RunUntil([] { return Active(Name::ClaimStar); }, 600));
        Wait(0.3f);
    }
    // The plain claim button exists under two names. ClaimGreen is the fallback and is not itself
    // checked for being shown.
    const char* PlainClaim() { return Shown(Name::ClaimStar, "Panel/Claim") ? "Panel/Claim" : "Panel/ClaimGreen"; }
    int Opened(Name name) const { return static_cast<int>(std::count(opened.begin(), opened.end(), name)); }

    // Prompt texts in the order they were signalled. They pile up over a case, so clear the list
    // before checking one step.
    std::vector<std::string> prompts;
};

TEST_F(RoadPopupsTest, AWonLevelsStarsReachThePlayerOnceAlsoFromTheCachedClaim) {
    PlayerModel* player = PlayerModel::Instance();
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(4));
    ASSERT_NO_FATAL_FAILURE(WinToClaim());
    // Both counts are read before the tap, because the claim changes the player's stars: 7 held
    // and 12 won must give 19 afterwards.
    const int stars = GameModel::Instance()->StarCount, before = player->Star();
    // With no stars won, the sum checked after the claim would hold even if nothing had been
    // handed over.
    ASSERT_GT(stars, 0);
    EXPECT_EQ(TextOf(Name::ClaimStar, "Panel/StarText"), std::to_string(stars));
    auto* claim = dynamic_cast<ClaimStarUIView*>(ViewOf(Name::ClaimStar));
    ASSERT_NE(claim, nullptr);
    // The label follows the swinging arrow's multiplier.
    EXPECT_EQ(TextOf(Name::ClaimStar, "Panel/Claim2/Claim2Text"), "Claim x" + std::to_string(claim->MultipleValue));
    // The path and the screen point are taken before the first tap. The second tap must hit the
    // same spot although the popup may be gone by then and could no longer be asked for its
    // button.
    const char* button = PlainClaim();
    // The first tap hands the stars over and leads on; a second finds the popup gone.
    engine::Vector2 at = *AutoPlayer::ScreenCentreOf(claim->GetTransform()->Find(button));
    TapAt(at);
    TapAt(at);
    Wait(0.5f);
    EXPECT_EQ(player->Star(), before + stars);
    EXPECT_FALSE(Active(Name::ClaimStar));
    EXPECT_EQ(Opened(Name::LevelComplete), 1);

    // The next win: the popup comes from the cache and counts this level's stars once.
    ASSERT_TRUE(RunUntil([] { return Active(Name::LevelComplete); }, 300));
    // Level complete shows either Next or Home as its way out, depending on the level reached, so
    // the case waits for whichever comes.
    ASSERT_TRUE(RunUntil([this] { return Shown(Name::LevelComplete, "Panel/Home") || Shown(Name::LevelComplete, "Panel/Next"); }, 600));
    // The buttons show before the count-up is done and ignore taps until then.
    Wait(3);
    const char* next = Shown(Name::LevelComplete, "Panel/Next") ? "Panel/Next" : "Panel/Home";
    Press(Name::LevelComplete, next);
    if (std::string(next) == "Panel/Home") {
        ASSERT_TRUE(RunUntil([] { return Active(Name::Home); }, 300));
        // The second argument is true just for level 5, where the guide holds the level paused and
        // an unpaused board is not to be expected.
        ASSERT_NO_FATAL_FAILURE(PlayFromHome(player->Level(), player->Level() == 5));
    } else {
        // The next level may bring a new board, so the pointer is looked up again on each try.
        // Under a guide the level stays paused, so waiting for the pause to end alone would run
        // out.
        ASSERT_TRUE(RunUntil([this] {
            board = engine::FindObjectOfType<Game3DControl>();
            return board && !board->IsStarting && Active(Name::MainGame) && (Active(Name::Guide) || !GameModel::Instance()->IsPaused);
        }, 900));
    }
    // Level 5 opens with the hint guide: the hint is pressed as its hand shows.
    if (Active(Name::Guide)) Press(Name::MainGame, "Tools/HintButton");
    Wait(3);
    ASSERT_NO_FATAL_FAILURE(WinToClaim());
    // The same address shows that the view was reused, which the star check below depends on: a
    // new view could not carry over anything from the first win.
    EXPECT_EQ(dynamic_cast<ClaimStarUIView*>(ViewOf(Name::ClaimStar)), claim);
    // The player's stars are read anew. If the cached popup still held the first level's stars,
    // the claim would add them on top of this level's and the sum would be too high.
    const int second = GameModel::Instance()->StarCount, between = player->Star();
    Press(Name::ClaimStar, PlainClaim());
    EXPECT_EQ(player->Star(), between + second);
    EXPECT_EQ(Opened(Name::LevelComplete), 2);
}

TEST_F(RoadPopupsTest, TheArrowsMultiplierFollowsItsDistanceFromTheMiddle) {
    // The side does not matter, only the distance, and a limit belongs to the outer band: 59 gives
    // 5 but 60 gives 4, and -299 gives 3 but 300 gives 2.
    const std::pair<float, int> cases[] = {{59, 5}, {60, 4}, {-299, 3}, {300, 2}, {-420, 2}, {0, 5}, {-179.5f, 4}};
    for (auto [x, multiple] : cases) EXPECT_EQ(ClaimStarUIView::MultipleAt(x), multiple) << x;
}

TEST_F(RoadPopupsTest, LevelFivesGuideShowsItsOverlayAndTheLevelResumesWhenTheHintIsPressed) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(5, true));
    EXPECT_TRUE(GameModel::Instance()->IsPaused);
    auto* guide = dynamic_cast<GuideUIView*>(ViewOf(Name::Guide));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->Id, GuideID::ClickHintTool);
    for (const char* mask : {"GuideContainer/TopMask", "GuideContainer/LeftMask", "GuideContainer/RightMask",
                             "GuideContainer/BottomMask", "GuideContainer/GuideInfoBox", "GuideContainer/Hand"})
        EXPECT_TRUE(Shown(Name::Guide, mask)) << mask;
    EXPECT_EQ(TextOf(Name::Guide, "GuideContainer/GuideInfoBox/GuideInfoText"), guide->GuideInfo);
    // The comparison above would also pass with both texts empty.
    EXPECT_FALSE(guide->GuideInfo.empty());
    // The hole lies on the hint button: the hand's point is the button's centre on the screen.
    const engine::Vector2 hand = engine::RectTransformUtility::WorldToScreenPoint(
        UIModel::Instance()->UI2DCamera.Get(), guide->Hand->GetTransform()->Position());
    const engine::Vector2 hint = *AutoPlayer::ScreenCentreOf(ViewOf(Name::MainGame)->GetTransform()->Find("Tools/HintButton"));
    EXPECT_NEAR(hand.x, hint.x, 1);
    EXPECT_NEAR(hand.y, hint.y, 1);
    // A tap outside the hole falls on the overlay and does nothing.
    TapAt({hint.x, hint.y + 400});
    // Time for a wrong reaction to show; checking straight after the tap could miss a guide that
    // closes late.
    Wait(1);
    EXPECT_TRUE(Active(Name::Guide));
    EXPECT_TRUE(GameModel::Instance()->IsPaused);
    // The tap where the hand points reaches the button through the hole.
    const int hints = PlayerModel::Instance()->GetItemCnt(GameItem::Hint);
    TapAt(hand);
    Wait(0.5f);
    EXPECT_FALSE(Active(Name::Guide));
    EXPECT_TRUE(PlayerModel::Instance()->HaveGuide(GuideID::ClickHintTool));
    EXPECT_FALSE(GameModel::Instance()->IsPaused);
    // The guided press is a real use of the booster and costs one hint like any other.
    EXPECT_EQ(PlayerModel::Instance()->GetItemCnt(GameItem::Hint), hints - 1);
}

TEST_F(RoadPopupsTest, ABoosterWithNoneLeftOffersAPackThatCoinsBuyOnceAndTooFewRefuse) {
    PlayerModel* player = PlayerModel::Instance();
    // The hint guide is marked as done before the level opens, so the presses below are plain uses
    // of the button.
    player->GuideFinish(GuideID::ClickHintTool);
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(6));
    struct Case {
        int coins;
        bool buys;
    };
    // The pack costs 90: 100 coins leave 10, 90 is just enough and leaves 0, and 89 is one short.
    for (Case c : {Case{100, true}, Case{90, true}, Case{89, false}}) {
        SCOPED_TRACE(c.coins);
        player->SetItemCnt(GameItem::Coin, c.coins, true);
        // Set back in each round, since a purchase leaves 3 hints and the button would then spend
        // one instead of offering the pack.
        player->SetItemCnt(GameItem::Hint, 0, true);
        prompts.clear();
        Press(Name::MainGame, "Tools/HintButton");
        ASSERT_TRUE(Active(Name::BuyProps));
        EXPECT_TRUE(GameModel::Instance()->IsPaused);
        EXPECT_TRUE(Shown(Name::BuyProps, "Panel/ImageContent"));
        EXPECT_FALSE(Shown(Name::BuyProps, "Panel/HeartContent"));
        EXPECT_EQ(TextOf(Name::BuyProps, "Panel/BuyButton/CostCoinText"), "90");
        const engine::Vector2 at = *AutoPlayer::ScreenCentreOf(ViewOf(Name::BuyProps)->GetTransform()->Find("Panel/BuyButton"));
        TapAt(at);
        Wait(0.3f);
        if (c.buys) {
            // Spent once, granted once; the popup is gone and the level runs again.
            EXPECT_EQ(player->GetItemCnt(GameItem::Coin), c.coins - 90);
            EXPECT_EQ(player->GetItemCnt(GameItem::Hint), 3);
            EXPECT_FALSE(Active(Name::BuyProps));
            EXPECT_FALSE(GameModel::Instance()->IsPaused);
            EXPECT_TRUE(prompts.empty());
        } else {
            EXPECT_EQ(player->GetItemCnt(GameItem::Coin), c.coins);
            EXPECT_EQ(player->GetItemCnt(GameItem::Hint), 0);
            EXPECT_TRUE(Active(Name::BuyProps));
            // Compares the whole list, so a prompt shown twice for one tap fails too.
            EXPECT_EQ(prompts, std::vector<std::string>{"Not enough coins"});
            // The shop opens over it; leaving both resumes the level.
            ASSERT_TRUE(Active(Name::Shop));
            Press(Name::Shop, "Top/Quit");
            EXPECT_TRUE(Active(Name::BuyProps));
            Press(Name::BuyProps, "Panel/Quit");
            EXPECT_FALSE(Active(Name::BuyProps));
            EXPECT_FALSE(GameModel::Instance()->IsPaused);
        }
        Wait(2.5f);
    }
}

TEST_F(RoadPopupsTest, PlayWithoutHeartsOnLevelTwentyOffersHeartsAndTheCachedBoosterOfferShowsItsOwnBlock) {
    PlayerModel* player = PlayerModel::Instance();
    ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 900));
    Wait(AutoPlayer::BoardSettleSeconds);
    player->SetLevel(20);
    player->SetItemCnt(GameItem::Heart, 0, true);
    Press(Name::Home, "Bottom/playBtn");
    ASSERT_TRUE(Active(Name::BuyProps));
    // The offer comes instead of the level: without a heart the play button does not start it.
    EXPECT_FALSE(Active(Name::MainGame));
    EXPECT_TRUE(Shown(Name::BuyProps, "Panel/HeartContent"));
    EXPECT_FALSE(Shown(Name::BuyProps, "Panel/ImageContent"));
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/HeartContent/HeartIcon/HeartCountText"), "0");
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/BuyButton/CostCoinText"), "60");
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/BuyButton/BuyCountText"), "x5");
    auto* offer = ViewOf(Name::BuyProps);
    Press(Name::BuyProps, "Panel/Quit");
    EXPECT_FALSE(Active(Name::BuyProps));

    // Within its cache time the same view offers a booster: the heart block is gone.
    MetaScreens::Open(Name::BuyProps, {GameItem::Hint});
    Wait(0.3f);
    // Fatal, because the checks below look for leftovers of the heart offer, and a newly built
    // view would have none to find.
    ASSERT_EQ(ViewOf(Name::BuyProps), offer);
    EXPECT_FALSE(Shown(Name::BuyProps, "Panel/HeartContent"));
    EXPECT_TRUE(Shown(Name::BuyProps, "Panel/ImageContent"));
    // The heart offer had left x5 in this same text.
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/BuyButton/BuyCountText"), "x3");
}

TEST_F(RoadPopupsTest, TheUnlockCardShowsOverLevelCompleteAtAnUnlockLevelAndItsClaimHidesThePreview) {
    // The unlock levels come with the tile faces, which the board scene behind Home loads.
    ASSERT_TRUE(RunUntil([] { return GameModel::Instance()->MaterialLoaded; }, 900));
    GameModel* game = GameModel::Instance();
    PlayerModel::Instance()->SetLevel(2);
    game->ResetUnlockCard();
    const int unlock = game->UnlockCardNextLevel;
    // The unlock level must lie past level 2, so that setting the player to it below is a real
    // step up.
    ASSERT_GE(unlock, 3);
    std::vector<int> shown;
    bool previewShown = false;
    auto& s = GameSignalManager::Instance()->CommandSignalManager;
    s.ShowUnlockMahjongSignal.AddListener(decltype(s.ShowUnlockMahjongSignal)::Listener::WithToken(
        this, [&](bool show, const std::vector<int>& ids) { previewShown = show, shown = ids; }));
    PlayerModel::Instance()->SetLevel(unlock);
    // No level is played here; setting the player's level and opening the popup is enough to bring
    // the card.
    MetaScreens::Open(Name::LevelComplete);
    ASSERT_TRUE(RunUntil([] { return Active(Name::UnlockCard); }, 600));
    Wait(0.3f);
    EXPECT_TRUE(previewShown);
    const std::array<int, 4> ids = game->GetUnlockIDs();
    EXPECT_EQ(shown, std::vector<int>(ids.begin(), ids.end()));
    // Four zeros on both sides would also have compared equal above. The ids are checked before
    // the claim, because the listener overwrites them with each signal.
    EXPECT_NE(shown[0], 0);
    Wait(0.3f);
    Press(Name::UnlockCard, "Panel/Claim");
    EXPECT_FALSE(Active(Name::UnlockCard));
    EXPECT_FALSE(previewShown);
    EXPECT_TRUE(Active(Name::LevelComplete));
}

TEST_F(RoadPopupsTest, ACoinFlyInEndsWithTheBarAtTheFinalCount) {
    PlayerModel* player = PlayerModel::Instance();
    const int coins = player->GetItemCnt(GameItem::Coin);
    UIView* home = ViewOf(Name::Home);
    auto* bar = home->GetTransform()->Find("Top/Coins")->GetComponent<BarCoin>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(BarCoin::CurBarCoin(), bar);
    EXPECT_EQ(bar->valueTxt->text(), std::to_string(coins));
    int requested = 0;
    auto& s = GameSignalManager::Instance()->CommandSignalManager;
    s.ShowCoinEffectSignal.AddListener(decltype(s.ShowCoinEffectSignal)::Listener::WithToken(
        this, [&](engine::Transform*, int count, std::function<void()>, GameItem) { requested = count; }));
    // Two changes close together: the number changes when the fly-in lands, to the last count.
    player->ChangeItemCnt(GameItem::Coin, 15, true);
    // The signal carries a number for the effect, not the amount changed: a gain of 15 asks for
    // 10, a gain of 21 for 15, and a spend of 100 for 5.
    EXPECT_EQ(requested, 10);
    Wait(0.1f);
    player->ChangeItemCnt(GameItem::Coin, 21, true);
    EXPECT_EQ(requested, 15);
    EXPECT_EQ(bar->valueTxt->text(), std::to_string(coins));
    Wait(1);
    // Both gains are in the number at once, 15 + 21 = 36.
    EXPECT_EQ(bar->valueTxt->text(), std::to_string(coins + 36));
    // A spend flies too and lands at the lower count.
    player->ChangeItemCnt(GameItem::Coin, -100, true);
    EXPECT_EQ(requested, 5);
    Wait(1);
    // The count stops at zero: from 20 coins, 56 - 100 shows 0, while from 100 coins, 136 - 100
    // shows 36.
    EXPECT_EQ(bar->valueTxt->text(), std::to_string(std::max(0, coins + 36 - 100)));
}

TEST_F(RoadPopupsTest, APulledParticleSitsOnItsTargetInsteadOfFlyingAway) {
    // The board scene replaces the start scene first, and the objects made there with it.
    ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 900));
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    // Away from the origin, so that a particle drawn to the origin by mistake does not pass.
    target->GetTransform()->SetPosition({100, 50, 0});
    engine::SceneObject* effect = engine::SceneObject::Create("Effect");
    auto* system = effect->AddComponent<engine::ParticleSystem>();
    system->Stop();
    system->loop = false;
    // One particle from a single burst, with no loop and no steady rate, so index 0 means the same
    // particle until it dies.
    system->burstCount = 1;
    system->rateOverTime = 0;
    const float emit = 0.2f, fly = 0.5f;
    // 3 * (0.2 + 0.5) = 2.1 s, well past the 0.7 s of emission and flight, so the loop also sees
    // whether the particle stays on the target after landing.
    system->startLifetime = 3 * (emit + fly);
    system->startSpeed = 40;
    system->customSimulationSpace = target->GetTransform();
    system->Play();
    std::vector<engine::ParticleSystem::Particle> buffer(1);
    Runtime().Step(kFrame);
    ASSERT_EQ(system->ParticleCount(), 1);
    // Large enough for the first measured distance to pass. Measuring starts only after the
    // emission time, as the particle may move away freely until then.
    float last = 1e9f;
    while (system->ParticleCount() > 0 && system->Particles()[0].age < emit) Runtime().Step(kFrame);
    // Ends when the particle dies; the cap of 400 frames keeps one that never dies from hanging
    // the test.
    for (int frame = 0; system->ParticleCount() > 0 && frame < 400; ++frame) {
        // Pull, measure, then step: the step moves the particle on by its own speed, so measuring
        // after it would include a drift that the next pull takes back.
        PullParticles(*system, buffer, emit, fly);
        const float distance = (system->WorldPosition(system->Particles()[0]) - target->GetTransform()->Position()).magnitude();
        // The distance may shrink or stay but not grow; the small margin is for float rounding.
        ASSERT_LE(distance, last + 1e-3f) << frame;
        ASSERT_TRUE(std::isfinite(distance));
        last = distance;
        Runtime().Step(kFrame);
    }
    // Holds the distance of the last frame the particle was alive. If the loop never ran, it is
    // still 1e9 and fails here.
    EXPECT_NEAR(last, 0, 1e-3f);
}

TEST_F(RoadPopupsTest, TheSavedMuteSwitchesReachTheSoundGroupsWhenTheRoleLoads) {
    ::AudioManager* audio = ManagerMediator::AudioManager();
    ASSERT_NE(audio, nullptr);
    // The two switches are set opposite to each other, so a mix-up of music and effects shows, and
    // both rounds together try each switch on and off.
    for (bool mute : {true, false}) {
        PlayerModel::Instance()->SetMuteMusic(mute);
        PlayerModel::Instance()->SetMuteSoundEffect(!mute);
        // Loading the role is the step under test: the groups are read only after it.
        ManagerMediator::GameRecord()->LoadRole();
        using Type = AudioManager::AudioTypeSource::AudioType;
        EXPECT_EQ(audio->Group(Type::Bgm)->Mute(), mute);
        EXPECT_EQ(audio->Group(Type::UI)->Mute(), !mute);
    }
}

}  // namespace
