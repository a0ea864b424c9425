// The shipped UI canvas template: the layered canvases, cameras and overlays the UI start-up
// looks for, and a canvas for every layer a screen row names.
#include <gtest/gtest.h>

#include <set>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/JsonRecord.h"
#include "engine/Template.h"
#include "game/core/FileUtils.h"
#include "game/data/UIConfigs.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/ui/widgets/SceneBackgroundElementView.h"  // the scene canvas carries one
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/TestWorld.h"

namespace {

class UICanvasTemplateTest : public WorldTest {
protected:
    // Gives null when the template does not parse, after recording the parser's error as a
    // failure, so the caller has to check the result before using it.
    engine::SceneObject* Instantiate() {
        std::string text = FileUtils::ReadAllText(SourceRoot() + "/content/Resources/Prefabs/UIs/UICanvas.prefab");
        std::string error;
        prefab = engine::Template::Parse("UICanvas", engine::Bytes(text.begin(), text.end()), &error);
        EXPECT_TRUE(prefab) << error;
        return prefab ? engine::SceneObject::Instantiate(prefab->Root()) : nullptr;
    }
    // Held by the fixture so that the template stays alive while the test works on its copy.
    std::shared_ptr<engine::Template> prefab;
};

}  // namespace

TEST_F(UICanvasTemplateTest, LayeredCanvasesCamerasAndOverlaysAreWhereTheStartUpLooks) {
    engine::SceneObject* root = Instantiate();
    ASSERT_NE(root, nullptr);
    // Looks at what parsing and copying logged, before the checks below can add anything.
    for (const engine::LogEntry& e : log.Entries()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
    EXPECT_EQ(root->Tag(), TagName(Tag::UIRoot));

    // Canvases right under the root, each name once; layer canvases draw on their own layer.
    std::set<std::string> names;
    engine::Transform* t = root->GetTransform();
    for (engine::Transform* child : t->Children()) {
        auto* canvas = child->GetComponent<engine::Canvas>();
        // Children without a Canvas are passed over, so names holds canvases only.
        if (!canvas) continue;
        // insert reports false for a name already in the set, which is how a duplicate canvas
        // shows.
        EXPECT_TRUE(names.insert(child->GetSceneObject()->Name()).second) << child->GetSceneObject()->Name();
        // Only a canvas named after a member of SortingLayerType has to meet the layer rules; the
        // others are just recorded by name.
        if (EnumTableOf<SortingLayerType>().ByName().count(child->GetSceneObject()->Name())) {
            EXPECT_EQ(canvas->sortingLayerName, child->GetSceneObject()->Name());
            EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
            EXPECT_NE(canvas->worldCamera.Get(), nullptr) << canvas->sortingLayerName;
            // Stops the test here, because the next line dereferences the scaler.
            ASSERT_NE(child->GetComponent<engine::CanvasScaler>(), nullptr);
            EXPECT_EQ(child->GetComponent<engine::CanvasScaler>()->referenceResolution, engine::Vector2(720, 1280));
        }
    }
    EXPECT_TRUE(names.count("SceneCanvas"));
    EXPECT_TRUE(names.count("BattleCanvas"));
    // A missing camera object and an object without a Camera both end as null, so either one fails
    // with the camera's name instead of crashing.
    for (const char* camera : {"UI2DCamera", "UI2DHighlightCamera", "UI3DCamera"})
        EXPECT_NE(t->Find(camera) ? t->Find(camera)->GetComponent<engine::Camera>() : nullptr, nullptr) << camera;
    // The highlight canvas must draw through the highlight camera, so a non-null camera is not
    // enough here.
    EXPECT_EQ(t->Find("UIHighlight")->GetComponent<engine::Canvas>()->worldCamera.Get(),
              t->Find("UI2DHighlightCamera")->GetComponent<engine::Camera>());
    EXPECT_NE(t->Find("UIPrefabRoot"), nullptr);

    // Overlays start hidden and cover their canvas.
    for (const char* overlay : {"UITop/UIMask", "UITop/UIBlockRaycast", "UITopPlus1/WaitServerResponse"}) {
        engine::Transform* o = t->Find(overlay);
        ASSERT_NE(o, nullptr) << overlay;
        EXPECT_FALSE(o->GetSceneObject()->ActiveSelf()) << overlay;
        EXPECT_NE(o->GetComponent<engine::Image>(), nullptr) << overlay;
        // Anchors exist only on a RectTransform, so a node with a plain Transform fails at the
        // next check.
        auto* rect = dynamic_cast<engine::RectTransform*>(o);
        ASSERT_NE(rect, nullptr);
        // Anchors from 0 to 1 with no size delta make the overlay as large as its parent: on a
        // parent 720 wide it is 720 * (1 - 0) + 0 = 720 wide, and it follows when the parent
        // changes size.
        EXPECT_EQ(rect->AnchorMin(), engine::Vector2(0, 0));
        EXPECT_EQ(rect->AnchorMax(), engine::Vector2(1, 1));
        EXPECT_EQ(rect->SizeDelta(), engine::Vector2(0, 0));
    }

    // Every screen row is built on a canvas the template has.
    UIConfig config;
    ASSERT_TRUE(engine::JsonRecord::FromJson(FileUtils::ReadAllText(SourceRoot() + "/content/configs/UIConfig.json"), config));
    config.Foreach([&](const std::string& key, UIConfig::UIData& row) {
        // The row's text is compared, not its parsed layer, because a text that fails to parse
        // turns into the value of a real layer.
        EXPECT_TRUE(names.count(row.SortingLayerTypeString)) << key << " on " << row.SortingLayerTypeString;
        // True goes on to the next row; false would end the walk after the first one.
        return true;
    });
    // Popups move one layer up over each other, up to DefaultPlus10.
    for (int layer = 0; layer <= 10; ++layer)
        EXPECT_TRUE(names.count(*EnumTableOf<SortingLayerType>().NameOf(static_cast<SortingLayerType>(layer))));
}
