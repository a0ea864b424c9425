// The screen manager on the manual clock: open, stack, close and re-open sequences, the cache,
// failed builds, double opens and the per-frame walk.
#include "game/ui/screens/UIModel.h"

#include <gtest/gtest.h>

#include "game/frame/log/LogManager.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/game/ui/screens/ScreenTestSupport.h"

namespace {

using namespace screentest;

class UIModelTest : public ScreenTest {};

struct Step {
    char op;  // 'o' open, 'c' close, 'p' close with popups, 'f' a frame
    Name name;
    std::string expected;
};

TEST_F(UIModelTest, OpenStackCloseAndReopenSequences) {
    using enum Name;
    Row(Home, UIDefine::OpenType::FullScreen);
    Row(Shop, UIDefine::OpenType::FullScreen);
    Row(Setting, UIDefine::OpenType::PopUp);
    Row(GetBox, UIDefine::OpenType::PopUp);
    Row(MessageBox, UIDefine::OpenType::PopUp);
    const std::vector<std::vector<Step>> sequences = {
        {{'o', Home, "active: Home | stack: Home[ ] | cached:"},
         {'o', Setting, "active: Home Setting | stack: Home[ Setting ] | cached:"},
         {'o', Shop, "active: Shop | stack: Home[ Setting ] Shop[ ] | cached: Home Setting"},
         // Closing the top full screen brings back the one below with its popup, from the cache.
         {'c', Shop, "active: Home Setting | stack: Home[ Setting ] | cached: Shop"}},
        // A message box is not brought back.
        {{'o', Home, "active: Home | stack: Home[ ] | cached:"},
         {'o', MessageBox, "active: Home MessageBox | stack: Home[ MessageBox ] | cached:"},
         {'o', Shop, "active: Shop | stack: Home[ MessageBox ] Shop[ ] | cached: Home MessageBox"},
         {'c', Shop, "active: Home | stack: Home[ ] | cached: Shop MessageBox"}},
        // Re-opening the current full screen closes its popups but keeps their names.
        {{'o', Home, "active: Home | stack: Home[ ] | cached:"},
         {'o', GetBox, "active: Home GetBox | stack: Home[ GetBox ] | cached:"},
         {'o', Home, "active: Home | stack: Home[ GetBox ] | cached: GetBox"}},
        // Opening a lower stacked screen drops the ones above it.
        {{'o', Home, "active: Home | stack: Home[ ] | cached:"},
         {'o', Shop, "active: Shop | stack: Home[ ] Shop[ ] | cached: Home"},
         {'o', Setting, "active: Shop Setting | stack: Home[ ] Shop[ Setting ] | cached: Home"},
         {'o', Home, "active: Home | stack: Home[ ] | cached: Setting Shop"}},
        // A popup over an empty stack is listed nowhere; closing a popup removes it from its list.
        {{'o', GetBox, "active: GetBox | stack: | cached:"},
         {'c', GetBox, "active: | stack: | cached: GetBox"},
         {'o', Home, "active: Home | stack: Home[ ] | cached: GetBox"},
         {'o', GetBox, "active: Home GetBox | stack: Home[ GetBox ] | cached:"},
         {'c', GetBox, "active: Home | stack: Home[ ] | cached: GetBox"},
         {'c', Home, "active: | stack: | cached: Home GetBox"}},
        // Closing with popups closes them too.
        {{'o', Home, "active: Home | stack: Home[ ] | cached:"},
         {'o', Shop, "active: Shop | stack: Home[ ] Shop[ ] | cached: Home"},
         {'o', Setting, "active: Shop Setting | stack: Home[ ] Shop[ Setting ] | cached: Home"},
         {'p', Shop, "active: Home | stack: Home[ ] | cached: Setting Shop"}},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        Model()->CloseAllUIBeforeChangeScene();
        Model()->Clear();
        for (const Step& step : sequences[s]) {
            if (step.op == 'o') Model()->OpenUI(step.name, {}, nullptr);
            if (step.op == 'c') Model()->CloseUI(step.name);
            if (step.op == 'p') Model()->CloseUI(step.name, true);
            Frame();
            EXPECT_EQ(Describe(), step.expected) << "sequence " << s << " after " << step.op << " " << UINameText(step.name);
        }
    }
    EXPECT_FALSE(log.Contains("Can not instantiate ui"));
}

TEST_F(UIModelTest, BackOpenShowsTheLowerScreenAsBackOpenWithEmptyParameters) {
    Row(Name::Home, UIDefine::OpenType::FullScreen);
    Row(Name::Shop, UIDefine::OpenType::FullScreen);
    Row(Name::Setting, UIDefine::OpenType::PopUp);
    Model()->OpenUI(Name::Home, {}, nullptr);
    Model()->OpenUI(Name::Setting, {std::any(5)}, nullptr);
    EXPECT_EQ(Model()->GetActiveUI(Name::Setting)->ShowParams.GetParam<int>(0, 0), 5);
    Model()->OpenUI(Name::Shop, {}, nullptr);
    Frame();
    Model()->CloseUI(Name::Shop);
    Frame();
    UIView* home = Model()->GetActiveUI(Name::Home);
    UIView* setting = Model()->GetActiveUI(Name::Setting);
    ASSERT_TRUE(home && setting);
    EXPECT_TRUE(home->IsBackOpen);
    EXPECT_EQ(setting->ShowParams.ParamCount(), 0);
    // The popup over it blocks input; the full screen below does not.
    EXPECT_TRUE(setting->IsBlocksRaycasts());
    EXPECT_FALSE(home->IsBlocksRaycasts());
    // Nothing left: the empty screen opens.
    Model()->CloseUI(Name::Setting);
    Model()->CloseUI(Name::Home);
    EXPECT_TRUE(Model()->FullScreenUINames.empty());
    Model()->BackOpenFormerUIs(Name::Shop);
    EXPECT_TRUE(Model()->IsUIActive(Name::Shop));
}

TEST_F(UIModelTest, InitAfterShowRunsOnceOnTheFirstShowAndOnEveryLaterShow) {
    Row(Name::Home, UIDefine::OpenType::FullScreen);
    Row(Name::Setting, UIDefine::OpenType::PopUp);
    Model()->OpenUI(Name::Home, {}, nullptr);
    // The engine starts the view after the show returned.
    EXPECT_EQ(g_counts[Name::Home].initAfterShow, 0);
    Frame();
    EXPECT_EQ(g_counts[Name::Home].initAfterShow, 1);
    Frame();
    EXPECT_EQ(g_counts[Name::Home].initAfterShow, 1);
    EXPECT_GE(g_counts[Name::Home].ticks, 1);

    // A popup shown twice counts once; one hide takes it down; never below 0.
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Frame();
    EXPECT_EQ(Model()->OpenedWindowCount, 1);
    Model()->OpenUI(Name::Setting, {}, nullptr);
    EXPECT_EQ(g_counts[Name::Setting].initAfterShow, 2);
    EXPECT_EQ(Model()->OpenedWindowCount, 1);
    Model()->CloseUI(Name::Setting);
    EXPECT_EQ(Model()->OpenedWindowCount, 0);
    Model()->OpenUI(Name::Setting, {}, nullptr);  // from the cache: the hooks run inside the show
    EXPECT_EQ(g_counts[Name::Setting].initAfterShow, 3);
    EXPECT_EQ(Model()->OpenedWindowCount, 1);
}

TEST_F(UIModelTest, ClosedViewsLeaveTheCacheWhenTheirTimeRunsOut) {
    Row(Name::Home, UIDefine::OpenType::FullScreen);
    Row(Name::Setting, UIDefine::OpenType::PopUp, "Cache0");
    Row(Name::GetBox, UIDefine::OpenType::PopUp, "Cache1");
    Model()->OpenUI(Name::Home, {}, nullptr);
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Model()->OpenUI(Name::GetBox, {}, nullptr);
    Frame();
    engine::Ref<UIView> setting(Model()->GetActiveUI(Name::Setting));
    engine::Ref<UIView> getBox(Model()->GetActiveUI(Name::GetBox));
    Model()->CloseUI(Name::Setting);
    Model()->CloseUI(Name::GetBox);
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 1u);
    Frame();  // Cache0 goes on the next frame
    Runtime().Step(0);
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::Setting), 0u);
    AbstractResourceLoader::DoGarbageCollect();
    EXPECT_FALSE(setting);
    // Cache1 shown once: 1 + 30 s, found by the next 10-s scan.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::GetBox), 1u);
    for (int i = 0; i < 110; ++i) Frame();
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::GetBox), 0u);
}

TEST_F(UIModelTest, FailedBuildsLowerTheWaitOverlayAndLogTheirCause) {
    auto* wait = engine::SceneObject::Create("WaitServerResponse");
    Model()->WaitServerResponse = wait;
    Row(Name::Home, UIDefine::OpenType::FullScreen, "Cache30", "Prefabs/UIs/Test/Missing");
    UIDefine::NameDefineDict().erase(Name::Shop);
    Model()->OpenUI(Name::Home, {}, nullptr);
    Frame();
    EXPECT_TRUE(log.Contains("无法加载预设Prefabs/UIs/Test/Missing"));
    EXPECT_TRUE(log.Contains("Can not instantiate ui Home"));
    EXPECT_FALSE(Model()->IsShowWaitServerResponse());
    EXPECT_TRUE(Model()->FullScreenUINames.empty());
    Model()->OpenUI(Name::Shop, {}, nullptr);  // no row
    EXPECT_TRUE(log.Contains("没有配置Shop"));
    EXPECT_FALSE(Model()->IsShowWaitServerResponse());
    // Only the loaded template remains: the canvas copies went with the failures.
    EXPECT_EQ(engine::FindObjectsOfType<engine::Canvas>().size(), 3u);
}

TEST_F(UIModelTest, TwoOpensInTheSameFramesBuildOneScreen) {
    Row(Name::Home, UIDefine::OpenType::FullScreen);
    // A template that arrives only after a frame keeps the first creation running.
    int finished = 0;
    Model()->OpenUI(Name::Home, {std::any(1)}, [&](UILoadState*) { ++finished; });
    Model()->OpenUI(Name::Home, {std::any(2)}, [&](UILoadState*) { ++finished; });
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Model()->FullScreenUINames, (UIModel::Names{Name::Home}));
    EXPECT_EQ(Model()->ActiveUIViews.size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<TestScreenUIView>().size(), 1u);
    EXPECT_EQ(Model()->GetActiveUI(Name::Home)->ShowParams.GetParam<int>(0, 0), 2);
}

// A view destroyed behind the manager's back: the others still tick and the sweep runs.
TEST_F(UIModelTest, ADeadEntryNeitherStopsTheTickNorTheSweep) {
    Row(Name::Home, UIDefine::OpenType::FullScreen);
    Row(Name::Setting, UIDefine::OpenType::PopUp);
    Row(Name::GetBox, UIDefine::OpenType::PopUp, "Cache0");
    Model()->OpenUI(Name::Home, {}, nullptr);
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Model()->OpenUI(Name::GetBox, {}, nullptr);
    Frame();
    Model()->CloseUI(Name::GetBox);
    engine::Object::DestroyImmediate(Model()->GetActiveUI(Name::Home)->GetSceneObject());
    int before = g_counts[Name::Setting].ticks;
    Frame();
    EXPECT_EQ(g_counts[Name::Setting].ticks, before + 1);
    EXPECT_EQ(Model()->CachedUIViewDict.count(Name::GetBox), 0u);
}

TEST(UIViewShowParamTest, GetAndSetFollowTheirBounds) {
    std::vector<std::any> two{std::any(1), std::any(2)};
    UIView::ShowParam p(&two);
    p.SetParam(4, 9);
    ASSERT_EQ(p.ParamCount(), 5);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(p.GetParam<int>(i, 0), 9);
    EXPECT_EQ(p.GetParam<int>(5, 7), 7);
    EXPECT_EQ(p.GetParam<int>(-1, 7), 7);
    EXPECT_THROW(p.GetParam<std::string>(0, ""), std::bad_any_cast);
    EXPECT_TRUE(p.IsTargetType<int>(1));
    EXPECT_EQ(UIView::ShowParam(nullptr).ParamCount(), 0);
}

}  // namespace

namespace {

// The developer statistics of the UI watch: a screen's atlases are counted as it is built.
TEST_F(UIModelTest, ABuiltScreenHasItsAtlasesCountedWhileTheUIWatchIsOn) {
    CopyContent("UI/Atlases/Common/Icons.png");
    CopyContent("UI/Atlases/Common/Icons.atlas.json");
    Write("Prefabs/UIs/Test/Iconed.prefab", R"({"root": {"id": 1, "name": "Iconed", "components": [{"type": "RectTransform"}],
        "children": [{"id": 2, "name": "Gold", "components": [{"type": "RectTransform"},
            {"type": "Image", "fields": {"sprite": "UI/Atlases/Common/Icons#Icon_140_Gold"}}]}]}})");
    LoadTables(HubData(), {{"sprite", {{"60", "Icon_140_Gold", "Icon/Icon_1"}}}});
    Row(Name::Home, UIDefine::OpenType::FullScreen, "Cache30", "Prefabs/UIs/Test/Iconed");
    Row(Name::Shop, UIDefine::OpenType::FullScreen, "Cache30", "Prefabs/UIs/Test/Iconed");
    LogManager* logs = LogManager::Instance();
    Model()->OpenUI(Name::Shop, {}, nullptr);  // watch off: nothing counted
    Frame();
    logs->IsPrintUIStopWatch = true;
    Model()->OpenUI(Name::Home, {}, nullptr);
    Frame();
    ASSERT_TRUE(Model()->IsUIActive(Name::Home));
    EXPECT_EQ(logs->GetReport("Shop"), nullptr);
    const StopWatchPrefabPerReport* report = logs->GetReport("Home");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->AtliasNameList, std::vector<std::string>{"Icon"});
    EXPECT_TRUE(log.Contains("预设体名字:Iconed(Clone)图集数量:1图集的名字:+++Icon"));
}

class CounterWidget : public AutoInjectUI {
public:
    engine::Ref<engine::SceneObject> Label;
    static void InjectFields(AutoUIInjectTable<CounterWidget>& t) { t.Field("Label", &CounterWidget::Label); }
};
AUTO_UI_INJECT(CounterWidget);

TEST_F(UIModelTest, AWidgetTemplateIsPlacedShownAndInjected) {
    Write("Prefabs/UIs/Test/Counter.prefab", R"({"root": {"id": 1, "name": "Counter", "components": [{"type": "RectTransform"}],
        "children": [{"id": 2, "name": "Label", "components": [{"type": "RectTransform"}]}]}})");
    auto* parent = engine::SceneObject::Create("Bar");
    CounterWidget* widget = UIModel::InitUIView<CounterWidget>("Prefabs/UIs/Test/Counter", parent->GetTransform());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_TRUE(widget->GetSceneObject()->ActiveSelf());
    ASSERT_TRUE(widget->Label);
    EXPECT_EQ(widget->Label->Name(), "Label");
    EXPECT_EQ(UIModel::InitUIView<CounterWidget>("Prefabs/UIs/Test/Nothing", parent->GetTransform()), nullptr);
    EXPECT_TRUE(log.Contains("CounterWidget == null  path: Prefabs/UIs/Test/Nothing"));
}

}  // namespace
