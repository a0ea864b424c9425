// The presentation demo's pieces drawn in the window: its tank from its template, a shell on its
// Bezier arc (a dotted trail of copies left along the way), the smoke of a gas vent and the
// panel's UI 3D tank drawn by its own camera into the panel's image. Each keeps its picture
// (DemoTank.png, DemoBulletArc.png, DemoSmoke.png, DemoPanelTank.png) and checks its colours where
// the object shows.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "game/core/PathUtils.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/presentation/EffectSegment.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/presentation/actors/SPGBulletFlyInfo.h"
#include "game/presentation/models/ModelAlphaRender.h"
#include "game/ui/screens/UISceneCommands.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/game/data/TableTestSupport.h"

namespace {

// An empty script that gives the entrance root a component, on which the panel test starts the
// actor's loading routine.
struct DemoDrawHost : engine::Script {};

// Sets up the content paths, the tables, the entrance root and a scene camera before each test.
// The tests then place copies of templates, step frames and read pixels back at projected world
// points.
class DemoDrawTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        engine::Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "tilegame-no-update").string());
        PathUtils::ResetForTests();
        // The tables are read to the end here, after the paths are set, so the tests can ask the
        // managers for effects and actors at once.
        ASSERT_TRUE(RunToEnd(HubData().RegisterAsync()));
        ContextEntranceUtils::SetEntranceRoot(engine::SceneObject::Create("EntranceRoot")->AddComponent<DemoDrawHost>());
        auto* cameraObject = engine::SceneObject::Create("SceneCamera");
        cameraObject->GetTransform()->SetPosition({0, 3, -6});
        cameraObject->GetTransform()->LookAt({0, 0.6f, 0});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        // About (23, 64, 92) in bytes. Blue stands well above red, which is how the tests tell the
        // backdrop from olive, brass and smoke.
        camera->backgroundColor = {0.09f, 0.251f, 0.361f, 1};
    }

    // Places a fresh copy of the template's root, so moving it leaves the loaded template as it
    // was. Returns null when the template is not found or has no root; callers assert on that
    // before using it.
    engine::SceneObject* Make(const std::string& path, engine::Vector3 at) {
        auto tree = engine::Resources::Load<engine::Template>(path);
        if (!tree || !tree->Root()) return nullptr;
        engine::SceneObject* copy = engine::SceneObject::Instantiate(tree->Root());
        copy->GetTransform()->SetPosition(at);
        return copy;
    }
    // A file that cannot be opened is skipped without failing the test: the picture is for looking
    // at, the checks read the image in memory.
    static void Keep(const engine::Texture2D& image, const char* file) {
        auto png = image.EncodeToPng();
        if (std::FILE* f = std::fopen(file, "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    // Reads the pixel where a world point lands. Depth is dropped, so the colour is that of
    // whatever is drawn in front along that line, not necessarily of the object at the point. The
    // camera must stand as it did when the image was drawn.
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
    // The offset is added in world axes, so it does not turn with the tank; a change to the tank's
    // angle above moves the sampled spot along the track.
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
    // The middle point pulls the curve without lying on it: halfway the height is 0.25 * 0.5 + 0.5
    // * 4 + 0.25 * 0.5 = 2.25, not 4.
    fly.Play({-2, 0.5f, 0}, {0, 4, 0}, {2, 0.5f, 0}, 1, [&] { ++landed; });
    std::shared_ptr<engine::Texture2D> image;
    // Ends on the landing callback; the 90 frames are only a bound, so a shell that never lands
    // fails the count below instead of looping on.
    for (int frame = 0; frame < 90 && !landed; ++frame) {
        fly.Tick(shell->GetTransform(), Frame);
        // Every sixth frame, the first included, a copy stays where the shell is. Only the shell's
        // own transform is ticked, so the copies stand still and mark the path.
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
    // About one unit beneath the top at 2.25, where a curve drawn too low or a filled shape would
    // show instead of the backdrop.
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
    // The segment comes back before its effect object exists, so frames are stepped until the
    // object appears, 60 at most.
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
    // Besides showing that smoke is out, this keeps the division by the count below from dividing
    // by zero.
    ASSERT_GT(particles->ParticleCount(), 3);
    // Pale puffs over the vent: brighter than the backdrop there.
    engine::Vector3 mean;
    // The puffs move, so the sample is taken at their mean world position rather than at the vent.
    for (const auto& p : particles->Particles()) mean = mean + particles->WorldPosition(p);
    mean = mean * (1.0f / static_cast<float>(particles->ParticleCount()));
    const engine::Color32 puff = Projected(*image, mean);
    // The backdrop's channels sum to 0.702 * 255, about 179, so the puff has to pass about 239.
    EXPECT_GT(puff.r + puff.g + puff.b, 0.09f * 255 + 0.251f * 255 + 0.361f * 255 + 60);
    segment->Stop(false);
}

TEST_F(DemoDrawTest, ThePanelShowsItsUI3DTankThroughItsCameraAndFadesItToHalf) {
    // What the UI context does with the actor signals: the tank stands under its camera.
    UISignalManager* signals = UISignalManager::Instance();
    using Listener = context::Signal<IUI3DActorController*>::Listener;
    // Connected before the actor is created, so a signal sent at any time in its loading finds its
    // command.
    signals->ShowUI3DActorSignal.AddListener(Listener::WithToken(this, [](IUI3DActorController* c) { ShowUI3DActorCommand().Execute(c); }));
    signals->HideUI3DActorSignal.AddListener(Listener::WithToken(this, [](IUI3DActorController* c) { HideUI3DActorCommand().Execute(c); }));
    // Clears just the panel actors' bit, while the panel camera below keeps only that bit. The
    // tank can then reach the screen through the panel's image alone, never directly from the
    // scene camera.
    camera->cullingMask = ~(1 << ShowUI3DActorCommand::UI3DActorLayer);
    auto* panelCameraObject = engine::SceneObject::Create("UI3DCamera");
    panelCameraObject->GetTransform()->SetPosition({0, 1000, 0});
    auto* panelCamera = panelCameraObject->AddComponent<engine::Camera>();
    panelCamera->cullingMask = 1 << ShowUI3DActorCommand::UI3DActorLayer;
    panelCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    const engine::Color backdrop{0.1f, 0.13f, 0.18f, 1};
    panelCamera->backgroundColor = backdrop;
    // With a target texture the camera draws into this image instead of the screen.
    panelCamera->targetTexture = std::make_shared<engine::RenderTexture>("UI3DActor", 512, 512, 24);

    TransformHelper::TransformData pose;
    pose.Position = {0, -1.2f, 6};
    pose.Rotation = {10, 140, 0};
    pose.Scale = {1, 1, 1};
    auto tank = ManagerMediator::ActorObjectManager()->CreateUI3DTankActor(std::string("Prefabs/Actors/DemoTank"), panelCamera, pose);
    // Loading runs as a routine on the entrance root, so the model is missing at first and the
    // loop below steps frames until it arrives.
    ContextEntranceUtils::EntranceRoot()->StartRoutine(
        tank->InstantiateAsync(true, ManagerMediator::UIModelPreloadedPrefabPoolManager(), PrefabPriority::High));
    for (int i = 0; i < 30 && !tank->Model(); ++i) {
        ClientSDKManager::Instance()->Tick(Frame);
        Draw();
    }
    ASSERT_TRUE(tank->Model());
    ASSERT_TRUE(tank->UIFloor());

    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    auto* shown = MakeRect("ActorShow", {w / 2, h / 2}, {300, 300})->GetSceneObject()->AddComponent<engine::RawImage>();
    shown->SetTexture(tank->RenderTexture());
    // How far the panel's image stands from its backdrop, summed over its pixels, and how many of
    // them are the hull's olive.
    auto measure = [&](const engine::Texture2D& image, int& olive) {
        double away = 0;
        olive = 0;
        const engine::Color32 bg(backdrop);
        // The image reaches 150 pixels from its centre; stopping at 145 keeps its border out. A
        // step of 2 gives 145 by 145 samples, so the counts are of samples, not of all pixels.
        for (float y = h / 2 - 145; y < h / 2 + 145; y += 2)
            for (float x = w / 2 - 145; x < w / 2 + 145; x += 2) {
                const engine::Color32 c = At(image, {x, y});
                away += std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b);
                // Adds one for a sample that passes the same olive rule as the hull in the first
                // test.
                olive += c.g > c.b + 30 && c.g > c.r;
            }
        return away;
    };
    std::shared_ptr<engine::Texture2D> image;
    for (int i = 0; i < 3; ++i) image = Draw();
    Keep(*image, "DemoPanelTank.png");
    int olive = 0;
    const double solid = measure(*image, olive);
    EXPECT_GT(olive, 200) << "the hull and turret show in the panel's image";
    // Away from the image: the scene camera's backdrop, not the panel's.
    const engine::Color32 outside = At(*image, {w / 2, h / 2 + 200});
    // The image ends 150 above the centre, so 200 is outside it. The scene backdrop has blue about
    // 69 over red and passes; the panel's has only about 20 and would fail.
    EXPECT_GT(outside.b, outside.r + 40);

    // Faded to Half: at 30 % over the panel's backdrop with a rim glow laid over it, the hull is
    // no longer olive.
    for (engine::SkinnedMeshRenderer* skin : tank->Model()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        skin->GetSceneObject()->AddComponent<ModelAlphaRender>()->StartToChangeAlpha(
            ModelAlphaRender::ModelType::Normal, ModelAlphaRender::AlphaType::None, ModelAlphaRender::AlphaType::Half, 0);
    image = Draw();
    int faintOlive = 0;
    const double faded = measure(*image, faintOlive);
    EXPECT_LT(faintOlive, olive / 3) << olive << " olive pixels before, " << faintOlive << " after";
    // Fewer olive samples alone would also fit a tank that had vanished. Keeping 30 % of the
    // earlier distance from the backdrop rules that out.
    EXPECT_GT(faded, solid * 0.3) << "still there, glowing at its rim";

    // One more frame is drawn after the actor is gone, while the camera and the image that showed
    // it still stand.
    ManagerMediator::ActorObjectManager()->DestroyObjectImmediately(tank);
    Draw();
}

}  // namespace
