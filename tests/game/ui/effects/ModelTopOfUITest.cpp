/*
 * Checks the drawing order of 3D models and effects placed among UI elements. A model takes the
 * sorting layer of the canvas above it and an order one higher, a part meant to cover the model
 * goes one higher again, and an effect inside that part follows the part. Every test steps one
 * frame before looking at the results, and a model with no canvas above it must be left as it was.
 */
#include "game/ui/effects/ModelTopOfUI.h"

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/core/RectTransformHelper.h"
#include "game/ui/effects/SortingLayerComponent.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;

namespace {

class ModelTopOfUITest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = SceneObject::Create("UIRoot");
        root->AddComponent<engine::Canvas>()->sortingLayerName = "UIForeground";
        // The screen has no canvas of its own, so the layer name and the base order 0 come from
        // the root canvas.
        screen = Under(root, "Screen")->AddComponent<engine::RectTransform>();
    }
    SceneObject* Under(SceneObject* parent, const char* name) {
        auto* go = SceneObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        return go;
    }
    SceneObject* root = nullptr;
    engine::RectTransform* screen = nullptr;
};

TEST_F(ModelTopOfUITest, AModelDrawsAboveItsScreenAndAPartAboveTheModel) {
    auto* model = Under(screen->GetSceneObject(), "Model");
    auto* mesh = model->AddComponent<engine::MeshRenderer>();
    // The distance sets depth, not order: 3 gives a local z of -300, which is 100 units per step
    // towards negative z.
    model->AddComponent<ModelTopOfUI>()->OrderInModelDistance = 3;
    auto* part = Under(screen->GetSceneObject(), "Badge");
    auto* partRect = part->AddComponent<engine::RectTransform>();
    part->AddComponent<TopOfModelOnUI>();
    auto* effect = Under(partRect->GetSceneObject(), "Sparkle");
    // The z of 7 serves as a marker: it must survive, because the effect only takes over sorting
    // and is not pushed back like the part.
    effect->AddComponent<engine::RectTransform>()->SetAnchoredPosition3D({5, 6, 7});
    auto* effectMesh = effect->AddComponent<engine::MeshRenderer>();
    effect->AddComponent<UIModelEffectTopOfModel>();
    Runtime().StepFrames(1, 1.0f / 60);

    EXPECT_EQ(mesh->sortingLayerName, "UIForeground");
    EXPECT_EQ(mesh->sortingOrder, 1);
    EXPECT_NEAR(model->GetTransform()->LocalPosition().z, -300.0f, 1e-3f);
    // The part was created without a canvas, so finding one here shows that the component added it
    // to carry the part's own order.
    auto* partCanvas = part->GetComponent<engine::Canvas>();
    ASSERT_NE(partCanvas, nullptr);
    EXPECT_EQ(partCanvas->sortingOrder, 2);
    EXPECT_EQ(RectTransformHelper::GetSortingLayerType(partRect), SortingLayerType::UIForeground);
    EXPECT_NEAR(partRect->AnchoredPosition3D().z, -1000.0f, 1e-3f);
    // The effect inside the part draws at order 2 too, where it was placed.
    EXPECT_EQ(effectMesh->sortingLayerName, "UIForeground");
    EXPECT_EQ(effectMesh->sortingOrder, 2);
    EXPECT_NEAR(effect->GetTransform()->LocalPosition().z, 7.0f, 1e-3f);
}

TEST_F(ModelTopOfUITest, AModelOutsideTheUIKeepsItsSorting) {
    // Created without a parent, so the search upwards finds no canvas. The component then logs and
    // stops before it adds a SortingLayerComponent or touches the renderer.
    auto* model = SceneObject::Create("Loose");
    auto* mesh = model->AddComponent<engine::MeshRenderer>();
    model->AddComponent<ModelTopOfUI>();
    Runtime().StepFrames(1, 1.0f / 60);
    EXPECT_TRUE(log.Contains("Parent is not a ui"));
    EXPECT_EQ(mesh->sortingOrder, 0);
    EXPECT_EQ(model->GetComponent<SortingLayerComponent>(), nullptr);
}

}  // namespace
