// Model fades: the main colour's alpha and the rim glow over fixed steps, and the fades that
// are refused.
#include "game/presentation/models/ModelAlphaRender.h"

#include <gtest/gtest.h>

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/core/MaterialHelper.h"
#include "tests/support/TestWorld.h"

namespace {

using AlphaType = ModelAlphaRender::AlphaType;
using ModelType = ModelAlphaRender::ModelType;

// Builds one object named Tank with a skinned renderer and a white shared material, then adds the
// component under test. The shared material is kept in body so that a test can tell whether a fade
// touched it or worked on an instance.
class ModelAlphaRenderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // With a quarter-second step a fade of one second takes exactly four steps, the count the
        // tests rely on. Steps() must pass the same value.
        engine::Time::SetFixedDeltaTime(0.25f);
        model = engine::SceneObject::Create("Tank");
        renderer = model->AddComponent<engine::SkinnedMeshRenderer>();
        body = std::make_shared<engine::Material>("Body", engine::Shader::Find("Standard"));
        body->SetColor("_Color", engine::Color::white());
        renderer->SetSharedMaterial(body);
        fade = model->AddComponent<ModelAlphaRender>();
        // Switched off here so that IsEnabled() later tells whether a fade is running.
        fade->SetEnabled(false);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Runtime().Step(0.25f);
    }
    engine::SceneObject* model = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
    std::shared_ptr<engine::Material> body;
    ModelAlphaRender* fade = nullptr;
};

TEST_F(ModelAlphaRenderTest, AFadeToHalfRunsOverItsTimeAndBackToNoneRestoresTheModel) {
    fade->StartToChangeAlpha(ModelType::Normal, AlphaType::None, AlphaType::Half, 1);
    EXPECT_TRUE(fade->IsEnabled());
    Steps(1);
    // One step of four is a quarter of the way. The main colour goes from 1 to 0.3, so 1 - 0.7 *
    // 0.25 = 0.825, and the rim goes from 0 to 0.3, so 0.075.
    EXPECT_NEAR(fade->CurrentModelAlpha(), 0.825f, 1e-6);
    EXPECT_NEAR(fade->CurrentRimAlpha(), 0.075f, 1e-6);
    engine::Material* own = fade->ModelMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, body.get());  // the model's own instance: the shared material keeps its look
    EXPECT_FLOAT_EQ(MaterialHelper::GetMainColorAlpha(own), 0.825f);
    EXPECT_FLOAT_EQ(MaterialHelper::GetMainColorAlpha(body.get()), 1);
    ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->SharedMaterials()[1]->GetShader()->Name(), "Custom/Model/RimGlow_Additive");
    EXPECT_EQ(own->renderQueue, ModelAlphaRender::ModelShaderRenderQueue);
    // Three steps make 0.75 s and the fade still runs. The fourth completes the second and
    // switches the component off.
    Steps(2);
    EXPECT_TRUE(fade->IsEnabled());
    Steps(1);
    EXPECT_FALSE(fade->IsEnabled());
    EXPECT_FLOAT_EQ(fade->CurrentModelAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(fade->RimMaterial()->GetFloat("_Alpha"), 0.3f);

    // Back at once: the model's own materials only, its queue as before.
    fade->StartToChangeAlpha(ModelType::Normal, AlphaType::Half, AlphaType::None, 0);
    // No step lies between the call and these checks, so a duration of 0 has to finish inside
    // StartToChangeAlpha.
    EXPECT_FALSE(fade->IsEnabled());
    EXPECT_EQ(renderer->SharedMaterials().size(), 1u);
    // The instance made by the first fade stays on the renderer; it isn't swapped back for the
    // shared body.
    EXPECT_EQ(renderer->SharedMaterial().get(), own);
    EXPECT_EQ(own->renderQueue, 2000);
    EXPECT_FLOAT_EQ(MaterialHelper::GetMainColorAlpha(own), 1);
    EXPECT_EQ(fade->RimMaterial(), nullptr);
}

TEST_F(ModelAlphaRenderTest, AFadeOnAnInactiveObjectAppliesItsEndAtOnce) {
    model->SetActive(false);
    // The two seconds are ignored, since an inactive object gets no steps to fade over. The end
    // values of Full differ between the parts: 0.1 for the main colour, 0.2 for the rim.
    fade->StartToChangeAlpha(ModelType::Normal, AlphaType::None, AlphaType::Full, 2);
    EXPECT_FALSE(fade->IsEnabled());
    EXPECT_FLOAT_EQ(MaterialHelper::GetMainColorAlpha(fade->ModelMaterial()), 0.1f);
    EXPECT_FLOAT_EQ(fade->RimMaterial()->GetFloat("_Alpha"), 0.2f);
}

TEST_F(ModelAlphaRenderTest, AComponentWithoutAFadeOrWithoutItsRendererDoesNothing) {
    // Enabled by hand before any fade: its step finds nothing to fade and switches itself off.
    fade->SetEnabled(true);
    Steps(1);
    EXPECT_FALSE(fade->IsEnabled());

    // The plain renderer has no material. Normal looks for a skinned renderer and Shadow for a
    // plain one, so the two calls fail with different messages, and neither text contains the
    // other.
    auto* shadow = engine::SceneObject::Create("Shadow");
    shadow->AddComponent<engine::MeshRenderer>();
    auto* shadowFade = shadow->AddComponent<ModelAlphaRender>();
    shadowFade->StartToChangeAlpha(ModelType::Normal, AlphaType::None, AlphaType::Half, 1);
    EXPECT_TRUE(log.Contains("no skinned mesh renderer with a material on Shadow"));
    shadowFade->StartToChangeAlpha(ModelType::Shadow, AlphaType::None, AlphaType::Half, 1);
    EXPECT_TRUE(log.Contains("no mesh renderer with a material on Shadow"));
    Steps(1);
    EXPECT_FALSE(shadowFade->IsEnabled());

    // A value without a name is printed as its number. The refusal comes before an own material is
    // made, so the renderer still holds the shared one.
    fade->StartToChangeAlpha(ModelType::Normal, AlphaType::None, static_cast<AlphaType>(3), 1);
    EXPECT_TRUE(log.Contains("Invalid param for StartToChangeAlpha from None to 3 modelType Normal"));
    EXPECT_EQ(fade->ModelMaterial(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial(), body);
}

}  // namespace
