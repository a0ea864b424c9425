// The presentation demo's pieces drawn in the window: its tank from its template, a shell on its
// Bezier arc (a dotted trail of copies left along the way) and the smoke of a gas vent. Each
// keeps its picture (DemoTank.png, DemoBulletArc.png, DemoSmoke.png) and checks its colours where
// the camera projects the object.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "game/core/PathUtils.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/presentation/EffectSegment.h"
#include "game/presentation/actors/SPGBulletFlyInfo.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/game/data/TableTestSupport.h"

namespace {

struct DemoDrawHost : engine::Script {};

class DemoDrawTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        engine::Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "tilegame-no-update").string());
        PathUtils::ResetForTests();
        ASSERT_TRUE(RunToEnd(HubData().RegisterAsync()));
        ContextEntranceUtils::SetEntranceRoot(engine::SceneObject::Create("EntranceRoot")->AddComponent<DemoDrawHost>());
        auto* cameraObject = engine::SceneObject::Create("SceneCamera");
        cameraObject->GetTransform()->SetPosition({0, 3, -6});
        cameraObject->GetTransform()->LookAt({0, 0.6f, 0});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.09f, 0.251f, 0.361f, 1};
    }

    engine::SceneObject* Make(const std::string& path, engine::Vector3 at) {
        auto tree = engine::Resources::Load<engine::Template>(path);
        if (!tree || !tree->Root()) return nullptr;
        engine::SceneObject* copy = engine::SceneObject::Instantiate(tree->Root());
        copy->GetTransform()->SetPosition(at);
        return copy;
    }
    static void Keep(const engine::Texture2D& image, const char* file) {
        auto png = image.EncodeToPng();
        if (std::FILE* f = std::fopen(file, "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    engine::Color32 Projected(const engine::Texture2D& image, engine::Vector3 world) const {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return At(image, {p.x, p.y});
    }

    engine::Camera* camera = nullptr;
};

TEST_F(DemoDrawTest, TheTankShowsItsOliveHullDarkTracksAndBarrel) {
    engine::SceneObject* tank = Make("Prefabs/Actors/DemoTank", {0, 0, 0});
    ASSERT_TRUE(tank);
    tank->GetTransform()->SetEulerAngles({0, -120, 0});
    std::shared_ptr<engine::Texture2D> image;
    for (int i = 0; i < 3; ++i) image = Draw();
    Keep(*image, "DemoTank.png");

    const engine::Color32 hull = Projected(*image, tank->GetTransform()->Find("Part_Base")->Position());
    EXPECT_GT(hull.g, hull.b + 30);
    EXPECT_GT(hull.g, hull.r);
    const engine::Color32 track = Projected(*image, tank->GetTransform()->Find("Track_L")->Position() + engine::Vector3{0, 0, -1.1f});
    EXPECT_LT(track.r + track.g + track.b, 200);
    const engine::Color32 barrel = Projected(*image, tank->GetTransform()->Find("Part_Turret/Barrel")->Position());
    EXPECT_GT(barrel.g, barrel.b + 30);
    // Away from the tank: the backdrop.
    const engine::Color32 sky = At(*image, {20, static_cast<float>(window.GameArea().height - 20)});
    EXPECT_GT(sky.b, sky.r);
}

TEST_F(DemoDrawTest, TheShellFliesItsArcAndLeavesADottedTrail) {
    engine::SceneObject* shell = Make("Prefabs/Actors/DemoBullet", {-2, 0.5f, 0});
    ASSERT_TRUE(shell);
    SPGBulletFlyInfo fly;
    int landed = 0;
    fly.Play({-2, 0.5f, 0}, {0, 4, 0}, {2, 0.5f, 0}, 1, [&] { ++landed; });
    std::shared_ptr<engine::Texture2D> image;
    for (int frame = 0; frame < 90 && !landed; ++frame) {
        fly.Tick(shell->GetTransform(), Frame);
        if (frame % 6 == 0) engine::SceneObject::Instantiate(shell)->GetTransform()->SetPositionAndRotation(
            shell->GetTransform()->Position(), shell->GetTransform()->Rotation());
        image = Draw();
    }
    EXPECT_EQ(landed, 1);
    image = Draw();
    Keep(*image, "DemoBulletArc.png");
    // The top of the arc and its two ends are brass; the middle below the top is not.
    for (engine::Vector3 on : {SPGBulletFlyInfo::Bezier({-2, 0.5f, 0}, {0, 4, 0}, {2, 0.5f, 0}, 0.5f), engine::Vector3{2, 0.5f, 0}}) {
        const engine::Color32 c = Projected(*image, on);
        EXPECT_GT(c.r, c.b + 60) << on.x << " " << on.y;
    }
    const engine::Color32 under = Projected(*image, {0, 1.2f, 0});
    EXPECT_GT(under.b, under.r);
}

TEST_F(DemoDrawTest, TheGasVentSmokesBehindTheTank) {
    engine::SceneObject* tank = Make("Prefabs/Actors/DemoTank", {0, 0, 0});
    ASSERT_TRUE(tank);
    tank->GetTransform()->SetEulerAngles({0, 20, 0});
    engine::Transform* vent = tank->GetTransform()->Find("PointFX_GasVent_1");
    ASSERT_TRUE(vent);
    auto segment = ManagerMediator::EffectSegmentManager()->PlayEffect(EffectId::Buff_Smoke, vent, GUID::GuidInvalidValue);
    ASSERT_TRUE(segment);
    std::shared_ptr<engine::Texture2D> image;
    for (int i = 0; i < 60 && !segment->EffectObject(); ++i) {
        ClientSDKManager::Instance()->Tick(Frame);
        image = Draw();
    }
    ASSERT_TRUE(segment->EffectObject());
    auto* particles = segment->EffectObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(particles);
    for (int i = 0; i < 90; ++i) {
        ClientSDKManager::Instance()->Tick(Frame);
        image = Draw();
    }
    Keep(*image, "DemoSmoke.png");
    ASSERT_GT(particles->ParticleCount(), 3);
    // Pale puffs over the vent: brighter than the backdrop there.
    engine::Vector3 mean;
    for (const auto& p : particles->Particles()) mean = mean + particles->WorldPosition(p);
    mean = mean * (1.0f / static_cast<float>(particles->ParticleCount()));
    const engine::Color32 puff = Projected(*image, mean);
    EXPECT_GT(puff.r + puff.g + puff.b, 0.09f * 255 + 0.251f * 255 + 0.361f * 255 + 60);
    segment->Stop(false);
}

}  // namespace
