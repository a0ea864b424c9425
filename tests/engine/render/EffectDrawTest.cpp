// An effect row drawn in the window: the fire of the effect table, bound to a point of a stage
// object, shows its warm particles where the scene camera projects them.
#include <cstdio>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "game/core/PathUtils.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/presentation/EffectSegment.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/game/data/TableTestSupport.h"

namespace {

struct EffectDrawHost : engine::Script {};

// Prepares the content paths, the tables and the entrance root that playing an effect row draws
// on; the test builds its own camera and stage.
class EffectDrawTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        engine::Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "tilegame-no-update").string());
        PathUtils::ResetForTests();
        ASSERT_TRUE(RunToEnd(HubData().RegisterAsync()));
        ContextEntranceUtils::SetEntranceRoot(engine::SceneObject::Create("EntranceRoot")->AddComponent<EffectDrawHost>());
        hub = ClientSDKManager::Instance();
    }
    ClientSDKManager* hub = nullptr;
};

TEST_F(EffectDrawTest, TheFireRowShowsItsParticlesWhereTheCameraProjectsThem) {
    auto* cameraObject = engine::SceneObject::Create("SceneCamera");
    // Left unturned, the camera looks along +z, so the stage at x = -1 falls left of the middle
    // and the right side stays free for the backdrop check.
    cameraObject->GetTransform()->SetPosition({0, 1, -6});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.09f, 0.251f, 0.361f, 1};
    auto* stage = engine::SceneObject::Create("Stage")->GetTransform();
    stage->SetPosition({-1, 0, 0});
    auto* point = engine::SceneObject::Create("PointFX_Center")->GetTransform();
    // Attached without keeping its world place, so the point moves with the stage to (-1, 0, 0)
    // instead of staying at the origin.
    point->SetParent(stage, false);

    auto segment = ManagerMediator::EffectSegmentManager()->PlayEffect(EffectId::Buff_Fire, stage, GUID::GuidInvalidValue);
    ASSERT_TRUE(segment);
    // The effect object appears some frames after the call; the bound turns one that never loads
    // into a failed assert.
    for (int i = 0; i < 60 && !segment->EffectObject(); ++i) Draw();
    ASSERT_TRUE(segment->EffectObject());
    auto* particles = segment->EffectObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(particles);
    std::shared_ptr<engine::Texture2D> image;
    for (int i = 0; i < 20; ++i) image = Draw();
    // Also guards the division by the particle count below.
    ASSERT_GT(particles->ParticleCount(), 3);

    auto png = image->EncodeToPng();
    if (std::FILE* f = std::fopen("EffectDraw.png", "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    // The particles' middle, projected, against the middle of the warm pixels drawn.
    engine::Vector3 mean;
    for (const auto& p : particles->Particles()) mean = mean + particles->WorldPosition(p);
    mean = mean * (1.0f / static_cast<float>(particles->ParticleCount()));
    const engine::Vector3 projected = camera->WorldToScreenPoint(mean);
    const engine::Rect area = window.GameArea();
    double sx = 0, sy = 0;
    int warm = 0;
    for (int y = 0; y < static_cast<int>(area.height); ++y) {
        for (int x = 0; x < static_cast<int>(area.width); ++x) {
            // Coordinates count from the game area's corner, as the projected point's do, so the
            // two middles can be compared directly.
            engine::Color32 c = At(*image, {static_cast<float>(x), static_cast<float>(y)});
            // The backdrop is about (23, 64, 92), red 69 below blue, so it never counts as warm.
            if (c.r > c.b + 60) {
                sx += x;
                sy += y;
                ++warm;
            }
        }
    }
    // Enough pixels for a steady middle, and no division by zero in the next line.
    ASSERT_GT(warm, 20);
    const double cx = sx / warm, cy = sy / warm;
    // The tolerance is needed because the particles' mean weighs each one equally, while the
    // pixels' mean leans towards large puffs and counts overlapping ones once.
    EXPECT_NEAR(cx, projected.x, 25);
    EXPECT_NEAR(cy, projected.y, 25);
    // Nothing warm far from it: the right half of the picture shows the backdrop.
    engine::Color32 right = At(*image, {static_cast<float>(area.width * 0.85), static_cast<float>(area.height * 0.5)});
    EXPECT_LT(right.r, right.b);

    segment->Stop(false);
    for (int i = 0; i < 3; ++i) image = Draw();
    // Nothing but the effect draws in this scene, so once it has stopped no draw call may remain;
    // clearing to the backdrop is not counted as one.
    EXPECT_EQ(renderer->LastFrame().drawCalls, 0);
}

}  // namespace
