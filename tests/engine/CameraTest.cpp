/*
 * Checks camera projection, camera ordering and the fitting of canvases against values worked out
 * by hand for the headless screen. Helpers build cameras and canvases with round numbers, so that
 * a pixel, a viewport fraction and a world unit convert by short arithmetic. The later tests join
 * both halves: a screen point goes through a camera onto a canvas plane and into an element's own
 * coordinates. Objects live in the test world, and most results are read at once, without a frame
 * step.
 */
#include "engine/Camera.h"

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Camera;
using engine::Canvas;
using engine::CanvasScaler;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The headless screen is 720 x 1280, so the aspect is 0.5625.
class CameraTest : public WorldTest {
protected:
    // Sets both the field of view and the orthographic size, so the flag alone decides which one
    // counts. The field of view is vertical: at distance d the view reaches d up and d * 0.5625
    // sideways from its centre.
    Camera* MakeCamera(Vector3 position, Vector3 euler, bool orthographic) {
        SceneObject* o = SceneObject::Create("Camera");
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(euler);
        Camera* c = o->AddComponent<Camera>();
        c->orthographic = orthographic;
        c->fieldOfView = 90;  // tan(45) = 1 keeps the hand computations short
        c->orthographicSize = 5;
        return c;
    }
};

TEST_F(CameraTest, ProjectsWorldToScreenAndBackByHandComputedValues) {
    struct Case {
        const char* name;
        Vector3 position, euler;
        bool orthographic;
        Vector3 world, viewport, screen;
    };
    // The z of a viewport or screen point is the distance along the camera's forward axis, not a
    // world z. It is negative behind the camera, as in the last case: -12 - (-10) = -2.
    const Case cases[] = {
        // x: 0.5 + 0.5 * 1 / (4 * 0.5625) = 0.7222 -> 520 px; y: 0.5 + 0.5 * 2 / 4 = 0.75 -> 960 px.
        {"perspective", {0, 0, 0}, {0, 0, 0}, false, {1, 2, 4}, {0.72222f, 0.75f, 4}, {520, 960, 4}},
        // Turned to look along +x: the camera's right is -z.
        {"perspective turned", {0, 0, 0}, {0, 90, 0}, false, {4, 2, -1}, {0.72222f, 0.75f, 4}, {520, 960, 4}},
        // Half extents 2.8125 x 5 whatever the distance.
        {"orthographic", {0, 0, -10}, {0, 0, 0}, true, {1.40625f, 2.5f, 0}, {0.75f, 0.75f, 10}, {540, 960, 10}},
        {"orthographic behind", {0, 0, -10}, {0, 0, 0}, true, {-1.40625f, 0, -12}, {0.25f, 0.5f, -2}, {180, 640, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.position, c.euler, c.orthographic);
        EXPECT_TRUE(Near(camera->WorldToViewportPoint(c.world), c.viewport));
        EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen));
        // The way back needs the distance in z to pick one point on the ray, so each case feeds
        // the expected screen and viewport points in and must get the world point again.
        EXPECT_TRUE(Near(camera->ScreenToWorldPoint(c.screen), c.world));
        EXPECT_TRUE(Near(camera->ViewportToWorldPoint(c.viewport), c.world));
        SceneObject* o = camera->GetSceneObject();
        engine::Object::DestroyImmediate(o);
    }
}

TEST_F(CameraTest, ViewportRectShiftsScreenPointsAndAspect) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    camera->rect = {0.5f, 0, 0.5f, 1};
    // The camera covers the right half of the screen, 360 x 1280 pixels from x = 360. A point
    // straight ahead therefore lands in the middle of that half, at 360 + 180 = 540.
    EXPECT_FLOAT_EQ(camera->Aspect(), 360.0f / 1280.0f);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 5}), {540, 640, 5}));
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneThroughTheScreenPoint) {
    Camera* perspective = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
    engine::Ray centre = perspective->ScreenPointToRay({360, 640, 0});
    // The near plane is 0.3 in front of the camera at its default setting, hence -10 + 0.3 = -9.7.
    EXPECT_TRUE(Near(centre.origin, {0, 0, -9.7f}));
    EXPECT_TRUE(Near(centre.direction, {0, 0, 1}));
    engine::Ray corner = perspective->ScreenPointToRay({720, 1280, 0});
    // The top right corner is one unit up and 0.5625 sideways per unit of depth; the direction is
    // returned normalized.
    EXPECT_TRUE(Near(corner.direction, Vector3(0.5625f, 1, 1).normalized()));

    Camera* orthographic = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
    engine::Ray side = orthographic->ScreenPointToRay({540, 960, 0});
    // An orthographic ray starts off to the side instead of turning: 540 of 720 pixels is half of
    // the half width, 2.8125 / 2 = 1.40625, and the direction stays the camera's forward.
    EXPECT_TRUE(Near(side.origin, {1.40625f, 2.5f, -9.7f}));
    EXPECT_TRUE(Near(side.direction, {0, 0, 1}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = MakeCamera({}, {}, false);
    Camera* b = MakeCamera({}, {}, false);
    // The camera made first gets the higher depth, so the lower depth has to win over the order of
    // creation.
    a->depth = 5;
    b->depth = 1;
    a->GetSceneObject()->SetTag("MainCamera");
    b->GetSceneObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
}

// The cameras are kept as they come and go; the list orders them as a walk of the world would.
TEST_F(CameraTest, AllCamerasByDepthThenInTheWorldsOrder) {
    Camera* late = MakeCamera({}, {}, false);    // a root made first, moved last below
    Camera* first = MakeCamera({}, {}, false);
    SceneObject* parent = SceneObject::Create("Rig");
    Camera* child = MakeCamera({}, {}, false);
    child->GetSceneObject()->GetTransform()->SetParent(parent->GetTransform());
    Camera* front = MakeCamera({}, {}, false);
    front->depth = -1;
    late->GetSceneObject()->GetTransform()->SetAsLastSibling();
    // The lowest depth comes first. The other three share the default depth and follow the world:
    // the root, then the child under the rig, then the root moved to the end.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{front, first, child, late}));

    // The child is now off for two reasons, its own switch and its inactive parent, and both have
    // to be undone before it is listed again.
    child->SetEnabled(false);
    parent->SetActive(false);
    engine::Object::Destroy(first->GetSceneObject());  // gone from the list at once, deleted at the frame's end
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{front, late}));
    Runtime().Step(0.02f);
    child->SetEnabled(true);
    parent->SetActive(true);
    // The camera that comes back takes its place by world order, ahead of the last root, and isn't
    // appended at the end.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{front, child, late}));
}

// A 720 x 1280 reference on the 720 x 1280 screen: one canvas unit is one pixel.
Canvas* MakeCanvas(engine::RenderMode mode, Camera* camera, float planeDistance) {
    SceneObject* o = SceneObject::Create("Canvas");
    auto* scaler = o->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->worldCamera = camera;
    canvas->planeDistance = planeDistance;
    // Fits at once, after all settings are in place, so the scale and size can be read without
    // stepping a frame.
    canvas->Fit();
    return canvas;
}

// The offset counts from the middle of the canvas, so (100, 50) on the 720 x 1280 screen puts the
// element's centre at pixel (460, 690).
RectTransform* Element(Canvas* canvas, Vector2 size, Vector2 anchored) {
    RectTransform* r = SceneObject::Create("Element")->AddComponent<RectTransform>();
    r->SetParent(canvas->GetTransform(), false);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(anchored);
    return r;
}

TEST_F(CameraTest, ScreenPointsConvertIntoRectanglesOfOverlayAndCameraCanvases) {
    Canvas* overlay = MakeCanvas(engine::RenderMode::ScreenSpaceOverlay, nullptr, 0);
    RectTransform* a = Element(overlay, {200, 100}, {100, 50});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(a, {460, 690}, nullptr, local));
    EXPECT_TRUE(Near(local, {0, 0}));
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(a, {360, 640}, nullptr, local));
    // The screen's middle is 100 left of and 50 below the element's centre; local points are
    // measured from there.
    EXPECT_TRUE(Near(local, {-100, -50}));
    // The element spans x from 360 to 560 and y from 640 to 740, so 370 is inside and 350 just
    // outside its left edge.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(a, {370, 650}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(a, {350, 650}, nullptr));
    a->SetAnchoredPosition3D({100, 50, -500});  // depth does not matter on an overlay
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(a, {460, 690}, nullptr, local));
    EXPECT_TRUE(Near(local, {0, 0}));

    // Camera at the origin, 90 degrees, plane at 10: the view is 20 units high, 1/64 unit a pixel.
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    Canvas* onCamera = MakeCanvas(engine::RenderMode::ScreenSpaceCamera, camera, 10);
    EXPECT_TRUE(Near(onCamera->GetTransform()->Position(), {0, 0, 10}));
    EXPECT_NEAR(onCamera->GetTransform()->LossyScale().x, 1.0f / 64, 1e-6f);
    RectTransform* b = Element(onCamera, {200, 100}, {0, 0});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(b, {520, 960}, camera, local));
    // The point is 160 pixels right of and 320 above the screen's middle, and one canvas unit is
    // one pixel here.
    EXPECT_TRUE(Near(local, {160, 320}));
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(b, {520, 960}, camera, world));
    // The same offset in world units is 160 / 64 = 2.5 and 320 / 64 = 5, on the plane at distance
    // 10.
    EXPECT_TRUE(Near(world, {2.5f, 5, 10}));
    EXPECT_TRUE(Near(RectTransformUtility::WorldToScreenPoint(camera, world), {520, 960}));

    // A camera looking away from the canvas plane never meets it.
    camera->GetTransform()->SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(b, {520, 960}, camera, local));
    // The result held (160, 320) from the call above, so zero shows that a miss clears the output
    // as well as returning false.
    EXPECT_TRUE(Near(local, {0, 0}));
}

TEST_F(CameraTest, ScalerMatchesWidthOrHeightAgainstTheReference) {
    // The scaler stands alone, without an object or canvas, as the factor is computed from the
    // screen size passed in.
    CanvasScaler scaler;
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720, 1280};
    struct Case { Vector2 screen; float match, factor; };
    // Match 0 takes the width ratio, 1080 / 720 = 1.5, and match 1 the height ratio, 2340 / 1280 =
    // 1.828125. In between, the ratios blend as powers: 2 and 1 at 0.5 give the square root of 2,
    // where a plain average would give 1.5.
    const Case cases[] = {
        {{720, 1280}, 0, 1},    {{1080, 1920}, 0, 1.5f}, {{1080, 2340}, 0, 1.5f},
        {{1080, 2340}, 1, 1.828125f}, {{1440, 1280}, 0.5f, 1.41421356f}, {{360, 640}, 1, 0.5f},
    };
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
    scaler.uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    // A constant pixel size ignores both the screen and the reference resolution.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({1080, 2340}), 2);
}

TEST_F(CameraTest, RootCanvasFitsTheScreenAndNestedCanvasesTakeItsScale) {
    // Set before the canvas is made, because the helper fits it to the screen of that moment.
    engine::Screen::SetResolution(1080, 1920, true);
    Canvas* root = MakeCanvas(engine::RenderMode::ScreenSpaceOverlay, nullptr, 0);
    auto* rect = dynamic_cast<RectTransform*>(root->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(root->ScaleFactor(), 1.5f);
    // The rectangle is kept in canvas units, 1080 / 1.5 = 720 and 1920 / 1.5 = 1280; the scale
    // brings its corners back to screen pixels.
    EXPECT_TRUE(Near(rect->SizeDelta(), {720, 1280}));
    EXPECT_TRUE(Near(rect->GetWorldCorners()[2], {1080, 1920, 0}));

    SceneObject* nested = SceneObject::Create("Nested");
    nested->GetTransform()->SetParent(root->GetTransform(), false);
    Canvas* inner = nested->AddComponent<Canvas>();
    EXPECT_FALSE(inner->IsRootCanvas());
    EXPECT_EQ(inner->RootCanvas(), root);
    // The nested canvas has no scaler of its own and reports the root's factor.
    EXPECT_FLOAT_EQ(inner->ScaleFactor(), 1.5f);

    // A screen change is followed after the next frame's late calls.
    engine::Screen::SetResolution(720, 1280, true);
    Runtime().Step(0.02f);
    EXPECT_FLOAT_EQ(root->ScaleFactor(), 1);
}

}  // namespace
