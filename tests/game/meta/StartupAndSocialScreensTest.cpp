// The language choice of the start-up, the remote message, the rating prompt and the
// leaderboard popup, in the game as the app starts it: reached and left by taps.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/remote/RemoteMessageManager.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/GuideID.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/AppRaiseUIView.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/RemoteMessageUIView.h"
#include "game/meta/SelectLanguageUIView.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/native/GameGPManager.h"
#include "game/ui/screens/UIModel.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/GamesService.h"
#include "platform/sdk/NativeStandIns.h"
#include "platform/sdk/RemoteConfig.h"
#include "tests/game/meta/StartedGame.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

class StartupAndSocialScreensTest : public StartedGameTest {
protected:
    StartupAndSocialScreensTest() { startsInSetUp = false; }
    void SetUp() override {
        StartedGameTest::SetUp();
        ads.fill = 1.0;
        ads.initMs = ads.loadMs = 0;
        Message::AddListener(MsgType::ShowLangADFinish,
                             engine::Delegate<void(const std::any&)>::WithToken(this, [this](const std::any&) { ++langClosed; }));
    }

    // The app's boot to Home, for a returning player (Home without the play button's guide) with
    // that language.
    void Boot(const std::string& language = "ENGLISH") {
        ASSERT_NO_FATAL_FAILURE(StartTheGame(
            [&](RoleSetting& role) {
                role.shop->isBuyRemoveAD = false;
                role.GuideInfo = std::to_string(static_cast<int>(GuideID::ClickPlayButton));
                role.Language = language;
            },
            [this] { sdk::NativeStandIns::Ads().SetSettings(ads); }));
        ThinkSDK::Instance()->Init();
        Wait(0.5f);
    }

    // The stand-ins' answers reach the main thread before the frame.
    void Step() override {
        sdk::NativeStandIns::Ads().Drain();
        sdk::GamesService::Drain();
        StartedGameTest::Step();
    }
    void Open(Name name) {
        MetaScreens::Open(name);
        ASSERT_TRUE(RunUntil([name] { return Active(name); }, 120)) << UINameText(name);
        Wait(0.5f);
    }
    // The language list's entries in their order, by stored language name.
    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        if (auto* view = dynamic_cast<SelectLanguageUIView*>(ViewOf(Name::SelectLanguage)))
            for (const auto& item : view->_itemList) names.push_back(item && item->Data() ? item->Data()->English : "<gone>");
        return names;
    }
    static LanguageItemControl* Entry(const std::string& language) {
        if (auto* view = dynamic_cast<SelectLanguageUIView*>(ViewOf(Name::SelectLanguage)))
            for (const auto& item : view->_itemList)
                if (item && item->Data() && item->Data()->English == language) return item.Get();
        return nullptr;
    }
    static std::string SavedLanguage() {
        GameRecord saved;
        return saved.Role()->Language;
    }
    static int Events(const std::string& name, const std::string& source = {}) {
        int n = 0;
        for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent())
            if (e.name == name && (source.empty() || e.properties.value("source", "") == source)) ++n;
        return n;
    }

    // The ad stand-in's settings at the boot.
    sdk::AdSdkSettings ads;
    int langClosed = 0;
};

TEST_F(StartupAndSocialScreensTest, ChoosingALanguageChangesHomeAtOnceAndIsKeptForTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    const std::string english = TextOf(Name::Home, "Bottom/playBtn/levelText");
    EXPECT_EQ(english, "Level " + std::to_string(PlayerModel::Instance()->Level()));

    ASSERT_NO_FATAL_FAILURE(Open(Name::SelectLanguage));
    EXPECT_EQ(TextOf(Name::SelectLanguage, "Panel/Ribbon/Title"), "Choose your language");
    // Fifteen entries, the player's own first, then the table's order; only it is marked.
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries[0], PlayerModel::Instance()->GameRecordRole()->Language);
    ASSERT_NE(Entry("JAPANESE"), nullptr);
    EXPECT_FALSE(Entry("JAPANESE")->Selected());

    ASSERT_NO_FATAL_FAILURE(Press(Entry("JAPANESE")->GetTransform()));
    EXPECT_TRUE(Entry("JAPANESE")->Selected());
    int marked = 0;
    for (const std::string& name : entries) marked += Entry(name)->Selected() ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(TextOf(Name::Home, "Bottom/playBtn/levelText"), english) << "nothing changes before the confirm";

    ASSERT_NO_FATAL_FAILURE(Press(Name::SelectLanguage, "Panel/Confirm"));
    ASSERT_TRUE(RunUntil([] { return !Active(Name::SelectLanguage); }, 120));
    EXPECT_EQ(TextOf(Name::Home, "Bottom/playBtn/levelText"), "レベル " + std::to_string(PlayerModel::Instance()->Level()));
    EXPECT_EQ(LanguageManager::LanguageType, LanguageType::Japanese);
    EXPECT_EQ(SavedLanguage(), "JAPANESE");
    EXPECT_TRUE(GameRecord().Role()->HaveSetLang);
    EXPECT_EQ(langClosed, 1);

    // Shown again from its cache: the Japanese entry leads, marked, and Japanese texts show.
    ASSERT_NO_FATAL_FAILURE(Open(Name::SelectLanguage));
    ASSERT_EQ(Entries().size(), 15u) << "the last show's entries are gone";
    EXPECT_EQ(Entries()[0], "JAPANESE");
    EXPECT_TRUE(Entry("JAPANESE")->Selected());
    EXPECT_EQ(TextOf(Name::SelectLanguage, "Panel/Ribbon/Title"), "言語を選択");
}

// One start per test world: each case is its own test.
class KeptLanguageTest : public StartupAndSocialScreensTest,
                         public testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(KeptLanguageTest, TheNextStartShowsHomeInTheKeptLanguage) {
    ASSERT_NO_FATAL_FAILURE(Boot(GetParam().first));
    EXPECT_EQ(TextOf(Name::Home, "Bottom/playBtn/levelText"), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Languages, KeptLanguageTest,
                         testing::Values(std::pair{"THAI", "ด่าน 1"}, std::pair{"RUSSIAN", "Уровень 1"},
                                         std::pair{"CHINESESIMPLIFIED", "第1关"}, std::pair{"CHINESETRADITIONAL", "第1關"},
                                         std::pair{"VIETNAMESE", "Màn 1"}));

TEST_F(StartupAndSocialScreensTest, ClosingWithoutAChoiceOnTheCachedListStoresNothingAndStillTellsThePreload) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(Open(Name::SelectLanguage));
    ASSERT_NO_FATAL_FAILURE(Press(Entry("GERMAN")->GetTransform()));
    ASSERT_NO_FATAL_FAILURE(Press(Name::SelectLanguage, "Panel/Confirm"));
    ASSERT_TRUE(RunUntil([] { return !Active(Name::SelectLanguage); }, 120));
    EXPECT_EQ(SavedLanguage(), "GERMAN");

    // A language that no entry has: the cached list selects nothing and keeps it.
    PlayerModel::Instance()->GameRecordRole()->Language = "KLINGON";
    PlayerModel::Instance()->SaveRole();
    ASSERT_NO_FATAL_FAILURE(Open(Name::SelectLanguage));
    for (const std::string& name : Entries()) EXPECT_FALSE(Entry(name)->Selected()) << name;
    ASSERT_NO_FATAL_FAILURE(Press(Name::SelectLanguage, "Panel/Confirm"));
    ASSERT_TRUE(RunUntil([] { return !Active(Name::SelectLanguage); }, 120));
    EXPECT_EQ(SavedLanguage(), "KLINGON");
    EXPECT_EQ(langClosed, 2);
}

// Preload decides once both start-up flags stand: the language list by the remote chance when
// its ad is there, else Home.
struct PreloadCase {
    const char* autoShowLang;
    bool adLoaded;
    bool offered;
    bool setLangAtOnce;
};

class PreloadTest : public StartupAndSocialScreensTest, public testing::WithParamInterface<PreloadCase> {};

TEST_P(PreloadTest, OffersTheLanguageListByTheRemoteChanceOnlyWhenItsAdIsLoaded) {
    const PreloadCase& k = GetParam();
    sdk::RemoteConfig::AnswerWith({{"AutoShowLang", k.autoShowLang}, {"IsLoadSuccess", "true"}});
    // The stand-ins answer at once, and every frame waits for their answers: frames on the
    // manual clock would outrun real milliseconds.
    ads.initMs = 0;
    ads.loadMs = 0;
    if (!k.adLoaded) ads.fill = 0;
    ASSERT_NO_FATAL_FAILURE(Boot());
    GameModel* game = GameModel::Instance();
    ASSERT_TRUE(RunUntil([game] {
        sdk::RemoteConfig::Drain();
        sdk::NativeStandIns::Ads().Drain();
        return game->IsLoadRemoteConfigFinish && game->IsLoadLangAdFinish;
    }, 1800));
    EXPECT_EQ(ZqSDK::AdHelper::Instance()->IsAvabile(ZqSDK::ZqAdType::MREC_Lang), k.adLoaded);
    // The failed ad's retries stay unanswered from here: only the test's messages settle it.
    ads.never = true;
    sdk::NativeStandIns::Ads().SetSettings(ads);
    EXPECT_FALSE(PlayerModel::Instance()->GameRecordRole()->HaveSetLang);

    // A start-up flow opens Preload before its two messages.
    game->IsLoadRemoteConfigFinish = false;
    game->IsLoadLangAdFinish = false;
    ASSERT_NO_FATAL_FAILURE(Open(Name::Preload));
    EXPECT_EQ(TextOf(Name::Preload, "Loading"), "Loading...");
    game->IsLoadRemoteConfigFinish = true;
    Message::Send(MsgType::LoadRemoteConfigFinish);
    Wait(0.2f);
    EXPECT_TRUE(Active(Name::Preload)) << "the ad has not settled";
    game->IsLoadLangAdFinish = true;
    Message::Send(MsgType::LoadLangADFinish);
    Message::Send(MsgType::LoadLangADFinish);  // a repeat decides nothing more
    Wait(0.5f);
    EXPECT_EQ(Active(Name::SelectLanguage), k.offered);
    EXPECT_EQ(GameRecord().Role()->HaveSetLang, k.setLangAtOnce);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "OnLoadEnd is called : True, False"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "AutoShowLang rate = "), 1);
    if (k.offered) {
        EXPECT_TRUE(Active(Name::Preload));
        ASSERT_NO_FATAL_FAILURE(Press(Name::SelectLanguage, "Panel/Confirm"));
        EXPECT_TRUE(GameRecord().Role()->HaveSetLang) << "the list's close sets it";
    }
    ASSERT_TRUE(RunUntil([] { return Active(Name::Home) && !Active(Name::Preload); }, 300));
}

INSTANTIATE_TEST_SUITE_P(Draws, PreloadTest,
                         testing::Values(PreloadCase{"100", true, true, false}, PreloadCase{"0", true, false, true},
                                         PreloadCase{"100", false, false, false}),
                         // Named by its case: printed as bytes, the name held the text's address, which
                         // moves from run to run and lost the case between listing and running.
                         [](const testing::TestParamInfo<PreloadCase>& named) {
                             return std::string("Chance") + named.param.autoShowLang + (named.param.adLoaded ? "AdLoaded" : "NoAd");
                         });

// A gift message with more lines than the popup has cells, and a plain one.
TEST_F(StartupAndSocialScreensTest, AGiftMessageIsReadOnItsFirstShowAndItsClaimGrantsEveryLineOnce) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    PlayerModel* player = PlayerModel::Instance();
    player->SetRemoteMessageID(7);
    player->SetRemoteMessageStatus(static_cast<int>(RemoteMessageStatusType::Received));
    RemoteMessageManager* message = RemoteMessageManager::Instance();
    message->ID = 7;
    message->Title = "Thank you";
    message->Info = "A gift for every player.";
    message->IsNormal = false;
    message->GiftList = {{GameItem::Coin, 100}, {GameItem::Hint, 2}, {GameItem::Freeze, 1}, {GameItem::Undo, 1},
                         {GameItem::Shuffle, 3}};
    message->IsMine = true;
    GameSignalManager::Instance()->CommandSignalManager.ShowRemoteMessage.Dispatch();
    Wait(0.2f);
    const int coins = player->GetItemCnt(GameItem::Coin), shuffles = player->GetItemCnt(GameItem::Shuffle);

    // Home's entry opens it: the text, four of the five lines, and the claim button.
    ASSERT_NO_FATAL_FAILURE(Press(Name::Home, "Side/RemoteMessageBtn"));
    ASSERT_TRUE(Active(Name::RemoteMessage));
    EXPECT_EQ(TextOf(Name::RemoteMessage, "Panel/Ribbon/Title"), "Thank you");
    EXPECT_EQ(TextOf(Name::RemoteMessage, "Panel/Info"), "    A gift for every player.");
    for (int cell = 1; cell <= RemoteMessageUIView::CellCount; ++cell)
        EXPECT_TRUE(Shown(Name::RemoteMessage, ("Panel/itemRoot/Item" + std::to_string(cell)).c_str())) << cell;
    EXPECT_EQ(TextOf(Name::RemoteMessage, "Panel/itemRoot/Item1/Count"), "x100");
    EXPECT_EQ(TextOf(Name::RemoteMessage, "Panel/ClaimBtn/Text"), "Claim");
    EXPECT_EQ(player->RemoteMessageStatus(), static_cast<int>(RemoteMessageStatusType::Readed));
    EXPECT_EQ(Events("Msg_Read"), 1);

    ASSERT_NO_FATAL_FAILURE(Press(Name::RemoteMessage, "Panel/ClaimBtn"));
    EXPECT_EQ(player->GetItemCnt(GameItem::Coin), coins + 100);
    EXPECT_EQ(player->GetItemCnt(GameItem::Shuffle), shuffles + 3) << "the line without a cell is granted too";
    EXPECT_EQ(TextOf(Name::RemoteMessage, "Panel/ClaimBtn/Text"), "Claimed");
    EXPECT_EQ(Events("Msg_Claim"), 1);
    // The claimed state and the goods are on disk together.
    GameRecord saved;
    EXPECT_EQ(saved.Role()->RemoteMessageStatus, static_cast<int>(RemoteMessageStatusType::Claimed));
    // A second press, and a claim on a later show, grant nothing.
    ASSERT_NO_FATAL_FAILURE(Press(Name::RemoteMessage, "Panel/ClaimBtn"));
    dynamic_cast<RemoteMessageUIView*>(ViewOf(Name::RemoteMessage))->ClaimReward();
    EXPECT_EQ(player->GetItemCnt(GameItem::Coin), coins + 100);
    ASSERT_NO_FATAL_FAILURE(Press(Name::RemoteMessage, "Panel/Quit"));
    ASSERT_TRUE(RunUntil([] { return !Active(Name::RemoteMessage); }, 60));

    ASSERT_NO_FATAL_FAILURE(Press(Name::Home, "Side/RemoteMessageBtn"));
    ASSERT_TRUE(Active(Name::RemoteMessage));
    EXPECT_EQ(TextOf(Name::RemoteMessage, "Panel/ClaimBtn/Text"), "Claimed");
    dynamic_cast<RemoteMessageUIView*>(ViewOf(Name::RemoteMessage))->ClaimReward();
    EXPECT_EQ(player->GetItemCnt(GameItem::Coin), coins + 100);
    EXPECT_EQ(Events("Msg_Read"), 1);
    // It closes by itself after its time on screen.
    ASSERT_TRUE(RunUntil([] { return !Active(Name::RemoteMessage); }, 60 * 5));

    // A plain message: no claim button, no cells, still marked read on its first show.
    player->SetRemoteMessageID(8);
    player->SetRemoteMessageStatus(static_cast<int>(RemoteMessageStatusType::Received));
    message->ID = 8;
    message->IsNormal = true;
    message->GiftList.clear();
    ASSERT_NO_FATAL_FAILURE(Press(Name::Home, "Side/RemoteMessageBtn"));
    ASSERT_TRUE(Active(Name::RemoteMessage));
    EXPECT_FALSE(Shown(Name::RemoteMessage, "Panel/ClaimBtn"));
    EXPECT_FALSE(Shown(Name::RemoteMessage, "Panel/itemRoot"));
    EXPECT_EQ(player->RemoteMessageStatus(), static_cast<int>(RemoteMessageStatusType::Readed));
    EXPECT_EQ(Events("Msg_Read"), 2);
}

TEST_F(StartupAndSocialScreensTest, TheRatingPromptOpensTheStorePageOrWaitsAndTheLeaderboardPopupCloses) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    engine::Application::SetIdentifier("com.example.tilegame");
    const std::size_t urls = engine::Application::OpenedURLs().size();
    ASSERT_NO_FATAL_FAILURE(Open(Name::AppRaise));
    EXPECT_EQ(Events("Rate_Show", "auto"), 1);
    EXPECT_EQ(TextOf(Name::AppRaise, "Panel/rateBtn/Text"), "Rate now");
    ASSERT_NO_FATAL_FAILURE(Press(Name::AppRaise, "Panel/laterBtn"));
    ASSERT_TRUE(RunUntil([] { return !Active(Name::AppRaise); }, 60));
    EXPECT_EQ(Events("Rate_Later", "laterButton"), 1);
    EXPECT_EQ(engine::Application::OpenedURLs().size(), urls);

    ASSERT_NO_FATAL_FAILURE(Open(Name::AppRaise));
    ASSERT_NO_FATAL_FAILURE(Press(Name::AppRaise, "Panel/rateBtn"));
    ASSERT_TRUE(RunUntil([] { return !Active(Name::AppRaise); }, 60));
    EXPECT_EQ(Events("Rate_Yes", "rateButton"), 1);
    ASSERT_EQ(engine::Application::OpenedURLs().size(), urls + 1);
    EXPECT_EQ(engine::Application::OpenedURLs().back(), std::string(AppRaiseUIView::DefaultStoreUrl) + "?id=com.example.tilegame");

    ASSERT_NO_FATAL_FAILURE(Open(Name::RankList));
    EXPECT_EQ(TextOf(Name::RankList, "Panel/Ribbon/Title"), "Leaderboard");
    ASSERT_NO_FATAL_FAILURE(Press(Name::RankList, "Panel/Quit"));
    ASSERT_TRUE(RunUntil([] { return !Active(Name::RankList); }, 60));
    EXPECT_TRUE(Active(Name::Home));
}

// The rank entry is bound to the leaderboard popup's name but shows the games service's
// leaderboard: the first tap signs the player in, posts the level and shows it; no game screen opens.
TEST_F(StartupAndSocialScreensTest, HomesRankEntrySignsInAndShowsTheGamesServicesLeaderboardWithoutAScreen) {
    sdk::GamesService::SetAnswerDelay(std::chrono::milliseconds(0));
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(Shown(Name::Home, "Side/rankBtn"));
    EXPECT_FALSE(PlayerModel::Instance()->HadLogin());

    ASSERT_NO_FATAL_FAILURE(Press(Name::Home, "Side/rankBtn"));
    ASSERT_TRUE(RunUntil([] { return sdk::GamesService::LeaderboardShows() == 1; }, 120));
    EXPECT_EQ(Events("Achievement_Show", "archButton"), 1);
    EXPECT_EQ(sdk::GamesService::BestScore(com::velmora::ChannelSDK::GameGPManager::LeaderboardId), PlayerModel::Instance()->Level());
    EXPECT_TRUE(GameRecord().Role()->HadLogin);
    EXPECT_FALSE(Active(Name::RankList));
    EXPECT_TRUE(Active(Name::Home));

    // Signed in now: a second tap shows the board at once, without asking again.
    const int requests = sdk::GamesService::AuthenticationRequests();
    ASSERT_NO_FATAL_FAILURE(Press(Name::Home, "Side/rankBtn"));
    EXPECT_EQ(sdk::GamesService::LeaderboardShows(), 2);
    EXPECT_EQ(sdk::GamesService::AuthenticationRequests(), requests);
    EXPECT_EQ(Events("Achievement_Show", "archButton"), 2);
}

}  // namespace
