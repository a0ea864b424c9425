// Home on its shipped template, bound by the Match context: the play button's heart, the chests,
// the heart bar, the popup chain's start, the board fitting, and a Home that comes back from
// the screen cache without counting or granting anything again.
#include "game/meta/HomeUIView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Screen.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/services/report/GameReportManager.h"
#include "platform/sdk/Analytics.h"
#include "platform/tween/Tween.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/game/ui/screens/ScreenTestSupport.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

using namespace screentest;

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

// The shipped language table, as the data build packs it.
DataPacker::Rows LanguageRows() {
    DataPacker::Rows rows;
    std::ifstream in(SourceRoot() + "/content/tables/language/language.tsv");
    for (std::string line; std::getline(in, line);) {
        DataPacker::Row row;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

class HomeUIViewTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* path : {"Prefabs/UIs/HomeUIView.prefab", "UI/Atlases/Common/Icons.atlas.json", "UI/Atlases/Common/Icons.png",
                                 "UI/Atlases/Home/Home_1.atlas.json", "UI/Atlases/Home/Home_1.png"})
            CopyContent(path);
        LoadTables(HubData(), {{"language", LanguageRows()}});
        ClientSDKManager::Instance()->Init();
        opened.clear();
        closed.clear();
        prompts.clear();
        started.clear();
        Row(Name::Home, UIDefine::OpenType::FullScreen, "Cache30", "Prefabs/UIs/HomeUIView", "HomeUIView");
        matchRoot = engine::SceneObject::Create("MatchRoot");
        matchRoot->AddComponent<MatchRoot>();
        auto* ui = UISignalManager::Instance();
        ui->OpenUISignal.AddListener(context::Signal<OpenUICommandParam>::Listener::WithToken(
            this, [this](OpenUICommandParam p) { opened.push_back(p.UIName); }));
        ui->CloseUISignal.AddListener(
            context::Signal<UIDefine::Name>::Listener::WithToken(this, [this](UIDefine::Name n) { closed.push_back(n); }));
        ui->ShowPromptSignal.AddListener(
            context::Signal<std::string>::Listener::WithToken(this, [this](std::string text) { prompts.push_back(text); }));
        Signals().Start3DGameSignal.AddListener(
            context::Signal<int>::Listener::WithToken(this, [this](int level) { started.push_back(level); }));
    }

    // A screen counts as in the game once the Match context has bound a view for it.
    void Build(Name name) {
        UIDefine::NameDefineDict()[name] =
            UIDefine::ViewDefine("TestScreenUIView", matchRoot->GetComponent<MatchRoot>()->GetContext());
    }

    HomeUIView* Open(std::vector<std::any> params = {}) {
        opened.clear();
        Model()->OpenUI(Name::Home, params, nullptr);
        Frame();
        return dynamic_cast<HomeUIView*>(Model()->GetActiveUI(Name::Home));
    }

    static void Tap(const engine::Ref<EventTriggerListener>& button) {
        ASSERT_TRUE(button);
        engine::PointerEventData data;
        button->OnClickDelegate.Invoke(button->GetSceneObject(), data);
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& go) { return go && go->ActiveSelf(); }
    template <class C>
    static bool Shown(const engine::Ref<C>& c) {
        return c && c->GetSceneObject()->ActiveSelf();
    }
    static std::vector<std::string> EventSources(const std::string& name) {
        std::vector<std::string> sources;
        for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent())
            if (e.name == name) sources.push_back(e.properties.value("source", ""));
        return sources;
    }

    // A board camera looking down on the board as the level scene has it. The test's canvases
    // are overlays, whose world is the screen: no UI camera.
    void StandBoard() {
        auto* cameraGo = engine::SceneObject::Create("Camera3D");
        cameraGo->GetTransform()->SetPosition({0, 14, -1.5f});
        cameraGo->GetTransform()->SetEulerAngles({90, 0, 0});
        GameModel* game = GameModel::Instance();
        game->Camera3D = cameraGo->AddComponent<engine::Camera>();
        game->MinZPos = {0, 0, -4.4f};
        game->MinZ = -4.4f;
        game->BaseTileWidth = 44;
        game->ScaleValue = 3;
    }

    engine::SceneObject* matchRoot = nullptr;
    std::vector<Name> opened, closed;
    std::vector<std::string> prompts;
    std::vector<int> started;
};

TEST_F(HomeUIViewTest, ThePlayButtonSpendsAHeartAboveTheFreeLevelsAndNotBelow) {
    struct Case {
        int level, hearts;
        int heartsAfter;
        bool starts;
    };
    const std::vector<Case> cases = {
        {19, 5, 5, true},   // below the heart levels the start is free
        {19, 0, 0, true},
        {20, 5, 4, true},
        {25, 1, 0, true},
        {25, 0, 0, false},  // no heart left: the heart offer instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.hearts << " hearts");
        ResetWorld();
        SetUp();
        PlayerModel* player = PlayerModel::Instance();
        player->SetLevel(c.level);
        player->SetItemCnt(GameItem::Heart, c.hearts, true);
        HomeUIView* home = Open();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->levelText->text(), "Level " + std::to_string(c.level));
        // What the show opened (the first show's play-button guide) is not the button's doing.
        opened.clear();
        closed.clear();
        Tap(home->playBtn);
        EXPECT_EQ(player->GetItemCnt(GameItem::Heart), c.heartsAfter);
        if (c.starts) {
            EXPECT_EQ(started, std::vector<int>{c.level});
            EXPECT_EQ(opened, std::vector<Name>{Name::MainGame});
            EXPECT_EQ(closed.front(), Name::Home);
        } else {
            EXPECT_TRUE(started.empty());
            EXPECT_EQ(opened, std::vector<Name>{Name::BuyProps});
        }
    }
}

TEST_F(HomeUIViewTest, ChestsShowTheirProgressOrTheirOpenButtonAndTheIconsPromptTheTarget) {
    struct Case {
        int level, claimedUpTo;
        const char* label;
        bool canOpen;
    };
    const std::vector<Case> cases = {
        {4, 0, "4/5", false},
        {5, 0, "5/5", true},
        {9, 5, "9/10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ResetWorld();
        SetUp();
        Build(Name::GetBox);
        PlayerModel* player = PlayerModel::Instance();
        player->SetLevel(c.level);
        player->SetHaveGotLevelChest(c.claimedUpTo);
        HomeUIView* home = Open();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->levelChestSliderTxt->text(), c.label);
        EXPECT_EQ(Shown(home->levelChestSlider), !c.canOpen);
        EXPECT_EQ(Shown(home->levelChestOpenBtn), c.canOpen);
        EXPECT_EQ(home->CanOpenLevelChest, c.canOpen);
        // An openable chest pulses for good; the other settles at its size.
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(tween::Tweens::IsTweeningTarget(home->levelChestIcon->GetTransform()->Parent()), c.canOpen);
        ThinkSDK::Instance()->Init();
        opened.clear();
        Tap(home->levelChestIcon);
        if (c.canOpen) {
            EXPECT_EQ(opened, std::vector<Name>{Name::GetBox});
            EXPECT_TRUE(prompts.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(prompts, std::vector<std::string>{"Claim at level " + std::to_string(5 + c.claimedUpTo)});
        }
        // The icon reports itself, never as the button.
        EXPECT_EQ(EventSources("LevelChest_Show"), std::vector<std::string>{"levelChestIcon"});
    }

    // Too few stars: the star target is the prompt, and the star label follows the count.
    prompts.clear();
    HomeUIView* home = dynamic_cast<HomeUIView*>(Model()->GetActiveUI(Name::Home));
    PlayerModel::Instance()->ChangeItemCnt(GameItem::Star, 10, true);
    Tap(home->starChestIcon);
    EXPECT_EQ(prompts, std::vector<std::string>{"Claim at 1000 stars"});
    EXPECT_EQ(home->starChestSliderTxt->text(), "10/1000");
    EXPECT_EQ(EventSources("StarChest_Show"), std::vector<std::string>{"starChestIcon"});
}

TEST_F(HomeUIViewTest, TheHeartBarShowsTheTimeTheInfiniteIconOrFull) {
    struct Case {
        int hearts;
        std::int64_t seconds;
        bool buyPropsBuilt;
        const char* time;
        bool infiniteIcon, addButton;
    };
    const std::vector<Case> cases = {
        {10000, 3700, true, "01:01:40", true, false},
        {3, 125, true, "02:05", false, true},
        {3, 125, false, "02:05", false, false},  // no heart offer in the game: no entry to it
        {2, -5, true, "00:00", false, true},
        {5, 0, true, "Full", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, " << c.seconds << " s");
        ResetWorld();
        SetUp();
        if (c.buyPropsBuilt)
            Build(Name::BuyProps);
        else
            UIDefine::NameDefineDict().erase(Name::BuyProps);
        HomeUIView* home = Open();
        ASSERT_NE(home, nullptr);
        Signals().HeartTickEvent.Dispatch(c.hearts, c.seconds);
        EXPECT_EQ(home->HeartTimeText->text(), c.time);
        EXPECT_EQ(Shown(home->HeartIcon8), c.infiniteIcon);
        EXPECT_EQ(Shown(home->HeartAddButton), c.addButton);
    }
}

TEST_F(HomeUIViewTest, TheShopsEntriesWaitForTheShopAndAppearWithTheirScreens) {
    for (Name name : {Name::BuyPack, Name::SpecialOffer, Name::RemoveAD}) Build(name);
    PlayerModel* player = PlayerModel::Instance();
    player->SetLevel(15);
    player->SetPiggyCoin(300);
    // The device clock follows the frames.
    engine::WallClock::PinTo(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20500)));
    auto periodStarts = [&] { return log.Count(engine::LogType::Warning, "Today time special utc long = "); };

    // Before the shop is up the entries keep their template state: hidden.
    HomeUIView* home = Open({false});
    ASSERT_NE(home, nullptr);
    for (const auto& entry : {home->removeAdBtn, home->giftRemoveAD, home->specialBtn1, home->specialBtn2})
        EXPECT_FALSE(Shown(entry));
    EXPECT_FALSE(Shown(home->piggyBankMask));

    // A special-offer period with 3 s left, its first pack bought.
    ShopPrefs* prefs = ShopManager::Instance()->Prefs();
    prefs->ShopGiftTime = SystemTimeManager::ConvertDateTimeToUTC(DateTime::Now().AddMilliseconds(3000));
    prefs->HaveBuyGift1 = true;
    ShopManager::Instance()->Init();  // its start dispatches the reset
    Signals().ResetHomeUI.Dispatch(false);
    EXPECT_TRUE(Shown(home->removeAdBtn));
    EXPECT_TRUE(Shown(home->rmADIcon1));
    EXPECT_FALSE(Shown(home->rmADIcon2));
    EXPECT_TRUE(Shown(home->giftRemoveAD));
    EXPECT_FALSE(Shown(home->specialBtn1));  // bought this period
    EXPECT_TRUE(Shown(home->specialBtn2));
    EXPECT_EQ(home->specialTxt2->text(), "00:00:03");
    EXPECT_TRUE(Shown(home->piggyBankMask));

    // Ad removal bought: the owned icon, no offer.
    ShopManager::Instance()->SetIsBuyRemoveAD(true);
    Message::Send(MsgType::BuyCompleted);
    EXPECT_FALSE(Shown(home->rmADIcon1));
    EXPECT_TRUE(Shown(home->rmADIcon2));
    EXPECT_FALSE(Shown(home->giftRemoveAD));

    // The period runs out: the packs go, and the shop is asked for the next period 5 s later, once.
    for (int i = 0; i < 40; ++i) {
        Frame();
        CountDownTimeManager::Instance()->Tick(0.1f);
    }
    EXPECT_EQ(home->specialTxt1->text(), "00:00:00");
    EXPECT_FALSE(Shown(home->specialBtn2));
    EXPECT_EQ(periodStarts(), 0);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(periodStarts(), 1);
}

TEST_F(HomeUIViewTest, TheShowStartsThePopupChainOnlyPastTheGuideAndWhenAllowed) {
    struct Case {
        const char* name;
        bool guideDone;
        std::vector<std::any> params;
        bool chain;
    };
    const std::vector<Case> cases = {
        {"plain show", true, {}, true},
        {"opened with false", true, {false}, false},
        {"opened with true", true, {true}, true},
        {"play guide pending", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        SetUp();
        Build(Name::Guide);
        if (c.guideDone) PlayerModel::Instance()->GuideFinish(GuideID::ClickPlayButton);
        MatchModel* match = MatchModel::Instance();
        ASSERT_NE(Open(c.params), nullptr);
        // The shop is not up: an armed chain waits after its first step.
        EXPECT_EQ(match->NeedPopUp, c.chain);
        EXPECT_EQ(match->OpenStep, c.chain ? 1 : 0);
        EXPECT_EQ(opened, c.guideDone ? std::vector<Name>{} : std::vector<Name>{Name::Guide});
        // The shop's reset while Home is shown starts the chain only when the show allowed it.
        match->NeedPopUp = false;
        match->OpenStep = 0;
        ShopManager* shop = ShopManager::Instance();
        shop->Prefs()->HaveBuyGift1 = shop->Prefs()->HaveBuyGift2 = true;
        shop->Prefs()->isBuyRemoveAD = true;
        shop->Init();  // dispatches the reset
        EXPECT_EQ(match->OpenStep, c.params.empty() || std::any_cast<bool>(c.params[0]) ? 1 : 0);
        // Nothing was due: the chain ends without a popup.
        EXPECT_FALSE(match->NeedPopUp);
    }
}

TEST_F(HomeUIViewTest, TheBoardIsFittedOnceWhetherItStandsBeforeOrAfterTheShow) {
    // The board camera sees 79.18 px a unit on the board at 720 x 1280 (148.46 at 1080 x 2400),
    // the bottom marker 2.9 units below its centre; the top bar's edge is the screen's top.
    struct Case {
        bool boardFirst;
        int width, height;
        float topShift;
        float scale, maxZ;
    };
    const std::vector<Case> cases = {
        {true, 720, 1280, 0, (1280 - 410.4f) / 9.4f / 44, -1.5f + 640 / 79.18f},
        {false, 720, 1280, 0, (1280 - 410.4f) / 9.4f / 44, -1.5f + 640 / 79.18f},
        // A tall screen lowers the top bar; the fit is wider than the start scale, which stays.
        {false, 1080, 2400, -50, 3, -1.5f + 1150 / 148.46f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.boardFirst ? "board first, " : "Home first, ") << c.width << "x" << c.height);
        ResetWorld();
        SetUp();
        engine::Screen::SetResolution(c.width, c.height, true);
        GameModel* game = GameModel::Instance();
        const engine::Vector3 scale = game->NormalScale;
        const int fittings = log.Count(engine::LogType::Warning, "UI : Z Position : minz = ");
        if (c.boardFirst) StandBoard();
        HomeUIView* home = Open();
        ASSERT_NE(home, nullptr);
        if (!c.boardFirst) {
            EXPECT_FALSE(game->Game3DHaveInited);
            const float topY = home->topTrans->LocalPosition().y;
            StandBoard();
            Signals().PreInit3DGameSignal.Dispatch();
            EXPECT_FLOAT_EQ(home->topTrans->LocalPosition().y - topY, c.topShift);
        }
        ASSERT_TRUE(game->Game3DHaveInited);
        EXPECT_NEAR(game->ScaleValue, c.scale, 0.01f);
        EXPECT_EQ(game->NormalScale, scale * game->ScaleValue);
        EXPECT_NEAR(game->MaxZ, c.maxZ, 0.02f);
        EXPECT_FLOAT_EQ(game->MiddleZ, (game->MinZ + game->MaxZ) / 2);

        // Again by the signal, and again at a later show from the cache: nothing more.
        const float fitted = game->ScaleValue;
        Signals().PreInit3DGameSignal.Dispatch();
        Model()->CloseUI(Name::Home);
        ASSERT_EQ(Open(), home);
        Signals().PreInit3DGameSignal.Dispatch();
        EXPECT_EQ(game->NormalScale, scale * fitted);
        EXPECT_EQ(game->ScaleValue, fitted);
        EXPECT_EQ(log.Count(engine::LogType::Warning, "UI : Z Position : minz = "), fittings + 1);
    }
}

TEST_F(HomeUIViewTest, AHomeBackFromTheCacheCountsAndGrantsNothingTwice) {
    auto reportInits = [this] { return log.Count(engine::LogType::Warning, "Game Report : Init called"); };
    PlayerModel* player = PlayerModel::Instance();
    player->GameRecordRole()->isFirstInstall = true;
    player->SetHaveActivated(true);
    HomeUIView* home = Open();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(reportInits(), 1);
    EXPECT_FALSE(player->HaveActivated());  // started as a first install
    EXPECT_FALSE(player->GameRecordRole()->isFirstInstall);
    EXPECT_EQ(player->TodayAppLaunchCount(), 2);
    EXPECT_EQ(Signals().ResetHomeUI.ListenerCount(), 1u);
    const std::size_t heartListeners = Signals().HeartTickEvent.ListenerCount();

    player->SetTodayAppLaunchCount(3);
    Model()->CloseUI(Name::Home);
    EXPECT_EQ(Signals().ResetHomeUI.ListenerCount(), 0u);
    ASSERT_EQ(Model()->CachedUIViewDict.count(Name::Home), 1u);
    ASSERT_EQ(Open(), home);
    // A second show while shown (the stack brings it to the top) subscribes nothing more either.
    Model()->OpenUI(Name::Home, {}, nullptr);
    Frame();
    EXPECT_EQ(reportInits(), 1);
    EXPECT_EQ(player->TodayAppLaunchCount(), 3);
    EXPECT_EQ(Signals().ResetHomeUI.ListenerCount(), 1u);
    EXPECT_EQ(Signals().HeartTickEvent.ListenerCount(), heartListeners);
    EXPECT_EQ(Model()->OpenedWindowCount, 0);
    EXPECT_EQ(home->levelChestIcon->GetTransform()->Parent()->LocalScale(), engine::Vector3(1, 1, 1));

    // Level and coins follow their messages while shown, the coins once their fly-in landed.
    player->SetLevel(7);
    player->ChangeItemCnt(GameItem::Coin, 25, true);
    EXPECT_EQ(home->levelText->text(), "Level 7");
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(home->CoinValueText->text(), std::to_string(player->GetItemCnt(GameItem::Coin)));
}

TEST_F(HomeUIViewTest, ARemovedHomeHearsNoSignalOrMessageAgain) {
    const std::size_t hearts = Signals().HeartTickEvent.ListenerCount();
    const std::size_t chests = Signals().ChestTypeSignal.ListenerCount();
    HomeUIView* home = Open();
    ASSERT_NE(home, nullptr);
    auto* mediator = home->GetComponent<HomeUIMediator>();
    ASSERT_NE(mediator, nullptr);
    EXPECT_GT(Signals().HeartTickEvent.ListenerCount(), hearts);
    const std::string level = home->levelText->text(), time = home->HeartTimeText->text();
    mediator->OnRemove();
    EXPECT_FALSE(mediator->ViewEventTriggerActions.has_value());
    EXPECT_EQ(Signals().HeartTickEvent.ListenerCount(), hearts);
    EXPECT_EQ(Signals().ChestTypeSignal.ListenerCount(), chests);
    PlayerModel::Instance()->SetLevel(12);
    Signals().HeartTickEvent.Dispatch(3, 60);
    EXPECT_EQ(home->levelText->text(), level);
    EXPECT_EQ(home->HeartTimeText->text(), time);
    // A tap finds no action: no start, no sound, no count.
    const int clicks = GameReportManager::Instance()->ClickCount;
    Tap(home->playBtn);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(GameReportManager::Instance()->ClickCount, clicks);
    // The view's own subscription goes with the view.
    Model()->CloseUI(Name::Home);
    EXPECT_EQ(Signals().ResetHomeUI.ListenerCount(), 0u);
}

}  // namespace
