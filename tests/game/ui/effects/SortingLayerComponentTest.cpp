/*
 * Checks three components that write sorting layers and orders onto canvases and renderers.
 * SortingLayerComponent sets layer, order and depth together, SetOrderInLayerComponent sets an
 * order and takes the layer from a canvas above, and AutoSetSortingLayerComponent copies a
 * canvas's layer down without touching orders. They differ in whether inactive children are
 * reached and in when they apply: at once, one frame after enabling, or on a change of parent. The
 * tests pin these differences with small object trees built by the fixture's helpers.
 */
#include "game/ui/effects/SortingLayerComponent.h"

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/GraphicRaycaster.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/ui/effects/AutoSetSortingLayerComponent.h"
#include "game/ui/effects/SetOrderInLayerComponent.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;

namespace {

class SortingLayerTest : public WorldTest {
protected:
    // A null parent leaves the object at the top of the scene, which the tests use for trees with
    // no canvas above them.
    SceneObject* Under(SceneObject* parent, const char* name) {
        auto* go = SceneObject::Create(name);
        if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
        return go;
    }
    // Returns the renderer, not the particle system, because layer and order are stored on the
    // renderer.
    engine::ParticleSystemRenderer* Particles(SceneObject* parent, const char* name) {
        return Under(parent, name)->AddComponent<engine::ParticleSystem>()->GetRenderer();
    }
    engine::Canvas* CanvasOn(SceneObject* go, const char* layer) {
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingLayerName = layer;
        return c;
    }
};

TEST_F(SortingLayerTest, UIElementGetsItsOwnCanvasAndMovesBack) {
    auto* root = Under(nullptr, "root");
    root->AddComponent<engine::Canvas>();
    auto* ui = Under(root, "button");
    auto* rect = ui->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition3D({10, 20, 0});
    auto* fx = Particles(ui, "sparks");
    auto* hiddenFx = Particles(ui, "hidden");
    // Deactivated before the call, since SortingLayerComponent skips inactive children and this
    // one has to keep its default layer.
    hiddenFx->GetSceneObject()->SetActive(false);
    auto* c = ui->AddComponent<SortingLayerComponent>();

    // The first argument picks the UI path, which gives the element its own canvas and raycaster.
    // The last one, when true, leaves the position alone. This first call moves z from 0 to -1000.
    c->SetSortingLayer(true, SortingLayerType::UITop, 2, 0, false);
    auto* canvas = ui->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(ui->GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingLayerName, "UITop");
    EXPECT_EQ(canvas->sortingOrder, 2);
    EXPECT_EQ(fx->sortingLayerName, "UITop");
    EXPECT_EQ(fx->sortingOrder, 2);
    EXPECT_EQ(hiddenFx->sortingLayerName, "Default");  // active ones only
    c->SetSortingLayer(true, SortingLayerType::UITop, 2, 0, false);
    EXPECT_TRUE(Near(rect->AnchoredPosition3D(), {10, 20, -2000}));  // each application moves it again
    // With the last argument true the sorting is applied again but z stays at -2000, so callers
    // that repeat the call can avoid the drift.
    c->SetSortingLayer(true, SortingLayerType::UITop, 2, 0, true);
    EXPECT_TRUE(Near(rect->AnchoredPosition3D(), {10, 20, -2000}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // An order of 21 is reported as invalid, yet it is neither clamped nor refused.
    c->SetSortingLayer(true, SortingLayerType::UIHighlight, 21, 0, true);
    EXPECT_TRUE(log.Contains("Invalid order in layer 21"));
    EXPECT_EQ(canvas->sortingOrder, 21);  // still applied
    EXPECT_EQ(canvas->sortingLayerName, "UIHighlight");
}

TEST_F(SortingLayerTest, UIApplicationNeedsARectangle) {
    // A plain transform without a RectTransform cannot take the UI path: the call logs and adds no
    // canvas, although the requested layer can still be read back.
    auto* plain = Under(nullptr, "plain");
    auto* c = plain->AddComponent<SortingLayerComponent>();
    c->SetSortingLayer(true, SortingLayerType::UITop, 1, 0, false);
    EXPECT_TRUE(log.Contains("This is not a ui"));
    EXPECT_EQ(plain->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(c->GetSortingLayerType(), SortingLayerType::UITop);  // the values are stored all the same
}

TEST_F(SortingLayerTest, ModelRenderersAndDepth) {
    auto* model = Under(nullptr, "model");
    auto* body = Under(model, "body")->AddComponent<engine::MeshRenderer>();
    auto* off = Under(model, "off")->AddComponent<engine::MeshRenderer>();
    off->GetSceneObject()->SetActive(false);
    auto* fx = Particles(model, "fx");
    model->GetTransform()->SetLocalPosition({1, 2, 3});
    auto* c = model->AddComponent<SortingLayerComponent>();
    // On the model path the fourth argument is the depth distance, and 3 gives z = 3 x -100 =
    // -300. It replaces the old z of 3 instead of adding to it, so repeated calls do not pile up
    // as they do for UI elements.
    c->SetSortingLayer(false, SortingLayerType::Default3D, 4, 3, false);
    EXPECT_EQ(body->sortingLayerName, "Default3D");
    EXPECT_EQ(body->sortingOrder, 4);
    EXPECT_EQ(fx->sortingLayerName, "Default3D");
    EXPECT_EQ(off->sortingOrder, 0);
    EXPECT_TRUE(Near(model->GetTransform()->LocalPosition(), {1, 2, -300}));
}

TEST_F(SortingLayerTest, SetOrderKeepsItsFirstLayer) {
    auto* canvasA = Under(nullptr, "A");
    CanvasOn(canvasA, "UIForeground");
    auto* canvasB = Under(nullptr, "B");
    CanvasOn(canvasB, "UITop");
    auto* item = Under(canvasA, "item");
    auto* hiddenFx = Particles(item, "fx");
    // Inactive on purpose: unlike SortingLayerComponent, this component also reaches inactive
    // renderers.
    hiddenFx->GetSceneObject()->SetActive(false);
    auto* c = item->AddComponent<SetOrderInLayerComponent>();

    // The item gets its own canvas, whose layer comes from canvas A above it and whose order is
    // the 5 passed in.
    c->SetOrderInLayer(true, 5);
    auto* own = item->GetComponent<engine::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingLayerName, "UIForeground");
    EXPECT_EQ(own->sortingOrder, 5);
    EXPECT_EQ(hiddenFx->sortingOrder, 5);  // inactive ones too, layer untouched
    EXPECT_EQ(hiddenFx->sortingLayerName, "Default");

    // Under canvas B the second call still updates the order, but the layer taken on the first
    // call is not read again.
    item->GetTransform()->SetParent(canvasB->GetTransform(), false);
    c->SetOrderInLayer(true, 6);
    EXPECT_EQ(own->sortingLayerName, "UIForeground");
    EXPECT_EQ(own->sortingOrder, 6);
}

TEST_F(SortingLayerTest, SetOrderOnAModelAndOneFrameAfterEnable) {
    auto* canvas = Under(nullptr, "canvas");
    CanvasOn(canvas, "UITopPlus1");
    auto* model = Under(canvas, "model");
    // Switched off first so that the order can be set before the component is enabled. Enabling is
    // what schedules the application.
    model->SetActive(false);
    auto* mesh = Under(model, "mesh")->AddComponent<engine::MeshRenderer>();
    auto* c = model->AddComponent<SetOrderInLayerComponent>();
    c->_orderInLayer = 3;
    model->SetActive(true);
    EXPECT_EQ(mesh->sortingOrder, 0);  // not yet: one frame later
    Runtime().Step(0.02f);
    EXPECT_EQ(mesh->sortingOrder, 3);
    EXPECT_EQ(mesh->sortingLayerName, "UITopPlus1");

    c->_orderInLayer = 7;
    // Switching off and on schedules a new application, this time with order 7, which the next
    // call cancels.
    model->SetActive(false);
    model->SetActive(true);
    c->DisEnable();  // the pending application is dropped
    Runtime().StepFrames(2, 0.02f);
    EXPECT_EQ(mesh->sortingOrder, 3);
    // Applies at once without waiting a frame, which also shows that the 7 was stored and only its
    // scheduled application was lost.
    c->AutoSet();
    EXPECT_EQ(mesh->sortingOrder, 7);
}

TEST_F(SortingLayerTest, AutoResetCopiesTheNearestLayerDown) {
    auto* loose = Under(nullptr, "loose");
    auto* auto_ = loose->AddComponent<AutoSetSortingLayerComponent>();
    auto* mesh = Under(loose, "mesh")->AddComponent<engine::MeshRenderer>();
    // An order other than the default, so a reset that wrote orders as well as layers would show.
    mesh->sortingOrder = 9;
    auto_->AutoReset();  // no canvas above: nothing changes
    EXPECT_EQ(mesh->sortingLayerName, "Default");

    auto* canvas = Under(nullptr, "canvas");
    CanvasOn(canvas, "UIHighlight");
    auto* inner = Under(loose, "inner");
    // An inactive branch with a canvas of its own: the copy has to go through it, overwrite that
    // canvas's layer and reach the particles below.
    inner->SetActive(false);
    auto* innerCanvas = CanvasOn(inner, "Default");
    auto* fx = Particles(inner, "fx");
    loose->GetTransform()->SetParent(canvas->GetTransform(), false);  // the parent change applies it
    EXPECT_EQ(mesh->sortingLayerName, "UIHighlight");
    EXPECT_EQ(mesh->sortingOrder, 9);  // orders stay
    EXPECT_EQ(innerCanvas->sortingLayerName, "UIHighlight");
    EXPECT_EQ(fx->sortingLayerName, "UIHighlight");
}

}  // namespace
