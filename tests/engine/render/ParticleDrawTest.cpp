/*
 * Draws particle bursts through a camera in a window and checks single pixels and the renderer's
 * counts. Each test places a camera and motionless bursts at known world points, draws, and turns
 * those points into screen positions with the same camera to know where to probe. Size, lifetime
 * and colour are fixed in MakeBurst, so expected pixels follow from its numbers.
 */
#include <memory>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/render/GlRenderer.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector3;

class ParticleDrawTest : public WindowTest {
protected:
    engine::Camera* MakeCamera() {
        auto* object = engine::SceneObject::Create("Camera");
        // Ten units in front of the plane z = 0, where the tests place their bursts.
        object->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        return camera;
    }

    // A non-looping burst that stands still: it shows where it was played until its lifetime ends.
    engine::ParticleSystem* MakeBurst(Vector3 at, int count, float radius, Color color) {
        auto* object = engine::SceneObject::Create("Burst");
        object->GetTransform()->SetPosition(at);
        auto* system = object->AddComponent<engine::ParticleSystem>();
        // Stopped while its values are set; Play comes last so the burst runs with them.
        system->Stop();
        system->loop = false;
        system->duration = 0.5f;
        // With no steady emission the burst is the only source, so the quad count is exactly the
        // sum of the counts passed in.
        system->rateOverTime = 0;
        system->burstCount = count;
        system->startSpeed = 0;
        system->startSize = 1.5f;
        system->startLifetime = 0.4f;
        system->radius = radius;
        system->startColor = color;
        // Same as the start colour, so a probe does not depend on the particle's age.
        system->endColor = color;
        system->Play();
        return system;
    }

    static bool Near(Color32 actual, Color32 expected, int tolerance) {
        return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
               std::abs(actual.b - expected.b) <= tolerance;
    }
};

TEST_F(ParticleDrawTest, ABurstShowsItsColourWhereTheCameraSeesItUntilItDies) {
    engine::Camera* camera = MakeCamera();
    const Color gold = Color32{255, 201, 64, 255};
    MakeBurst({-1.5f, 0, 0}, 1, 0, gold);
    // Centred at x = 2 with radius 1 and half a quad of 0.75, it reaches left to about 0.25, clear
    // of the probes, which end at -0.76.
    MakeBurst({2, 2, 0}, 8, 1, {0.3f, 0.3f, 1, 1});
    auto image = Draw();
    const Vector3 centre = camera->WorldToScreenPoint({-1.5f, 0, 0});
    // Quads are 1.5 wide, so 0.74 from the centre is just inside the edge at 0.75, while the probe
    // 1.2 below lies outside.
    const Vector3 rim = camera->WorldToScreenPoint({-1.5f + 0.74f, 0, 0});
    const Vector3 beside = camera->WorldToScreenPoint({-1.5f, -1.2f, 0});
    Color32 middle = At(*image, {centre.x, centre.y});
    EXPECT_TRUE(Near(middle, {255, 201, 64, 255}, 10))
        << int(middle.r) << ", " << int(middle.g) << ", " << int(middle.b);
    // A round soft dot: it has faded to almost nothing at the quad's edge.
    Color32 edge = At(*image, {rim.x, rim.y});
    EXPECT_LT(edge.g, 60);
    EXPECT_TRUE(Near(At(*image, {beside.x, beside.y}), {0, 0, 0, 255}, 2));
    // Two systems of the default look: their quads go in one draw.
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
    // Two triangles for each of the 1 + 8 quads, 18 in all.
    EXPECT_EQ(renderer->LastFrame().triangles, 2 * 9);

    // Enough draws to outlast the 0.4 second lifetime; the systems do not loop, so nothing
    // follows.
    for (int frame = 0; frame < 30; ++frame) image = Draw();
    EXPECT_TRUE(Near(At(*image, {centre.x, centre.y}), {0, 0, 0, 255}, 2));
    EXPECT_EQ(renderer->LastFrame().drawCalls, 0);
}

TEST_F(ParticleDrawTest, AnAlphaBlendedMaterialTintsOverWhatIsBehind) {
    engine::Camera* camera = MakeCamera();
    camera->backgroundColor = {1, 0, 0, 1};
    engine::ParticleSystem* system = MakeBurst({0, 0, 0}, 1, 0, {0, 0, 1, 0.5f});
    auto material = std::make_shared<engine::Material>(
        "Puff", std::make_shared<engine::Shader>("Particles/Alpha Blended", std::vector<std::string>{}));
    // White leaves the particle's own colour and its alpha of 0.5 unchanged.
    material->SetColor("_Color", {1, 1, 1, 1});
    system->GetRenderer()->SetSharedMaterial(material);
    auto image = Draw();
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // Half blue over red; added it would be magenta.
    EXPECT_TRUE(Near(At(*image, {centre.x, centre.y}), {128, 0, 128, 255}, 12));
    // The system keeps the shared material, so changing its shader is enough. Red now stays at 255
    // instead of halving to 128, while blue is 128 either way: red tells the two blends apart.
    material->SetShader(std::make_shared<engine::Shader>("Particles/Additive", std::vector<std::string>{}));
    image = Draw();
    EXPECT_TRUE(Near(At(*image, {centre.x, centre.y}), {255, 0, 128, 255}, 12));
}

}  // namespace
