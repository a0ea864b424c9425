/*
 * Checks how a renderer hands out materials: the shared one is passed by pointer, while
 * GetMaterial makes a private copy on the first call and puts it in the shared one's place on that
 * renderer. It also checks what a material answers for properties nobody set, and that an image
 * object comes with a rectangle.
 */
#include "engine/Renderer.h"

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using engine::Material;
using engine::Renderer;
using engine::SceneObject;

namespace {

class RendererTest : public WorldTest {};

TEST_F(RendererTest, TheRenderersMaterialIsItsOwnCopyMadeOnce) {
    auto shared = std::make_shared<Material>("Glow", nullptr);
    shared->SetFloat("_Speed", 2);
    shared->EnableKeyword("FAST");
    Renderer* a = SceneObject::Create("A")->AddComponent<Renderer>();
    Renderer* b = SceneObject::Create("B")->AddComponent<Renderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    auto instance = a->GetMaterial();
    ASSERT_NE(instance, shared);
    EXPECT_EQ(a->GetMaterial(), instance);
    EXPECT_EQ(a->SharedMaterial(), instance);
    EXPECT_EQ(instance->Name(), "Glow (Instance)");
    EXPECT_FLOAT_EQ(instance->GetFloat("_Speed"), 2);
    EXPECT_TRUE(instance->IsKeywordEnabled("FAST"));

    // Writes to the copy must stay there: shared still reads 2 and FAST, and b, which did not ask
    // for its own copy, still points at shared.
    instance->SetFloat("_Speed", 5);
    instance->DisableKeyword("FAST");
    EXPECT_FLOAT_EQ(shared->GetFloat("_Speed"), 2);
    EXPECT_TRUE(shared->IsKeywordEnabled("FAST"));
    EXPECT_EQ(b->SharedMaterial(), shared);

    // With no material set there is nothing to copy, so the answer is null.
    Renderer* none = SceneObject::Create("C")->AddComponent<Renderer>();
    EXPECT_EQ(none->GetMaterial(), nullptr);
}

TEST_F(RendererTest, PropertiesNeverSetReadNeutral) {
    Material m("Plain", nullptr);
    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_EQ(m.GetColor("_Color"), engine::Color::white());
    EXPECT_FLOAT_EQ(m.GetFloat("_MinX"), 0);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    m.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(m.HasProperty("_Color"));
}

TEST_F(RendererTest, AnImageLivesOnARectangle) {
    SceneObject* o = SceneObject::Create("Icon");
    auto* image = o->AddComponent<engine::Image>();
    EXPECT_NE(image->GetRectTransform(), nullptr);
    EXPECT_EQ(image->GetCanvas(), nullptr);
}

}  // namespace
