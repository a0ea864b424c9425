#include "game/assets/scenes/SceneLoadingUIView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Template.h"
#include "game/assets/scenes/SceneCommands.h"
#include "game/assets/scenes/SceneHooks.h"
#include "game/core/FileUtils.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextUtils.h"
#include "game/ui/screens/UIContext.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/game/assets/scenes/SceneTestSupport.h"
#include "tests/game/data/ConfigFiles.h"

namespace {

using Name = UIDefine::Name;

// Home and Setting stand in for the hall's screens; they have no views of their own yet.
class SwitchTestScreenUIView : public UIView {};
ENGINE_COMPONENT(SwitchTestScreenUIView);

// The real screen manager, started on the shipped canvas with the shipped screen rows, under
// the real scene context.
class SceneLoadingScreenTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneHooks::ResetForTests();
        SceneModel::Instance()->Init();
        SceneLoadingUIView::_percent = 0;
        config = std::make_shared<UIConfig>();
        ASSERT_TRUE(engine::JsonRecord::FromJson(FileUtils::ReadAllText(SourceRoot() + "/content/configs/UIConfig.json"), *config));
        // Any screen template will do for the stand-ins.
        for (Name n : {Name::Home, Name::Setting}) {
            config->Find(n)->PrefabPath = config->Find(Name::SceneLoading)->PrefabPath;
            UIDefine::NameDefineDict()[n] = UIDefine::ViewDefine("SwitchTestScreenUIView");
        }
        ManagerMediator::ConfigManager()->UIConfig = config;
        std::string text = FileUtils::ReadAllText(SourceRoot() + "/content/Resources/Prefabs/UIs/UICanvas.prefab");
        canvasTemplate = engine::Template::Parse("UICanvas", engine::Bytes(text.begin(), text.end()));
        ASSERT_TRUE(canvasTemplate);
        Model()->UICanvasGo = engine::SceneObject::Instantiate(canvasTemplate->Root());
        ContextUtils::StartContext<UIRoot>(nullptr, nullptr);
        engine::SceneObject::Create("SceneRoot")->AddComponent<SceneRoot>();
    }
    void TearDown() override {
        config.reset();
        SceneTest::TearDown();
    }
    static UIModel* Model() { return UIModel::Instance(); }
    // One frame with the screen manager's tick, which steps the loading bar.
    void Frame() {
        Frames(1);
        Model()->Tick(0.02f);
    }
    void Switch(int sceneId, Name ui, bool back = false) {
        ChangeSceneCommand::CommandParam p;
        p.SceneId = static_cast<SceneId>(sceneId);
        p.UIName = ui;
        p.IsReturnToOldScene = back;
        SceneSignalManager::Instance()->CommandSignalManager.ChangeSceneSignal.Dispatch(p);
    }
    static SceneLoadingUIView* Loading() {
        auto* state = Model()->SceneLoadingUILoadState.get();
        return state ? dynamic_cast<SceneLoadingUIView*>(state->UIView.Get()) : nullptr;
    }
    static bool Shown(Name name) {
        UILoadState* state = Model()->GetActiveUILoadState(name);
        auto* view = state ? dynamic_cast<UIView*>(state->UIView.Get()) : nullptr;
        return view && view->IsActive;
    }
    // Runs a switch to its end, recording the bar after every frame while the loading screen is up.
    bool RunSwitch(std::vector<float>& bar, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (SceneLoadingUIView* view = Loading(); view && view->IsActive)
                bar.push_back(view->Slider->Value());
            if (!SceneModel::Instance()->IsChangeScene) return true;
        }
        return false;
    }
    void Settle(int frames = 60) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    std::shared_ptr<UIConfig> config;
    std::shared_ptr<engine::Template> canvasTemplate;
};

TEST_F(SceneLoadingScreenTest, ASwitchShowsTheLoadingBarClosesTheScreensAndReopensThemOnReturn) {
    // The first entry opens the hall's screen without a loading screen.
    Switch(3, Name::Home);
    std::vector<float> bar;
    ASSERT_TRUE(RunSwitch(bar));
    Settle();
    EXPECT_EQ(Loading(), nullptr);
    ASSERT_TRUE(Shown(Name::Home));
    OpenUICommandParam setting;
    setting.UIName = Name::Setting;
    UISignalManager::Instance()->OpenUISignal.Dispatch(setting);
    Settle();
    ASSERT_TRUE(Shown(Name::Setting));

    // Forward to the login scene: the loading screen comes up from the shipped template with its
    // mediator, the hall's screens close, and the bar fills in whole steps without going back.
    Switch(2, static_cast<Name>(-1));
    bar.clear();
    ASSERT_TRUE(RunSwitch(bar));
    SceneLoadingUIView* view = Loading();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetSceneObject()->GetComponent<SceneLoadingUIMediator>(), nullptr);
    ASSERT_TRUE(view->Slider && view->BackgroundLeft && view->BackgroundRight && view->Tip);
    EXPECT_TRUE(Model()->FullScreenUINames.empty());
    EXPECT_FALSE(Shown(Name::Home));
    EXPECT_FALSE(Shown(Name::Setting));
    ASSERT_GE(bar.size(), 30u);
    EXPECT_FLOAT_EQ(bar.front(), 0);
    // The load ends on the tick its queue fills, so the last step shown is 98 %.
    EXPECT_GE(bar.back(), 0.98f);
    for (std::size_t i = 1; i < bar.size(); ++i) {
        EXPECT_GE(bar[i], bar[i - 1]) << "frame " << i;
        float percent = bar[i] * 100;
        EXPECT_NEAR(percent, std::round(percent), 1e-3) << "frame " << i;
    }
    // The loading screen stays out of the screen lists and closes after its short delay.
    EXPECT_EQ(Model()->GetActiveUILoadState(Name::SceneLoading), nullptr);
    Settle();
    EXPECT_FALSE(view->IsActive);

    // Back to the hall: the bar restarts at 0 and the hall's screen and popup come back.
    Switch(3, static_cast<Name>(-1), true);
    bar.clear();
    ASSERT_TRUE(RunSwitch(bar));
    ASSERT_FALSE(bar.empty());
    EXPECT_FLOAT_EQ(bar.front(), 0);
    EXPECT_GE(bar.back(), 0.98f);
    Settle();
    EXPECT_TRUE(Shown(Name::Home));
    EXPECT_TRUE(Shown(Name::Setting));
    EXPECT_EQ(Model()->FullScreenUINames, std::vector<Name>{Name::Home});
    EXPECT_EQ(Model()->PopupUINames[Name::Home], std::vector<Name>{Name::Setting});
    EXPECT_FALSE(Loading()->IsActive);
}

// The bar moves in whole percent steps, never past full, and a shown screen either starts over
// or keeps its earlier progress.
TEST_F(SceneLoadingScreenTest, TheBarShowsWholePercentsAndKeepsOrResetsItsProgress) {
    Switch(3, Name::Home);
    std::vector<float> bar;
    ASSERT_TRUE(RunSwitch(bar));
    Switch(2, static_cast<Name>(-1));
    ASSERT_TRUE(RunSwitch(bar));
    SceneLoadingUIView* view = Loading();
    ASSERT_TRUE(view && view->Slider);
    struct Case {
        float percent;
        float shown;
    } cases[] = {{0.0f, 0.0f}, {0.349f, 0.34f}, {0.999f, 0.99f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
    for (const Case& c : cases) {
        view->UpdateProgress(c.percent);
        EXPECT_FLOAT_EQ(view->Slider->Value(), c.shown) << c.percent;
    }
    SceneLoadingUIView::_percent = 0.42f;
    view->Refresh(true);
    EXPECT_FLOAT_EQ(view->Slider->Value(), 0.42f);
    EXPECT_FLOAT_EQ(SceneLoadingUIView::_percent, 0.42f);
    view->Refresh(false);
    EXPECT_FLOAT_EQ(view->Slider->Value(), 0);
    EXPECT_FLOAT_EQ(SceneLoadingUIView::_percent, 0);
}

}  // namespace
