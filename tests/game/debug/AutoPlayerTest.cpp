#include "game/debug/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/ComponentFields.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "game/core/PathUtils.h"
#include "game/frame/CommonManager.h"
#include "game/data/remote/GameRemoteConfigManager.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/board/MahjongControl.h"
#include "game/level/board/PlayTrace.h"
#include "game/level/leveldata/GameDataManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "platform/sdk/NativeStandIns.h"
#include "platform/sdk/RemoteConfig.h"
#include "tests/game/level/board/TraceReplay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The game as the app starts it, over the built content and a data folder on disk, on the
// manual clock: the first scene with the shell, the boot, Home.
class PlayFromTheStartTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        StartTheGame();
    }
    void StartTheGame() {
        folder.UseAsDataFolders();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        engine::KeyValueStore::SetMode(engine::StoreMode::File);
        PathUtils::Initialize();
        sdk::NativeStandIns::RegisterAll();
        engine::DescribeComponent<engine::PhysicsRaycaster>();
        SortingLayers::Define();
        // The tables and configs load as in the app; the world's reset leaves them out.
        CommonManager::SetTableStartUp([] { return CommonManager::Instance()->DataManager()->RegisterAsync(); });
        outOfBox.clear();
        auto& open = UISignalManager::Instance()->OpenUISignal;
        open.AddListener(std::remove_reference_t<decltype(open)>::Listener::WithToken(this, [this](const OpenUICommandParam& p) {
            if (p.UIName != UIDefine::Name::OutOfBox) return;
            outOfBox.push_back(!p.ShowParams.empty() && p.ShowParams[0].type() == typeid(int) ? std::any_cast<int>(p.ShowParams[0]) : 0);
        }));
        ASSERT_NE(engine::SceneManager::LoadScene("Shell"), nullptr);
    }
    // A process ending and the next one starting on the same data folder.
    void Restart() {
        Runtime().Quit();
        ResetWorld();
        StartTheGame();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float frame = kFrame) {
        for (int i = 0; i < maxFrames && !done(); ++i) Runtime().Step(frame);
        return done();
    }
    bool RunToHome() {
        return RunUntil([] { return UIModel::Instance()->IsUIActive(UIDefine::Name::Home); }, 600);
    }
    void TapAt(engine::Vector2 at) {
        engine::Input::BeginTouch(0, at);
        Runtime().Step(kFrame);
        engine::Input::EndTouch(0);
        Runtime().Step(kFrame);
    }
    // Home's play button pressed by a tap, until the board is laid out and the level runs.
    void PlayFromHome(int level) {
        ASSERT_TRUE(RunToHome());
        // The board scene loads behind Home; a player reaches for play once it stands.
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 600));
        Runtime().StepFrames(60, kFrame);
        PlayerModel::Instance()->SetLevel(level);
        UIView* home = UIModel::Instance()->GetActiveUI(UIDefine::Name::Home);
        ASSERT_NE(home, nullptr);
        auto at = AutoPlayer::ScreenCentreOf(home->GetTransform()->Find("Bottom/playBtn"));
        ASSERT_TRUE(at);
        TapAt(*at);
        ASSERT_TRUE(RunUntil([] { return UIModel::Instance()->IsUIActive(UIDefine::Name::MainGame) && !GameModel::Instance()->IsPaused; }, 600));
        board = engine::FindObjectOfType<Game3DControl>();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(RunUntil([this] { return !board->BoardTiles().empty(); }, 600));
        Runtime().StepFrames(90, kFrame);
    }
    std::vector<AutoPlayer::LevelResult> Autoplay(int levels) {
        std::vector<AutoPlayer::LevelResult> results;
        AutoPlayer player(levels, [&](const AutoPlayer::LevelResult& r) { results.push_back(r); });
        for (int i = 0; i < 60 * 900 * levels && player.BeforeFrame(); ++i) Runtime().Step(kFrame);
        EXPECT_TRUE(player.Done());
        return results;
    }
    engine::Vector2 ScreenOf(MahjongControl* tile) const {
        engine::Vector3 p = board->Camera3D->WorldToScreenPoint(tile->GetTransform()->Position());
        return {p.x, p.y};
    }
    // The role record as the store holds it, under the role id.
    static int SavedLevel() {
        auto role = nlohmann::json::parse(engine::KeyValueStore::Main()->GetString("100", "{}"), nullptr, false);
        return role.is_object() ? role.value("Level", 0) : 0;
    }

    TempFolder folder;
    std::vector<int> outOfBox;
    Game3DControl* board = nullptr;
};

TEST_F(PlayFromTheStartTest, LevelOneIsWonByTapsSavedAndTheNextStartResumesAtLevelTwo) {
    const std::string trace = folder / "trace.jsonl";
    ASSERT_TRUE(PlayTrace::Open(trace));
    std::vector<AutoPlayer::LevelResult> results = Autoplay(1);
    PlayTrace::Close();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Level, 1);
    EXPECT_EQ(results[0].Result, "won");
    EXPECT_GT(results[0].Taps, 3);
    EXPECT_TRUE(outOfBox.empty());
    EXPECT_EQ(PlayerModel::Instance()->Level(), 2);
    EXPECT_EQ(SavedLevel(), 2);

    // Every pick, tray, removal and the win as the rules have them.
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::map<std::string, int> seen;
    Replay(lines, seen);
    EXPECT_EQ(seen["level"], 1);
    EXPECT_EQ(seen["win"], 1);
    EXPECT_GE(seen["pick"], 3);

    Restart();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(PlayerModel::Instance()->Level(), 2);
    results = Autoplay(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Level, 2);
}

TEST_F(PlayFromTheStartTest, AWinIsSavedAsItIsDeclaredSoAQuitWhileTheStarsFlyKeepsIt) {
    ASSERT_TRUE(RunToHome());
    // From level 3 on stars fly before the next level is shown.
    PlayerModel::Instance()->SetLevel(4);
    bool won = false;
    auto& finish = GameSignalManager::Instance()->CommandSignalManager.Finish3DGameSignal;
    using Listener = std::remove_reference_t<decltype(finish)>::Listener;
    finish.AddListener(Listener::WithToken(this, [&won] { won = true; }));
    {
        AutoPlayer player(1, [](const AutoPlayer::LevelResult&) {});
        for (int i = 0; i < 60 * 900 && !won && player.BeforeFrame(); ++i) Runtime().Step(kFrame);
    }
    finish.RemoveListener(Listener::WithToken(this, [] {}));
    ASSERT_TRUE(won);
    Runtime().Step(kFrame);
    EXPECT_FALSE(UIModel::Instance()->IsUIActive(UIDefine::Name::LevelComplete)) << "the stars are still in flight";
    EXPECT_FALSE(engine::KeyValueStore::Main()->HasPendingWrites()) << "on the disk already, so a kill keeps it too";
    EXPECT_EQ(SavedLevel(), 5);

    Restart();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(PlayerModel::Instance()->Level(), 5);
}

TEST_F(PlayFromTheStartTest, DamagedRecordsThroughARestartKeepWhatCouldBeReadAndPlayOn) {
    const struct {
        const char* text;
        int level, coins;
    } cases[] = {
        {R"({"Level":"seven","GoldCoin":990,"HaveUseCoin":true})", 1, 990},
        {R"({"Level":1e10,"GoldCoin":990,"HaveUseCoin":true})", 1, 990},
        {R"({"Level":2147483647,"GoldCoin":990,"HaveUseCoin":true})", 1, 990},
        {R"({"Level":3,"GoldCoin":[1,2],"HaveUseCoin":true})", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Runtime().Quit();
        ResetWorld();
        log.Clear();
        std::filesystem::remove_all(folder / "data");
        {
            auto store = engine::KeyValueStore::OpenFile(folder / "data/prefs.db");
            store->SetString("100", c.text);
            ASSERT_TRUE(store->Flush());
        }
        StartTheGame();
        ASSERT_TRUE(RunToHome());
        EXPECT_EQ(PlayerModel::Instance()->Level(), c.level);
        EXPECT_EQ(PlayerModel::Instance()->GetItemCnt(GameItem::Coin), c.coins);
        EXPECT_EQ(engine::KeyValueStore::Main()->GetString("100.unreadable"), c.text);
        EXPECT_EQ(log.Count(engine::LogType::Error, "GameRecord cannot read every field of the stored RoleSetting"), 1);
    }
    // The game plays on from what was kept, and saves over the damaged entry.
    const std::vector<AutoPlayer::LevelResult> results = Autoplay(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Level, 3);
    EXPECT_GE(SavedLevel(), 3);
    EXPECT_EQ(engine::KeyValueStore::Main()->GetString("100.unreadable"), cases[3].text);
}

// The screen rectangle of a box in a transform's space, as the camera sees it: x from the left,
// y from the bottom, in pixels.
engine::Rect ScreenRectOf(const engine::Camera& camera, const engine::Transform& t, engine::Vector3 centre,
                          engine::Vector3 size) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 local{centre.x + size.x * ((corner & 1) ? 0.5f : -0.5f),
                                    centre.y + size.y * ((corner & 2) ? 0.5f : -0.5f),
                                    centre.z + size.z * ((corner & 4) ? 0.5f : -0.5f)};
        const engine::Vector3 p = camera.WorldToScreenPoint(t.TransformPoint(local));
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Tiles of upper layers stand nearer the camera and look larger; levelpack's rule allows for it, and
// this measures what the camera really shows.
TEST_F(PlayFromTheStartTest, EveryShippedLevelStandsInsideTheScreenAndAboveTheTray) {
    // The design size, and the narrowest game area the window allows (its smallest size).
    const struct {
        int width, height;
    } screens[] = {{720, 1280}, {90, 160}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        Runtime().Quit();
        ResetWorld();
        engine::Screen::SetResolution(screen.width, screen.height, false);
        StartTheGame();
        ASSERT_NO_FATAL_FAILURE(PlayFromHome(1));
        engine::Camera* camera = board->Camera3D.Get();
        ASSERT_NE(camera, nullptr);
        engine::SceneObject* tray = engine::SceneObject::Find("Game3D/Plate/Tray/TrayPanel", true);
        ASSERT_NE(tray, nullptr);
        const engine::Rect trayRect = ScreenRectOf(*camera, *tray->GetTransform(), {}, {1, 1, 1});
        const float trayTop = trayRect.y + trayRect.height;
        const int levels = GameDataManager::Instance()->RowCount();
        ASSERT_GE(levels, 200);
        float highest = 0, widest = 0, trayLow = 1e9f;
        std::vector<int> outside;
        for (int level = 1; level <= levels; ++level) {
            PlayerModel::Instance()->SetLevel(level);
            GameSignalManager::Instance()->CommandSignalManager.Start3DGameSignal.Dispatch(level);
            ASSERT_TRUE(RunUntil([this] { return !board->IsStarting; }, 600, 0.1f)) << "level " << level;
            const std::vector<MahjongControl*> tiles = board->BoardTiles();
            ASSERT_FALSE(tiles.empty()) << "level " << level;
            bool inside = true;
            for (MahjongControl* tile : tiles) {
                auto* box = tile->GetSceneObject()->GetComponent<engine::BoxCollider>();
                ASSERT_NE(box, nullptr);
                const engine::Rect r = ScreenRectOf(*camera, *tile->GetTransform(), box->center, box->size);
                widest = std::max({widest, -r.x, r.x + r.width - static_cast<float>(screen.width)});
                highest = std::max(highest, r.y + r.height - static_cast<float>(screen.height));
                inside = inside && r.x >= 0 && r.x + r.width <= static_cast<float>(screen.width) && r.y >= trayTop &&
                         r.y + r.height <= static_cast<float>(screen.height);
                trayLow = std::min(trayLow, r.y - trayTop);
            }
            if (!inside) outside.push_back(level);
        }
        EXPECT_TRUE(outside.empty()) << "levels with tiles off the screen or over the tray: "
                                     << testing::PrintToString(outside) << "; widest overhang " << widest
                                     << " px, highest " << highest << " px, lowest " << trayLow << " px above the tray";
    }
}

TEST_F(PlayFromTheStartTest, TheClockRunningOutAsksForTheOutOfBoxPopupOnceAsATimeOut) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(3));
    const int seconds = GameModel::Instance()->LeftSeconds;
    ASSERT_GT(seconds, 0);
    ASSERT_TRUE(RunUntil([this] { return !outOfBox.empty(); }, 4 * (seconds + 5), 0.25f));
    Runtime().StepFrames(120, kFrame);
    EXPECT_EQ(outOfBox, (std::vector<int>{1}));
    EXPECT_EQ(GameModel::Instance()->Status, GameStatus::Failed);
    EXPECT_TRUE(GameModel::Instance()->IsPaused);
}

TEST_F(PlayFromTheStartTest, AFullTrayWithoutATripleAsksForTheOutOfBoxPopupOnce) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(60));
    // A new face first, then a second of one, and a triple only when nothing else is free: the
    // tray fills up without clearing itself.
    for (int taps = 0; taps < 80 && outOfBox.empty(); ++taps) {
        std::vector<int> tray = board->TrayFaces();
        MahjongControl* next = nullptr;
        for (int inTray : {0, 1, 2})
            for (MahjongControl* t : board->BoardTiles())
                if (!next && !t->IsPicked() && t->CanPicked() && std::count(tray.begin(), tray.end(), t->TemplateId()) == inTray)
                    next = t;
        if (!next) break;
        TapAt(ScreenOf(next));
        Runtime().StepFrames(30, kFrame);
    }
    RunUntil([this] { return !outOfBox.empty(); }, 120);
    Runtime().StepFrames(120, kFrame);
    EXPECT_EQ(outOfBox, (std::vector<int>{2}));
    EXPECT_EQ(board->TrayFaces().size(), 7u);
    EXPECT_EQ(GameModel::Instance()->Status, GameStatus::Failed);
}

TEST_F(PlayFromTheStartTest, APlayedLevelJournalsItsAnalyticsEventsInOrderWithTheirProperties) {
    // The guide's end counts toward the install's activation only once the remote configuration
    // is in; its stand-in answers after real milliseconds, which frames on the manual clock may
    // outrun, so the test waits for that answer first.
    ASSERT_TRUE(RunUntil([] {
        sdk::RemoteConfig::Drain();
        return GameRemoteConfigManager::Instance()->IsLoaded;
    }, 900));
    ASSERT_EQ(Autoplay(1).size(), 1u);
    // The win is saved as it is declared; the level-up comes once the stars have flown.
    for (int i = 0; i < 60 * 5; ++i) Runtime().Step(kFrame);
    std::vector<nlohmann::ordered_json> events;
    std::ifstream in(folder / "data/sdk/analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::ordered_json::parse(line);
        // The remote configuration's give-up and the ad layer's events come when those services
        // answer, on their own time, not from play.
        const std::string name = e.at("event");
        if (name != "RemoteConfgFailed" && name.rfind("AD_", 0) != 0) events.push_back(std::move(e));
    }
    using P = std::vector<std::pair<std::string, nlohmann::ordered_json>>;
    struct Row {
        const char* event;
        P properties;  // in the order the event carries them
    };
    const Row expected[] = {
        {"APP_Open", {}},
        {"APP_Active", {}},
        {"Guide_Show", {{"guide", "ClickPlayButton"}}},
        {"Level_Select", {{"vl_level", 1}}},
        {"Guide_Pass", {{"guide", "ClickPlayButton"}}},
        {"Level_Start", {{"vl_level", 1}, {"vl_coin", 50}, {"vl_toolHeart", 5}, {"vl_piggyBank", 0}, {"is_restart", 0},
                         {"vl_time", 0}, {"level_time", 130}, {"vl_item", 3}, {"level_item", 3}, {"play_times", 1}}},
        {"Level_Finish", {{"vl_level", 1}, {"star_win", 0}, {"vl_piggyBank", 0}, {"vl_time", 0}, {"level_time", 130},
                          {"vl_item", 0}, {"level_item", 3}}},
        {"Level_Up", {{"vl_level", 2}, {"vl_piggyBank", 0}}},
        // Level 2 reached: the new install counts as active.
        {"GuideFinish", {}},
        {"TrackingClient", {{"activity_kind", "install"}}},
    };
    std::string names;
    for (const auto& e : events) names += e.at("event").get<std::string>() + " ";
    ASSERT_EQ(events.size(), std::size(expected)) << names;
    const std::string token = events[0].at("properties").value("user_token", "");
    EXPECT_FALSE(token.empty());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        SCOPED_TRACE(e.dump());
        EXPECT_EQ(e.at("event"), expected[i].event);
        const auto& props = e.at("properties");
        EXPECT_EQ(props.value("user_token", ""), token);
        EXPECT_EQ(props.value("appcode", ""), "tg-analytics-key-local");
        std::vector<std::string> keys;
        for (const auto& [key, value] : props.items()) keys.push_back(key);
        std::ptrdiff_t last = -1;
        for (const auto& [key, value] : expected[i].properties) {
            EXPECT_EQ(props.value(key, nlohmann::ordered_json()), value) << key;
            const auto at = std::find(keys.begin(), keys.end(), key) - keys.begin();
            EXPECT_GT(at, last) << key << " out of order";
            last = at;
        }
    }
    // The level-up sets the player's level as a user property.
    EXPECT_EQ(events.back().at("user_properties").value("level", 0), 2);
}

}  // namespace
