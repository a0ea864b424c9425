#include "game/ui/widgets/PolygonClick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/PolygonCollider2D.h"
#include "game/ui/UICanvasHelper.h"
#include "game/ui/screens/UIModel.h"
#include "tests/support/UIFixture.h"

using engine::Vector2;

namespace {

// The UI canvas is designed for 1440 x 2560 and shown on the 720 x 1280 screen, so one screen
// pixel is two design units; the UI 2D camera maps world points onto screen pixels.
class PolygonClickTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        scaler = canvas->GetSceneObject()->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1440, 2560};
        scaler->matchWidthOrHeight = 0;
        auto* cameraObject = engine::SceneObject::Create("UI2DCamera");
        cameraObject->GetTransform()->SetPosition({360, 640, -100});
        uiCamera = cameraObject->AddComponent<engine::Camera>();
        uiCamera->orthographic = true;
        uiCamera->orthographicSize = 640;
        UIModel::Instance()->UI2DCamera = uiCamera;
        UIModel::Instance()->Canvases["Default"] = canvas;
        Step();  // the scaler sizes the canvas before anything is placed on it
    }

    // A 400-unit (200-pixel) square image centred on the screen point, clickable inside the
    // outline (design units around its centre).
    PolygonClick* MakeArea(Vector2 centre, std::vector<Vector2> outline) {
        auto* rect = MakeRect("Area", centre, {400, 400});
        rect->GetSceneObject()->AddComponent<engine::PolygonCollider2D>()->points = std::move(outline);
        auto* area = rect->GetSceneObject()->AddComponent<PolygonClick>();
        auto note = [this](const char* what) {
            return [this, what](PolygonClick*) { heard.emplace_back(what); };
        };
        area->PointerDown().Add(note("down"));
        area->PointerUp().Add(note("up"));
        area->PointerClick().Add(note("click"));
        Step();
        return area;
    }

    engine::CanvasScaler* scaler = nullptr;
    engine::Camera* uiCamera = nullptr;
    std::vector<std::string> heard;
};

// The lower-left half of a 400-unit square: a tap 60 pixels down and left of the centre is
// 120 units in, inside; the same tap read in pixels would fall outside the hypotenuse.
const std::vector<Vector2> Triangle{{-200, -200}, {0, -200}, {-200, 0}};

TEST_F(PolygonClickTest, ATapCountsOnlyInsideThePolygon) {
    PolygonClick* area = MakeArea({360, 640}, Triangle);
    EXPECT_FALSE(area->GetSceneObject()->GetComponent<engine::PolygonCollider2D>()->IsEnabled());
    EXPECT_EQ(area->Vertexs().size(), 3u);

    Tap({300, 580});
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click"}));
    heard.clear();
    Tap({340, 620});  // inside the square, in its other half
    EXPECT_TRUE(heard.empty());
}

TEST_F(PolygonClickTest, AConcaveOutlineRejectsItsNotch) {
    // A "V" over the whole image: the wings take taps, the notch between them does not.
    PolygonClick* area = MakeArea({360, 640}, {{-200, 200}, {0, 80}, {200, 200}, {0, -200}});
    Vector2 centre{360, 640};
    EXPECT_TRUE(area->IsRaycastLocationValid(centre + Vector2{-60, 70}, nullptr));
    EXPECT_TRUE(area->IsRaycastLocationValid(centre + Vector2{0, -20}, nullptr));
    EXPECT_FALSE(area->IsRaycastLocationValid(centre + Vector2{0, 70}, nullptr));
    Tap(centre + Vector2{0, 70});
    EXPECT_TRUE(heard.empty());
    Tap(centre + Vector2{60, 70});
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PolygonClickTest, AnAreaAwayFromTheCentreTestsAroundItsOwnPosition) {
    PolygonClick* area = MakeArea({200, 300}, Triangle);
    EXPECT_TRUE(area->IsRaycastLocationValid({140, 240}, nullptr));
    EXPECT_FALSE(area->IsRaycastLocationValid({180, 280}, nullptr));
}

TEST_F(PolygonClickTest, WithoutAnOutlineOrAUICameraTheRectangleDecides) {
    auto* rect = MakeRect("Plain", {360, 640}, {400, 400});
    auto* plain = rect->GetSceneObject()->AddComponent<PolygonClick>();
    PolygonClick* shaped = MakeArea({360, 640}, Triangle);
    EXPECT_TRUE(plain->IsRaycastLocationValid({440, 720}, nullptr));
    UIModel::Instance()->UI2DCamera = nullptr;
    EXPECT_TRUE(shaped->IsRaycastLocationValid({440, 720}, nullptr));
}

TEST_F(PolygonClickTest, TheHitTestLeavesTheCanvasMatchAsItWas) {
    // A wide screen would get match 1 from the aspect rule; start-up's match stays.
    engine::Screen::SetResolution(2400, 1080, true);
    MakeArea({1200, 540}, Triangle)->IsRaycastLocationValid({1200, 540}, nullptr);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
}

TEST(UICanvasHelperTest, TheMatchFollowsTheAspectRule) {
    struct Case {
        int width, height;
        float match;
    } cases[] = {{1080, 1920, 0}, {2048, 1536, 0}, {2400, 1080, 1}, {1440, 1000, 0.5f}, {1500, 1000, 0.5f}};
    for (const Case& c : cases)
        EXPECT_EQ(UICanvasHelper::MatchForAspect(static_cast<float>(c.width) / static_cast<float>(c.height)), c.match)
            << c.width << " x " << c.height;
}

TEST_F(PolygonClickTest, ResolvingTheScalerSetsItsMatchAndTheFactors) {
    engine::Screen::SetResolution(2400, 1080, true);
    UICanvasHelper helper;
    EXPECT_EQ(helper.MatchValue(), -1.0f);
    EXPECT_EQ(helper.UICanvasScaler(), scaler);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    EXPECT_FLOAT_EQ(helper.WidthScale(), 1440.0f / 2400);
    EXPECT_FLOAT_EQ(helper.HeightScale(), 2560.0f / 1080);
    // With match 1 the height factor converts: the screen's top right corner.
    Vector2 corner{2400, 1080};
    helper.ScreenToUIPoint(corner);
    EXPECT_FLOAT_EQ(corner.x, 1200 * 2560.0f / 1080);
    EXPECT_FLOAT_EQ(corner.y, 1280);
}

}  // namespace
