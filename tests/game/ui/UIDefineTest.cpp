/*
 * Checks the table of UI screens and the config rows that tell how to open them. The table leads
 * from a screen name or a view class to a define, which finds the component type and remembers the
 * context bound to the view. A config row keeps its settings as texts and parses them when they
 * are read, so a bad text shows only then. The shipped config is compared with the table in both
 * size and content. Many tests compare the whole list of logged errors, which grows through a
 * test, so the order of calls matters in them.
 */
#include "game/ui/UIDefine.h"

#include <gtest/gtest.h>

#include "engine/ComponentFields.h"
#include "engine/JsonRecord.h"
#include "game/data/UIConfigs.h"
#include "game/meta/PauseUIView.h"
#include "game/ui/UILoadState.h"
#include "platform/context/Context.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/TestWorld.h"

namespace {

class UIDefineTest : public WorldTest {
protected:
    std::vector<std::string> Errors() const { return ClientLines(log, engine::LogType::Error); }
};

// Each text here, given a real screen name, parses to a valid member, so a test that spoils one
// knows where a failure comes from.
UIConfig::UIData Row(const std::string& name, const std::string& open = "PopUp") {
    UIConfig::UIData row;
    row.UIName = name;
    row.OpenOptionString = open;
    row.SortingLayerTypeString = "DefaultPlus2";
    row.CacheTypeString = "Cache30";
    row.UI3DCameraFieldOfViewString = "TelePhoto";
    return row;
}

}  // namespace

TEST_F(UIDefineTest, ScreensWithAViewAnswerByNameAndByViewClass) {
    const auto& names = UIDefine::NameDefineDict();
    // The same 41 is expected of the view class table and of the shipped config, so a new screen
    // with a view changes all three.
    EXPECT_EQ(names.size(), 41u);
    // These are members of the enum with no entry in the table, so at() must not be used for them.
    for (UIDefine::Name none : {UIDefine::Name::BeginnerGuide, UIDefine::Name::Login, UIDefine::Name::LoginChooseServer,
                                UIDefine::Name::HallMain, UIDefine::Name::EditorBuilder})
        EXPECT_EQ(names.count(none), 0u);
    EXPECT_EQ(names.at(UIDefine::Name::MessageBoxConnection).ViewClass, "MessageBoxConnectionUIView");
    EXPECT_EQ(names.at(UIDefine::Name::Home).Context(), nullptr);

    EXPECT_EQ(UIDefine::NameOfView<PauseUIView>(), UIDefine::Name::Pause);
    EXPECT_EQ(UIDefine::NameOfView("SceneLoadingUIView"), UIDefine::Name::SceneLoading);
    // A class that belongs to no screen gives an empty optional, not some default name.
    EXPECT_EQ(UIDefine::NameOfView("LoginUIView"), std::nullopt);
    EXPECT_EQ(UIDefine::TypeNameDict().size(), 41u);
    // The view comes from the component factory by its class name; a class not linked in has none.
    ASSERT_NE(names.at(UIDefine::Name::Pause).ViewType(), nullptr);
    EXPECT_EQ(names.at(UIDefine::Name::Pause).ViewType()->name, "PauseUIView");
    EXPECT_EQ(names.at(UIDefine::Name::Shop).ViewType()->name, "ShopUIView");
    // An unknown class still gives a define that can be asked; it is the type that comes back
    // null.
    EXPECT_EQ(UIDefine::ViewDefine("NoSuchUIView").ViewType(), nullptr);
}

TEST_F(UIDefineTest, AContextRecordsItselfForTheViewItBinds) {
    // Created outside the block so that it outlives the context. The null at the end is then due
    // to the context's end and not to the loss of its object.
    auto* root = engine::SceneObject::Create("UIRoot")->AddComponent<context::ContextView>();
    {
        context::Context ui(root);
        EXPECT_TRUE(UIDefine::BindContext("PauseUIView", &ui));
        EXPECT_EQ(UIDefine::NameDefineDict().at(UIDefine::Name::Pause).Context(), &ui);
        EXPECT_EQ(UIDefine::NameDefineDict().at(UIDefine::Name::Pause).ContextObject(), root->GetSceneObject());
        // No screen has this view class, so the bind reports false and logs the name it was given.
        EXPECT_FALSE(UIDefine::BindContext("CreateHumanUIView", &ui));
        EXPECT_EQ(Errors(), (std::vector<std::string>{"没有找到对应CreateHumanUIView的UI名"}));
    }
    // A context that is gone is no context.
    EXPECT_EQ(UIDefine::NameDefineDict().at(UIDefine::Name::Pause).Context(), nullptr);
}

TEST_F(UIDefineTest, RowPropertiesParseTheirTextsOnEveryRead) {
    UIConfig::UIData row = Row("Shop");
    EXPECT_EQ(row.Id(), UIDefine::Name::Shop);
    EXPECT_EQ(row.Type(), UIDefine::OpenType::PopUp);
    EXPECT_EQ(row.SortingLayerType(), SortingLayerType::DefaultPlus2);
    EXPECT_EQ(row.UI3DCameraFieldOfView(), UIConfig::CameraFieldOfView::TelePhoto);
    EXPECT_EQ(row.GetCacheType(), UIConfig::CacheType::Cache30);

    row.OpenOptionString = "popup";  // wrong case: neither kind
    row.SortingLayerTypeString = "Nowhere";
    row.CacheTypeString = "";
    row.UI3DCameraFieldOfViewString = "Fisheye";
    row.UIName = "Lobby";
    // What a failed parse gives depends on the property: -1 for the open type, the layer and the
    // id, but the usable members Cache0 and WideAngle for the cache type and the camera.
    EXPECT_EQ(static_cast<int>(row.Type()), -1);
    EXPECT_EQ(row.SortingLayerType(), SortingLayerType::UIBackgroundPlus2);  // -1 is that layer's value
    EXPECT_EQ(row.GetCacheType(), UIConfig::CacheType::Cache0);
    EXPECT_EQ(row.UI3DCameraFieldOfView(), UIConfig::CameraFieldOfView::WideAngle);
    EXPECT_EQ(static_cast<int>(row.Id()), -1);
    // The framework's enum parse names an empty text; a wrong member name passes in silence.
    EXPECT_EQ(Errors(), std::vector<std::string>{" StringToEnum error from "});
}

TEST_F(UIDefineTest, ConfigFindsAddsRemovesAndChecksItsRows) {
    UIConfig config;
    config.Add(Row("Shop"));
    config.Add(Row("Home", "FullScreen"));
    ASSERT_NE(config.Find(UIDefine::Name::Shop), nullptr);
    // The row is one object for the run: what a show writes on it stays.
    config.Find(UIDefine::Name::Shop)->ExtraCacheTime += UIConfig::UIData::ExtraCacheTimePerOpen;
    // A second lookup sees the 30 added through the first, so Find hands out the stored row and
    // not a copy.
    EXPECT_EQ(config.Find(UIDefine::Name::Shop)->ExtraCacheTime, 30);
    EXPECT_EQ(config.Find(UIDefine::Name::Pause), nullptr);
    // A lookup that finds nothing returns null and also logs, and this error stays in the list
    // compared further down.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"找不到配置Pause"}));

    std::vector<std::string> visited;
    config.Foreach([&](const std::string& key, UIConfig::UIData&) {
        visited.push_back(key);
        // False ends the walk, so only one key is recorded. It is Home although Shop was added
        // first, so rows are not visited in the order of adding.
        return false;
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"Home"}));

    // Written straight into the map to get states Add was not asked for: a key that differs from
    // its row's name, and an empty key.
    config._values["Home"].UIName = "Shop";
    config._values[""] = Row("Guide");
    config.Check();
    EXPECT_EQ(Errors(), (std::vector<std::string>{"找不到配置Pause", "Null == Key : Guide", "Key != Value : Home, Shop"}));

    // Rows are removed by key, so this takes out the one under Home even though it now calls
    // itself Shop. Check only reported, so three rows less these two leaves 1.
    config.Remove(UIDefine::Name::Home);
    // The empty key matches no member of the enum, so it needs the overload that takes a string.
    config.Remove(std::string());
    EXPECT_EQ(config.Count(), 1);
}

// Every screen with a view ships a row that opens it as a full screen or a popup on a canvas
// of the UI canvas template.
TEST_F(UIDefineTest, ShippedConfigHasARowForEveryScreen) {
    std::string text = FileUtils::ReadAllText(SourceRoot() + "/content/configs/UIConfig.json");
    UIConfig config;
    ASSERT_TRUE(engine::JsonRecord::FromJson(text, config));
    config.Check();
    EXPECT_EQ(config.Count(), 41);
    // Both sides count 41, so finding a row for each screen also means that no row is left over.
    for (const auto& [name, define] : UIDefine::NameDefineDict()) {
        const UIConfig::UIData* row = config.Find(name);
        ASSERT_NE(row, nullptr) << define.ViewClass;
        // -1 is what an unknown open type parses to.
        EXPECT_NE(static_cast<int>(row->Type()), -1) << row->UIName;
        // Looked up by text, since a bad layer name would parse to -1, which is a valid layer's
        // value. The cache type below likewise falls back to a real member.
        EXPECT_NE(EnumTableOf<SortingLayerType>().ByName().count(row->SortingLayerTypeString), 0u) << row->UIName;
        EXPECT_NE(EnumTableOf<UIConfig::CacheType>().ByName().count(row->CacheTypeString), 0u) << row->UIName;
        EXPECT_FALSE(row->PrefabPath.empty()) << row->UIName;
    }
    // Collects the verdict of Check above, which reports through the log.
    EXPECT_TRUE(Errors().empty());
}

namespace {
// Counts its disposals, so a test can tell one call from none or two.
class DisposedView : public engine::Script, public IDestroyUI {
public:
    void DestroyUI() override { ++destroyed; }
    int destroyed = 0;
};
}  // namespace

TEST_F(UIDefineTest, ALoadStateDisposesItsViewOnlyWhileItExists) {
    UILoadState state;
    state.DoDispose();  // no view yet
    auto* view = engine::SceneObject::Create("Shop")->AddComponent<DisposedView>();
    state.UIView = view;
    state.DoDispose();
    EXPECT_EQ(view->destroyed, 1);
    // Destroyed at once, so the view is already gone at the next call. The raw pointer must not be
    // read from here on, which is why the last check asks the state instead.
    engine::Object::DestroyImmediate(view->GetSceneObject());
    state.DoDispose();  // gone: nothing
    EXPECT_FALSE(state.UIView);
}
