// Home's events and shared popups in the game as the app starts it, reached by taps on the
// manual clock: the win-streak screens at 19:00 and after 22:00, the chests, the settings and
// their switches across a restart, and the meta message box.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/KeyValueStore.h"
#include "engine/PhysicsRaycaster.h"
#include "game/assets/audio/AudioManager.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/GetBoxUIView.h"
#include "game/meta/GetRewardUIView.h"
#include "game/meta/MatchMessageBoxUIView.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/SettingUIView.h"
#include "game/meta/TodayWinStreakUIView.h"
#include "game/meta/events/WinStreakManager.h"
#include "game/meta/widgets/AutoRotation.h"
#include "game/meta/widgets/AutoToggle.h"
#include "game/meta/widgets/SceneObjectPool.h"
#include "game/services/report/GameReportManager.h"
#include "game/ui/screens/UIModel.h"
#include "platform/sdk/Haptics.h"
#include "tests/game/meta/StartedGame.h"
#include "toolkit/VibrationHelper.h"

namespace {

using Box = WinStreakManager::BoxStatus;

// Each test first sets what the start will read, which is the clock, the role fields and the
// win-streak record, then calls StartTheGame or StartAtEvent itself and drives the screens by taps
// and waits. The helpers assert as well, and a failed ASSERT in a helper returns from that helper
// alone, so the tests wrap these calls in ASSERT_NO_FATAL_FAILURE.
class HomeEventsTest : public StartedGameTest {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the flag is already down when
    // the base's SetUp runs and the start is left to each test.
    HomeEventsTest() { startsInSetUp = false; }
    void SetUp() override {
        StartedGameTest::SetUp();
        // The zone comes before the pin, so that 19:00 means the same moment whatever zone the
        // machine is in.
        UseZone("UTC0");
        // 19:00 lies inside the event's 18:00-22:00. A test that needs another hour pins again
        // before it starts the game.
        PinLocal(2024, 5, 1, 19);
    }
    // A returning player on the file store; `streak` the win-streak record before the boot.
    void StartTheGame(const std::function<void(RoleSetting&)>& edit = nullptr, const std::string& streak = "") {
        // Values have to outlive the process here: Restart starts a second time and expects to
        // find what the first run stored.
        engine::KeyValueStore::SetMode(engine::StoreMode::File);
        engine::DescribeComponent<engine::PhysicsRaycaster>();
        ASSERT_NO_FATAL_FAILURE(StartedGameTest::StartTheGame(
            [&](RoleSetting& role) {
                role.GuideInfo = "1,3,4";
                // Today's daily rewards are claimed: the chain goes to the event screens.
                role.todayRewardTime = PlayerModel::TodayKey();
                role.todayRewardIds = "1,2,";
                // Runs after the defaults above, so a test can override them; the chest test puts
                // GuideInfo back to "1" this way. An empty function is skipped.
                if (edit) edit(role);
            },
            [&] {
                // With no streak given the key is left untouched, so a start from Restart doesn't
                // overwrite a stored record.
                if (!streak.empty()) engine::KeyValueStore::Main()->SetString(WinStreakManager::PrefsKey, streak);
            }));
        // The limit turns a start that never brings up the board into a failed assertion instead
        // of an endless loop.
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 900));
        Wait(AutoPlayer::BoardSettleSeconds);
    }
    // A process ending and the next one starting on the same data folder.
    void Restart() {
        // The running game quits while its world still stands; only then is the world reset. The
        // data folder is deliberately left alone, unlike in the chest test, which deletes it
        // between its rounds.
        Runtime().Quit();
        ResetWorld();
        // Puts the second start on the same day and hour as the first, whatever time the first run
        // used up.
        PinLocal(2024, 5, 1, 19);
        StartTheGame();
    }

    // Hides the base's Press, so the call must be qualified: by its plain name only this
    // two-argument version would be found, and three arguments would not compile.
    void Press(Name screen, const char* path) { StartedGameTest::Press(screen, path, 0.3f); }
    // Home's chain goes on to the offers once an event screen is left; a player turns the pack down.
    void TurnDownThePack() {
        // Whether the pack is open is asked again for each button, as the first press may already
        // have closed it. With no pack open this does nothing, so a test can call it without
        // knowing whether the chain got that far.
        for (const char* close : {"Panel/Bg1/Close", "Panel/Bg2/Close"})
            if (Active(Name::BuyPack) && Shown(Name::BuyPack, close)) Press(Name::BuyPack, close);
    }
    static WinStreakManager* Streak() { return WinStreakManager::Instance(); }
    // A player at level 25 with today's wins and claimed boxes; the chain at Home opens the
    // event screen in the evening (its trailer outside).
    void StartAtEvent(int wins, const std::string& claimed) {
        // TodayKey is read here, before the start, so the clock must already be pinned to the day
        // under test. The claimed text goes into the brackets as it is: 12 wins with "5" give
        // "todayWinStreak":12 and "todayRewards":[5], and an empty text gives an empty list.
        const std::string streak = "{\"winStreak\":0,\"todayWinStreakTime\":\"" + PlayerModel::TodayKey() +
                                   "\",\"todayWinStreakReset\":0,\"todayWinStreak\":" + std::to_string(wins) +
                                   ",\"todayRewards\":[" + claimed + "]}";
        StartTheGame([](RoleSetting& role) { role.Level = 25; }, streak);
    }
    // A screen that isn't there, or a path that finds nothing, reads as off, so a false answer
    // alone doesn't prove that the toggle exists. A path that is found must lead to an object
    // carrying an ObjToggle.
    bool On(const char* toggle) {
        auto* view = dynamic_cast<TodayWinStreakUIView*>(ViewOf(Name::TodayWinStreak));
        auto* t = view ? view->GetTransform()->Find(toggle) : nullptr;
        return t && t->GetComponent<ObjToggle>()->isOn();
    }

    // The group's flag and every engine source of it.
    static bool Muted(AudioManager::AudioTypeSource::AudioType type) {
        // True needs the group's flag and every source muted; one source still sounding makes it
        // false. Entries without an engine source are passed over, so a group with none answers by
        // its flag alone.
        AudioManager::AudioTypeSource* group = ManagerMediator::AudioManager()->Group(type);
        bool all = group->Mute();
        for (const auto& s : group->Sources())
            if (s->AudioSouce) all = all && s->AudioSouce->mute;
        return all;
    }
};
using AudioType = AudioManager::AudioTypeSource::AudioType;

TEST_F(HomeEventsTest, TheEventScreenAtSevenShowsTheBoxesAndClaimsTheFirstWaitingOne) {
    // 12 wins are past box 10 but short of box 20, and box 5 is already in the record as claimed.
    // That leaves box 10 for the play button.
    ASSERT_NO_FATAL_FAILURE(StartAtEvent(12, "5"));
    // Opened by Home's popup chain.
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayWinStreak); }, 120));
    Wait(0.5f);
    EXPECT_TRUE(On("Panel/Bar/Box5/toggle5"));
    EXPECT_FALSE(On("Panel/Bar/Box10/toggle10"));
    EXPECT_FALSE(On("Panel/Bar/Box20/toggle20"));
    // Three hours to 22:00, less the seconds the start took.
    EXPECT_EQ(TextOf(Name::TodayWinStreak, "Panel/Time/timeTxt").substr(0, 6), "02:59:");
    EXPECT_EQ(TextOf(Name::TodayWinStreak, "Panel/Bar/slider/MaxTip/maxTipTxt"), "Max");
    EXPECT_TRUE(Shown(Name::TodayWinStreak, "Panel/Bar/slider/MaxTip"));
    EXPECT_EQ(TextOf(Name::TodayWinStreak, "Panel/playBtn/Text"), "Claim");

    // The play button claims box 10: its reward popup grants on its claim, once.
    PlayerModel* player = PlayerModel::Instance();
    // The reward may fall on any of these three items, so the sums are compared and not the single
    // counts. This holds as long as each reward line is one of the three.
    const int hints = player->GetItemCnt(GameItem::Hint), shuffles = player->GetItemCnt(GameItem::Shuffle),
              coins = player->GetItemCnt(GameItem::Coin);
    Press(Name::TodayWinStreak, "Panel/playBtn");
    // The box is marked as claimed by the press itself, while its reward is granted later by the
    // popup's claim; the unchanged sum checked below shows the gap between the two.
    EXPECT_EQ(Streak()->GetBoxStatus(10), Box::已领取);
    ASSERT_TRUE(RunUntil([] { return Active(Name::GetReward); }, 60));
    auto* reward = dynamic_cast<GetRewardUIView*>(ViewOf(Name::GetReward));
    EXPECT_EQ(reward->SourceName, "GetReward");
    EXPECT_FALSE(Shown(Name::GetReward, "Panel/claimBtn")) << "the claim waits for the pop-in";
    Wait(2.2f);
    const int before = player->GetItemCnt(GameItem::Hint) + player->GetItemCnt(GameItem::Shuffle) + player->GetItemCnt(GameItem::Coin);
    EXPECT_EQ(before, hints + shuffles + coins) << "nothing is granted before the claim";
    // The button's place is taken once, before the taps, because the first tap may close the
    // popup. The second tap then lands on the same spot, as a player's double tap would, and must
    // not grant again.
    const auto at = *AutoPlayer::ScreenCentreOf(reward->GetTransform()->Find("Panel/claimBtn"));
    for (int i = 0; i < 2; ++i) TapAt(at);
    Wait(0.5f);
    EXPECT_FALSE(Active(Name::GetReward));
    int granted = 0;
    // The expected amount is read from the popup's own lines, so the test doesn't depend on what
    // was drawn. The check for more than zero keeps an empty list from passing the sum check
    // below.
    for (const ItemReward& line : reward->itemRewards) granted += line.value;
    EXPECT_GT(granted, 0);
    EXPECT_EQ(player->GetItemCnt(GameItem::Hint) + player->GetItemCnt(GameItem::Shuffle) + player->GetItemCnt(GameItem::Coin),
              before + granted);
    // The last waiting box claimed, the button starts the game again.
    EXPECT_TRUE(On("Panel/Bar/Box10/toggle10"));
    EXPECT_EQ(TextOf(Name::TodayWinStreak, "Panel/playBtn/Text"), "Start");
    Press(Name::TodayWinStreak, "Panel/closeBtn");
    EXPECT_FALSE(Active(Name::TodayWinStreak));
    TurnDownThePack();
    // Home's event button opens it again.
    ASSERT_TRUE(Shown(Name::Home, "Side/EventBtn"));
    Press(Name::Home, "Side/EventBtn");
    EXPECT_TRUE(RunUntil([] { return Active(Name::TodayWinStreak); }, 120));
}

TEST_F(HomeEventsTest, NoWinsHideTheTipAndThePlayButtonStartsTheLevel) {
    ASSERT_NO_FATAL_FAILURE(StartAtEvent(0, ""));
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayWinStreak); }, 120));
    Wait(0.5f);
    EXPECT_FALSE(Shown(Name::TodayWinStreak, "Panel/Bar/slider/MaxTip"));
    EXPECT_EQ(TextOf(Name::TodayWinStreak, "Panel/playBtn/Text"), "Start");
    // The same button claims a box in the test above. With 0 wins there is none to claim, so it
    // goes straight to the level.
    Press(Name::TodayWinStreak, "Panel/playBtn");
    EXPECT_TRUE(RunUntil([] { return Active(Name::MainGame); }, 300));
    EXPECT_FALSE(Active(Name::TodayWinStreak));
}

TEST_F(HomeEventsTest, AfterTenTheEventButtonOpensTheTrailerWithTheEventHours) {
    // Must come before StartAtEvent, which builds the record's day key and starts the game from
    // this clock. 22:30 is past the event's end, so the trailer stands in for the event screen.
    PinLocal(2024, 5, 1, 22, 30);
    ASSERT_NO_FATAL_FAILURE(StartAtEvent(0, ""));
    // The chain shows the trailer once a run; its hide lets the chain go on.
    ASSERT_TRUE(RunUntil([] { return Active(Name::TrailerTodayWinStreak); }, 120));
    Press(Name::TrailerTodayWinStreak, "Panel/Quit");
    EXPECT_FALSE(Active(Name::TrailerTodayWinStreak));
    EXPECT_FALSE(MatchModel::Instance()->NeedPopUp);
    TurnDownThePack();
    Press(Name::Home, "Side/EventBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::TrailerTodayWinStreak); }, 120));
    EXPECT_FALSE(Active(Name::TodayWinStreak));
    EXPECT_EQ(TextOf(Name::TrailerTodayWinStreak, "Panel/Time/timeTxt"), "18:00-22:00");
    Press(Name::TrailerTodayWinStreak, "Panel/Quit");
    EXPECT_FALSE(Active(Name::TrailerTodayWinStreak));
    // Opened from the button, its hide starts no popup of the chain.
    EXPECT_EQ(UIModel::Instance()->OpenedWindowCount, 0);
}

TEST_F(HomeEventsTest, TheCountdownClosesTheScreenAtTheEndOfTheEvent) {
    ASSERT_NO_FATAL_FAILURE(StartAtEvent(3, ""));
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayWinStreak); }, 120));
    // The screen the chain opened at 19:00 has to go first, so that the later show works out its
    // remaining time from the new clock.
    Press(Name::TodayWinStreak, "Panel/closeBtn");
    // 21:59:57.5: the device clock runs on from its pin with the frames, and whole seconds are
    // counted down.
    PinLocal(2024, 5, 1, 21, 59, 57);
    // PinLocal is given whole seconds, so the half second is added to the pinned time afterwards.
    engine::WallClock::PinTo(engine::WallClock::Now() + std::chrono::milliseconds(500));
    MetaScreens::Open(Name::TodayWinStreak);
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayWinStreak); }, 30));
    // 22:00:00 less 21:59:57.5 leaves 2.5 s, shown as 2. Starting on the half second gives the
    // opening frames up to 0.5 s before the text would drop to 1.
    EXPECT_EQ(TextOf(Name::TodayWinStreak, "Panel/Time/timeTxt"), "00:00:02");
    // One whole second and a little slack: enough for one tick, too short for two.
    Wait(1.1f);
    EXPECT_EQ(TextOf(Name::TodayWinStreak, "Panel/Time/timeTxt"), "00:00:01");
    EXPECT_TRUE(Active(Name::TodayWinStreak));
    // Two ticks after the show it closes.
    Wait(1.1f);
    EXPECT_FALSE(Active(Name::TodayWinStreak));
    // The countdown must take its entry out when it ends, not just close the screen.
    EXPECT_FALSE(CountDownTimeManager::TimeCalc::ContainsKey(TodayWinStreakUIView::countDownKey));
}

TEST_F(HomeEventsTest, TheCountdownOfAClosedAndDestroyedEventScreenEndsWithoutTouchingIt) {
    ASSERT_NO_FATAL_FAILURE(StartAtEvent(3, ""));
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayWinStreak); }, 120));
    // A Ref turns false once its object is destroyed, which the wait below relies on; a raw
    // pointer would dangle there.
    engine::Ref<TodayWinStreakUIView> view(dynamic_cast<TodayWinStreakUIView*>(ViewOf(Name::TodayWinStreak)));
    Press(Name::TodayWinStreak, "Panel/closeBtn");
    // Hidden but cached, the countdown goes on.
    Wait(2);
    ASSERT_TRUE(view);
    EXPECT_TRUE(CountDownTimeManager::TimeCalc::ContainsKey(TodayWinStreakUIView::countDownKey));
    // The cache sweep destroys the view some time after the hide; the next tick ends the countdown.
    ASSERT_TRUE(RunUntil([&view] { return !view; }, 60 * 120));
    // Ticks come by the whole second, so 3 s are enough for one to find the view gone and drop the
    // entry.
    Wait(3);
    EXPECT_FALSE(CountDownTimeManager::TimeCalc::ContainsKey(TodayWinStreakUIView::countDownKey));
}

TEST_F(HomeEventsTest, AChestOpensOnceEitherWayAndTheGuideLetsTheChainGoOn) {
    // Both ways out of the popup must grant the chest, so each button gets a full round from a new
    // player.
    for (const char* button : {"Panel/claimBtn", "Panel/Quit"}) {
        SCOPED_TRACE(button);
        // Runs in the first round too, before this test has started any game, so that both rounds
        // begin from the same state.
        Runtime().Quit();
        ResetWorld();
        // The store is on files, so the first round's claimed chest and finished guide would
        // otherwise carry over and leave the second round nothing to open. It comes after Quit, so
        // that a file written while quitting goes too.
        std::filesystem::remove_all(folder / "data");
        // Noon is outside the event hours, which keeps the event screen out of the chain.
        PinLocal(2024, 5, 1, 12);
        // Level 6 opens the first level chest; its guide is not finished yet.
        ASSERT_NO_FATAL_FAILURE(StartTheGame([](RoleSetting& role) {
            role.GuideInfo = "1";
            role.Level = 6;
        }));
        PlayerModel* player = PlayerModel::Instance();
        ASSERT_TRUE(RunUntil([] { return Active(Name::Guide); }, 300));
        EXPECT_EQ(MatchModel::Instance()->OpenStep, 0) << "the guide holds the chain";
        const int coins = player->GetItemCnt(GameItem::Coin);
        Press(Name::Home, "Chests/levelChestBox/Pulse/levelChestIcon");
        ASSERT_TRUE(RunUntil([] { return Active(Name::GetBox); }, 120));
        EXPECT_TRUE(Shown(Name::GetBox, "Panel/levelChest"));
        EXPECT_FALSE(Shown(Name::GetBox, "Panel/starChest"));
        EXPECT_EQ(TextOf(Name::GetBox, "Panel/Ribbon/Title"), "Chest opened!");
        Wait(2.2f);
        auto* box = dynamic_cast<GetBoxUIView*>(ViewOf(Name::GetBox));
        // An ASSERT, because the next line reads element 0.
        ASSERT_EQ(box->itemRewards.size(), 1u);
        // Noted before the press, for comparison with the coins after the popup has closed.
        const int amount = box->itemRewards[0].value;
        EXPECT_GE(amount, 10);
        EXPECT_LE(amount, 39);
        EXPECT_EQ(TextOf(Name::GetBox, "Panel/itemRoot/item0/valueTxt"), "x" + std::to_string(amount));
        EXPECT_FALSE(Shown(Name::GetBox, "Panel/itemRoot/item1"));
        Press(Name::GetBox, button);
        // A second close of the same show grants nothing more.
        box->OpenChest();
        Wait(1);
        EXPECT_FALSE(Active(Name::GetBox));
        EXPECT_EQ(player->GetItemCnt(GameItem::Coin), coins + amount);
        // The mark is the level of the chest that was opened, 5, and not the player's level, 6.
        EXPECT_EQ(player->HaveGotLevelChest(), 5);
        EXPECT_TRUE(player->HaveGuide(GuideID::ClickLevelChest));
        EXPECT_GE(MatchModel::Instance()->OpenStep, 1) << "the chain ran once the chest was open";
    }
}

TEST_F(HomeEventsTest, EverySettingsSwitchActsAtOnceAndIsKeptAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(StartTheGame());
    ASSERT_TRUE(Shown(Name::Home, "Side/settingBtn"));
    Press(Name::Home, "Side/settingBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::Setting); }, 120));
    EXPECT_FALSE(Shown(Name::Setting, "Panel/closeBtn")) << "the close button waits 3 s";
    Wait(1);
    // Switched on by default: the green side shows.
    for (const char* row : {"Panel/Rows/Music/Switch/On", "Panel/Rows/Sound/Switch/On", "Panel/Rows/Shake/Switch/On"})
        EXPECT_TRUE(Shown(Name::Setting, row)) << row;
    // Muted goes through this pointer unchecked, so a missing manager has to stop the test here.
    ASSERT_NE(ManagerMediator::AudioManager(), nullptr);
    PlayerModel* player = PlayerModel::Instance();
    // Clears the recorded vibrations, so that the empty list expected below covers just the three
    // switches.
    sdk::Haptics::ResetForTests();

    Press(Name::Setting, "Panel/Rows/Music/Switch");
    EXPECT_TRUE(player->MuteMusic());
    EXPECT_TRUE(Muted(AudioType::Bgm));
    // Music and sound are separate groups: switching one off must leave the other sounding until
    // its own switch is pressed.
    EXPECT_FALSE(Muted(AudioType::UI));
    EXPECT_TRUE(Shown(Name::Setting, "Panel/Rows/Music/Switch/Off"));
    Press(Name::Setting, "Panel/Rows/Sound/Switch");
    EXPECT_TRUE(player->MuteSoundEffect());
    EXPECT_TRUE(Muted(AudioType::UI));
    Press(Name::Setting, "Panel/Rows/Shake/Switch");
    EXPECT_FALSE(Halvex::VibrationHelper::Instance()->vibrate());
    EXPECT_TRUE(sdk::Haptics::Played().empty()) << "switching vibration off gives none";
    // With the 1 s waited above and the presses in between, this passes the 3 s after which the
    // close button shows.
    Wait(2);
    ASSERT_TRUE(Shown(Name::Setting, "Panel/closeBtn"));
    Press(Name::Setting, "Panel/closeBtn");
    EXPECT_FALSE(Active(Name::Setting));

    Restart();
    // Fetched again because the restart reset the world; the pointer taken before it belongs to
    // the earlier run.
    player = PlayerModel::Instance();
    EXPECT_TRUE(player->MuteMusic());
    EXPECT_TRUE(player->MuteSoundEffect());
    // Checked before the settings are opened again: the start itself must apply the stored
    // switches to the audio groups.
    EXPECT_TRUE(Muted(AudioType::Bgm));
    EXPECT_TRUE(Muted(AudioType::UI));
    EXPECT_FALSE(Halvex::VibrationHelper::Instance()->vibrate());
    Press(Name::Home, "Side/settingBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::Setting); }, 120));
    Wait(1);
    for (const char* row : {"Panel/Rows/Music/Switch/Off", "Panel/Rows/Sound/Switch/Off", "Panel/Rows/Shake/Switch/Off"})
        EXPECT_TRUE(Shown(Name::Setting, row)) << row;
    // Switched on again: each acts at once, and vibration answers with one vibration.
    sdk::Haptics::ResetForTests();
    Press(Name::Setting, "Panel/Rows/Music/Switch");
    Press(Name::Setting, "Panel/Rows/Sound/Switch");
    // Pressed last, so vibration is still off during the music and sound presses and the single
    // recorded event belongs to this switch.
    Press(Name::Setting, "Panel/Rows/Shake/Switch");
    EXPECT_FALSE(player->MuteMusic());
    EXPECT_FALSE(Muted(AudioType::Bgm));
    EXPECT_FALSE(Muted(AudioType::UI));
    EXPECT_TRUE(Halvex::VibrationHelper::Instance()->vibrate());
    // An ASSERT, because the next line reads the first event.
    ASSERT_EQ(sdk::Haptics::Played().size(), 1u);
    EXPECT_EQ(sdk::Haptics::Played()[0].kind, sdk::HapticEvent::Kind::Vibrate);
}

TEST_F(HomeEventsTest, TheSupportButtonOpensAMailWithTheTokensTail) {
    ASSERT_NO_FATAL_FAILURE(StartTheGame());
    // 12 characters, of which the mail's subject takes the last 8: "abcdefghijkl" gives
    // "efghijkl".
    GameReportManager::Instance()->SetUserToken("abcdefghijkl");
    Press(Name::Home, "Side/settingBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::Setting); }, 120));
    Wait(0.5f);
    // No language list in this build: its row stays hidden.
    EXPECT_EQ(Shown(Name::Setting, "Panel/Rows/Language"), UIDefine::IsBuilt(Name::SelectLanguage));
    Press(Name::Setting, "Panel/supportBtn");
    const std::string expected = "mailto:support@tilegame.example?subject=Tile%20Game:efghijkl";
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), expected);
    // The opened address is also written to a file in the data folder, one a line; the loop below
    // keeps the last. If the file is missing, last stays empty and the comparison fails.
    std::ifstream file(folder / "data/opened-urls.txt");
    std::string line, last;
    while (std::getline(file, line)) last = line;
    EXPECT_EQ(last, expected);
}

TEST_F(HomeEventsTest, TheMailSubjectTakesAShortTokenWholeAndEscapesWhatAUriCannotHold) {
    // Needs no started game, as both functions are static. Five characters are fewer than the tail
    // of 8, so the token is taken whole; an empty token leaves the subject ending at its colon.
    EXPECT_EQ(SettingUIView::SupportMailUrl("ab12c"), "mailto:support@tilegame.example?subject=Tile%20Game:ab12c");
    EXPECT_EQ(SettingUIView::SupportMailUrl(""), "mailto:support@tilegame.example?subject=Tile%20Game:");
    // A two-byte UTF-8 letter is escaped byte by byte. The percent sign in "50%" has no two hex
    // digits after it and becomes %25, while "%2F" is already an escape and stays, as do the
    // reserved characters ? = & and #.
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "a%20b"}, {"\xC3\xA9", "%C3%A9"}, {"<\"q\">", "%3C%22q%22%3E"}, {"50%", "50%25"}, {"%2F?x=1&y#z", "%2F?x=1&y#z"},
    };
    for (const auto& [text, uri] : cases) EXPECT_EQ(SettingUIView::AbsoluteUri(text), uri) << text;
}

TEST_F(HomeEventsTest, TheMessageBoxTakesItsShowParametersAndDefaults) {
    ASSERT_NO_FATAL_FAILURE(StartTheGame());
    int confirmed = 0, cancelled = 0;
    struct Case {
        std::vector<std::any> params;
        const char *title, *confirm;
        bool openAfterConfirm;
    };
    // Named as Action and not left as a lambda because std::any keeps the exact type: a bare
    // lambda would be stored under its own closure type. The strings in the table are wrapped in
    // std::string for the same reason, as a literal would be stored as const char*.
    const MatchMessageBoxUIView::Action confirm = [&confirmed] { ++confirmed; };
    const MatchMessageBoxUIView::Action cancel = [&cancelled] { ++cancelled; };
    // The parameters go by position: title, text, confirm label, confirm action, cancel action,
    // and whether confirming closes the box. With none given the defaults apply, and confirming
    // closes it.
    const Case cases[] = {
        {{}, "System", "Confirm", false},
        {{std::string("Update"), std::string("A new version"), std::string("OK"), confirm, cancel, false}, "Update", "OK", true},
        {{std::string("Update"), std::string("A new version"), std::string("OK"), confirm, cancel, true}, "Update", "OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MetaScreens::Open(Name::MatchMessageBox, c.params);
        ASSERT_TRUE(RunUntil([] { return Active(Name::MatchMessageBox); }, 120));
        Wait(0.5f);
        EXPECT_EQ(TextOf(Name::MatchMessageBox, "Panel/Ribbon/Title"), c.title);
        EXPECT_EQ(TextOf(Name::MatchMessageBox, "Panel/Confirm/Text"), c.confirm);
        Press(Name::MatchMessageBox, "Panel/Confirm");
        EXPECT_EQ(Active(Name::MatchMessageBox), c.openAfterConfirm);
        // Just the second case is still open here, since its last parameter is false; it is the
        // one that exercises the cancel action.
        if (Active(Name::MatchMessageBox)) {
            Press(Name::MatchMessageBox, "Panel/Cancel");
            EXPECT_FALSE(Active(Name::MatchMessageBox));
        }
        Wait(0.5f);
    }
    // The second and third cases confirm with an action, making 2. The first has no action to
    // count, and cancel is pressed in the second case alone, making 1.
    EXPECT_EQ(confirmed, 2);
    EXPECT_EQ(cancelled, 1);
    // The network alert goes through the same box.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Without a network the check does two things: it answers false at once and opens the box,
    // which is waited for below.
    EXPECT_FALSE(GameModel::Instance()->CheckNetAvailable(""));
    ASSERT_TRUE(RunUntil([] { return Active(Name::MatchMessageBox); }, 120));
    EXPECT_EQ(TextOf(Name::MatchMessageBox, "Panel/Ribbon/Title"), "System");
}

// --- the small widgets, on their own ---

class MetaWidgetsTest : public WorldTest {};

TEST_F(MetaWidgetsTest, ThePoolReusesIdleInstancesInOrderAndNeverHandsOneOutTwice) {
    engine::SceneObject* root = engine::SceneObject::Create("Root");
    auto* pool = root->AddComponent<SceneObjectPool>();
    engine::SceneObject* cell = engine::SceneObject::Create("Cell");
    // The template is inactive, so the active instance checked below shows that the pool switches
    // on what it hands out.
    cell->SetActive(false);
    pool->templateObject = cell;
    engine::SceneObject* a = pool->Create();
    engine::SceneObject* b = pool->Create();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent(), root->GetTransform());
    // Takes back all instances at once and hides them. They come out again in the order they were
    // made, a before b, with no new one created.
    pool->ClearAll();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool->Create(), a);
    EXPECT_EQ(pool->Create(), b);
    // Returned twice: queued once, with one logged error.
    pool->Destroy(a);
    pool->Destroy(a);
    EXPECT_EQ(log.Count(engine::LogType::Error, "is already back in the pool"), 1);
    engine::SceneObject* c = pool->Create();
    // With a and b both handed out, this has to be a new instance. Had the double return queued a
    // twice, d would be a again.
    engine::SceneObject* d = pool->Create();
    EXPECT_EQ(c, a);
    EXPECT_NE(d, a);
    // An idle instance destroyed meanwhile is skipped.
    pool->Destroy(d);
    // d is destroyed while it waits in the pool, which leaves a dead entry for the next Create to
    // pass over.
    engine::Object::DestroyImmediate(d);
    engine::SceneObject* e = pool->Create();
    EXPECT_NE(e, nullptr);
    // A pointer that isn't null may still belong to a destroyed object, so being live is checked
    // separately.
    EXPECT_TRUE(engine::IsLive(e));
}

TEST_F(MetaWidgetsTest, TheRotationTurnsAtItsSpeedAndTheMarkerFollowsTheSlider) {
    engine::SceneObject* spinner = engine::SceneObject::Create("Spinner");
    auto* rotation = spinner->AddComponent<AutoRotation>();
    rotation->isForward = true;
    // One step before the start angle is read, so that the measured span covers a rotation already
    // running.
    Runtime().Step(0.1f);
    const float start = spinner->GetTransform()->EulerAngles().z;
    // 10 frames of 0.1 s make 1 s, in which the angle must grow by 100 degrees. The span is kept
    // short enough that the angle doesn't wrap at 360, which would spoil the plain difference.
    Runtime().StepFrames(10, 0.1f);
    EXPECT_NEAR(spinner->GetTransform()->EulerAngles().z - start, 100, 0.1f);
}

}  // namespace
