#include "game/assets/scenes/SceneCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/assets/pools/PrefabPoolManager.h"
#include "game/assets/scenes/SceneHooks.h"
#include "game/frame/ManagerMediator.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/game/assets/scenes/SceneTestSupport.h"

namespace {

using Name = UIDefine::Name;

class SceneSwitchTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneHooks::ResetForTests();
        SceneModel::Instance()->Init();
        engine::SceneObject::Create("SceneRoot")->AddComponent<SceneRoot>();
        auto& ui = *UISignalManager::Instance();
        ui.OpenUISignal.AddListener(context::Signal<OpenUICommandParam>::Listener::WithToken(
            this, [this](OpenUICommandParam p) { Screen("open " + NameOf(p.UIName)); }));
        ui.CloseUISignal.AddListener(context::Signal<Name>::Listener::WithToken(this, [this](Name n) { Screen("close " + NameOf(n)); }));
        ui.BackOpenFormerUIsSignal.AddListener(
            context::Signal<Name>::Listener::WithToken(this, [this](Name n) { Screen("back " + NameOf(n)); }));
        ui.CloseAllUIBeforeChangeSceneSignal.AddListener(context::Signal<>::Listener::WithToken(this, [this] { Screen("close all"); }));
        // The screen manager's lists, as the switch reads and refills them.
        SceneHooks::FullScreenUINames = [this] { return open; };
        SceneHooks::PopupUINames = [] { return SceneHooks::PopupNames{{Name::Home, {Name::Setting}}}; };
        SceneHooks::AddOpenedUINames = [this](const SceneHooks::Names& full, const SceneHooks::PopupNames& popups) {
            reopened = full;
            reopenedPopups = popups;
        };
    }
    static std::string NameOf(Name n) {
        const std::string* s = EnumTableOf<Name>().NameOf(n);
        return s ? *s : std::to_string(static_cast<int>(n));
    }
    void Screen(const std::string& what) { screens.push_back(what + "@" + std::to_string(frame)); }
    void Switch(int sceneId, Name ui, bool back = false) {
        ChangeSceneCommand::CommandParam p;
        p.SceneId = static_cast<SceneId>(sceneId);
        p.UIName = ui;
        p.IsReturnToOldScene = back;
        p.EndAction = [this, sceneId] { ended.push_back(sceneId); };
        SceneSignalManager::Instance()->CommandSignalManager.ChangeSceneSignal.Dispatch(p);
    }
    // Frames until the switch under way has ended; false when it never does.
    bool RunSwitch(int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (!SceneModel::Instance()->IsChangeScene && i > 0) return true;
            ++frame;
            Frames(1);
        }
        return false;
    }
    bool Saw(const std::string& what) const {
        for (const auto& s : screens)
            if (s.rfind(what + "@", 0) == 0) return true;
        return false;
    }

    int frame = 0;
    std::vector<std::string> screens;
    std::vector<int> ended;
    SceneHooks::Names open{Name::Home};
    SceneHooks::Names reopened;
    SceneHooks::PopupNames reopenedPopups;
};

TEST_F(SceneSwitchTest, ASceneSwitchesBehindTheLoadingScreenClosingAndReopeningItsScreens) {
    // The first entry: no loading screen to show.
    Switch(3, Name::Home);
    ASSERT_TRUE(RunSwitch());
    EXPECT_EQ(SceneModel::Instance()->CurrentSceneId(), static_cast<SceneId>(3));
    EXPECT_FALSE(Saw("open SceneLoading"));
    EXPECT_TRUE(Saw("open Home"));
    EXPECT_TRUE(ContextEntranceUtils::CanShellDestory());
    EXPECT_EQ(ended, std::vector<int>{3});
    EXPECT_GE(SceneModel::Instance()->OpenedScenes.size(), 1u);
    Frames(40);
    EXPECT_TRUE(Saw("close SceneLoading"));

    // Forward to the board: the loading screen opens first, the old screens close, the general
    // pools and the actors go and the scene pools stay.
    auto* general = ManagerMediator::PrefabPoolManager();
    general->NewPrefabPool("Prefabs/Scenes/Hall/Backdrop.prefab", nullptr, nullptr, nullptr, false, -1, PrefabPriority::Medium);
    auto actor = ManagerMediator::ActorObjectManager()->CreateUI3DActor("Prefabs/Models/Stand", nullptr, {});
    screens.clear();
    const int start = frame;
    Switch(4, Name::MainGame);
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front(), "open SceneLoading@" + std::to_string(start));  // inside the request
    ASSERT_TRUE(RunSwitch());
    EXPECT_TRUE(Saw("close all"));
    EXPECT_TRUE(Saw("open MainGame"));
    EXPECT_TRUE(general->Prefabs().empty());
    EXPECT_FALSE(actor->Active());
    EXPECT_TRUE(ManagerMediator::ActorObjectManager()->GetAllAliveObjects().empty());
    EXPECT_NE(ManagerMediator::ScenePreloadedPrefabPoolManager()->GetPrefabPool("Prefabs/Scenes/Hall/Backdrop.prefab"), nullptr);
    EXPECT_GE(frame - start, 30);  // the load queue's bar fills in no fewer than 30 ticks
    const auto& opened = SceneModel::Instance()->OpenedScenes;
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().SceneId, static_cast<SceneId>(3));
    EXPECT_EQ(opened.back().FullScreenUINames, SceneHooks::Names{Name::Home});
    // A combat scene entered as the game keeps its loading screen for its own flow.
    Frames(40);
    EXPECT_FALSE(Saw("close SceneLoading"));

    // Back to the hall with no screen named: its former screens come back.
    screens.clear();
    open = {Name::MainGame};
    Switch(3, static_cast<Name>(-1), true);
    ASSERT_TRUE(RunSwitch());
    EXPECT_TRUE(Saw("back HallMain"));
    EXPECT_EQ(reopened, SceneHooks::Names{Name::Home});
    EXPECT_EQ(reopenedPopups.at(Name::Home), SceneHooks::Names{Name::Setting});
    EXPECT_EQ(SceneModel::Instance()->OpenedScenes.back().SceneId, static_cast<SceneId>(3));
    Frames(40);
    EXPECT_TRUE(Saw("close SceneLoading"));
    EXPECT_EQ(ended, (std::vector<int>{3, 4, 3}));
}

TEST_F(SceneSwitchTest, ASecondRequestWaitsForTheFirstAndCancelsItsPendingClose) {
    Switch(3, Name::Home);
    ASSERT_TRUE(RunSwitch());
    Switch(2, static_cast<Name>(-1));
    Switch(3, static_cast<Name>(-1));
    ASSERT_TRUE(RunSwitch());
    EXPECT_EQ(ended, (std::vector<int>{3, 2}));
    Frames(1);
    EXPECT_TRUE(SceneModel::Instance()->IsChangeScene);  // the waiting one starts at the next tick
    screens.clear();
    ASSERT_TRUE(RunSwitch());
    EXPECT_EQ(ended, (std::vector<int>{3, 2, 3}));
    EXPECT_FALSE(Saw("open Home"));  // forward with no screen named opens none
    int closes = 0;
    Frames(40);
    for (const auto& s : screens) closes += s.rfind("close SceneLoading", 0) == 0;
    EXPECT_EQ(closes, 1);  // the first close was cancelled by the second show
}

}  // namespace
