/*
 * Drives small on-screen components in a UI test scene: a clickable star, an element that adapts
 * to the UI scale, a trail cleaner, a row of background pieces and a light beam's cone mesh. The
 * tests build the objects in code, set public fields, then step frames, send taps or call the
 * component, and read the outcome from transforms, meshes and the log. The scale cases and the
 * second beam keep their object inactive until the fields are set, because those components read
 * them on activation.
 */
#include "game/presentation/ScreenSideComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Mesh.h"
#include "engine/TrailRenderer.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/presentation/Lightbeam.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UIFixture.h"

namespace {

class ScreenSideComponentsTest : public UITest {};

TEST_F(ScreenSideComponentsTest, AStarReportsItsIndexWhenClickedAndShowsItsShine) {
    auto* image = MakeImage("Star", {360, 640}, {100, 100});
    auto* button = image->GetSceneObject()->AddComponent<engine::Button>();
    auto* shine = MakeImage("Shine", {360, 640}, {10, 10}, image->GetTransform());
    // The shine lies over the point that is tapped; with raycasts off it is left out of hit
    // testing and the tap lands on the star image.
    shine->raycastTarget = false;
    auto* star = engine::SceneObject::Create("StarItem")->AddComponent<StarItem>();
    star->startItem = image->GetSceneObject();
    star->StaImg = shine;
    star->index = 3;
    // The item got its fields after it was added, so it needs a step to start and hook itself to
    // the button.
    Step();
    Tap({360, 640});  // no callback yet: nothing
    std::vector<int> clicked;
    star->ClickCallback = [&](int i) { clicked.push_back(i); };
    Tap({360, 640});
    EXPECT_EQ(clicked, std::vector<int>{3});
    star->SetShine(false);
    EXPECT_FALSE(shine->GetSceneObject()->ActiveSelf());
    star->SetShine(true);
    EXPECT_TRUE(shine->GetSceneObject()->ActiveSelf());

    // A star that is gone takes its listener with it.
    engine::Object::DestroyImmediate(star->GetSceneObject());
    // The button lives on another object and survives the star. Invoking it directly would add a
    // second entry to the list if the listener had stayed.
    button->onClick.Invoke();
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ScreenSideComponentsTest, AnElementFollowsTheUIScaleAndStillTakesTaps) {
    ScreenDevice* screen = ManagerMediator::ScreenDevice();
    ASSERT_NE(screen, nullptr);
    // With this design size and a UI scale of 0.8 the resized element must be 720 * 0.8 = 576 wide
    // and 1280 * 0.8 = 1024 high.
    screen->DatumResolution = {720, 1280};
    screen->UIScale = 0.8f;
    screen->IsOverScale = false;  // relatively taller than the design

    struct Case {
        bool scale, single;
        AutoSetUIScaleOrSize::DirectionType dir;
        engine::Vector3 expectedScale;
        engine::Vector2 expectedSize;
    };
    using D = AutoSetUIScaleOrSize::DirectionType;
    // Scaling leaves the size alone and writes 0 into z; resizing leaves the scale alone. The
    // horizontal row stays untouched because IsOverScale is false.
    const Case cases[] = {
        {true, false, D::Both, {0.8f, 0.8f, 0}, {100, 100}},
        {true, true, D::OnlyHorizontal, {1, 1, 1}, {100, 100}},  // acts only on wider screens
        {true, true, D::OnlyVertical, {1, 0.8f, 0}, {100, 100}},
        {false, false, D::Both, {1, 1, 1}, {576, 1024}},
    };
    for (const Case& c : cases) {
        auto* rect = MakeRect("Element", {360, 640}, {100, 100});
        // Inactive while the fields are set, since the component does its work once, at
        // activation, and the checks follow without a step.
        rect->GetSceneObject()->SetActive(false);
        auto* adapt = rect->GetSceneObject()->AddComponent<AutoSetUIScaleOrSize>();
        adapt->IsScale = c.scale;
        adapt->IsSingleDirection = c.single;
        adapt->DirType = c.dir;
        rect->GetSceneObject()->SetActive(true);
        EXPECT_EQ(rect->LocalScale(), c.expectedScale);
        EXPECT_EQ(rect->SizeDelta(), c.expectedSize);
        engine::Object::DestroyImmediate(rect->GetSceneObject());
    }

    // A button under an element flattened to a zero depth scale is still hit.
    auto* flat = MakeRect("Flat", {360, 640}, {400, 400});
    // Added to an active object, the component acts at once with its default fields, so z is
    // already 0 before the first step.
    flat->GetSceneObject()->AddComponent<AutoSetUIScaleOrSize>();
    ASSERT_EQ(flat->LocalScale().z, 0);
    // A zero z scale makes the parent's matrix singular, so hit testing that relied on a full 3D
    // inverse would fail for this child.
    auto* target = MakeImage("Target", {360, 640}, {100, 100}, flat);
    int taps = 0;
    target->GetSceneObject()->AddComponent<engine::Button>()->onClick.Add([&] { ++taps; });
    Step();
    Tap({360, 640});
    EXPECT_EQ(taps, 1);
}

TEST_F(ScreenSideComponentsTest, ATrailIsClearedWhenMadeAndWhenDisabled) {
    auto* go = engine::SceneObject::Create("Comet");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    Step();
    go->GetTransform()->SetPosition({1, 0, 0});
    Step();
    ASSERT_GT(trail->PositionCount(), 0);
    // The helper clears the trail as it is added, with no step in between, so points recorded
    // earlier do not show.
    go->AddComponent<TrailHelper>();
    EXPECT_EQ(trail->PositionCount(), 0);
    // New points are needed here, or the zero count after disabling would prove nothing.
    go->GetTransform()->SetPosition({2, 0, 0});
    Step();
    go->GetTransform()->SetPosition({3, 0, 0});
    Step();
    ASSERT_GT(trail->PositionCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(trail->PositionCount(), 0);
    go->SetActive(true);
    // An object without a trail goes through the same enable and disable, and must not log an
    // error.
    engine::SceneObject::Create("Bare")->AddComponent<TrailHelper>()->GetSceneObject()->SetActive(false);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(ScreenSideComponentsTest, TheFirstBackgroundPieceFarFromTheFlagGoesToTheEnd) {
    auto* helper = engine::SceneObject::Create("Background")->AddComponent<ZhuiJiBackgroundMoveHelper>();
    std::vector<engine::SceneObject*> pieces;
    for (float x : {0.0f, 512.0f, 1024.0f}) {
        pieces.push_back(engine::SceneObject::Create("Piece"));
        pieces.back()->GetTransform()->SetLocalPosition({x, 7, 3});
        helper->_targets.emplace_back(pieces.back());
    }
    // The list is now piece 0, an empty reference, piece 1, piece 2. The empty slot is kept, which
    // is why the size is still 4 after the move.
    helper->_targets.insert(helper->_targets.begin() + 1, engine::Ref<engine::SceneObject>());  // skipped
    auto* flag = engine::SceneObject::Create("Flag");
    flag->GetTransform()->SetLocalPosition({1000, 0, 0});
    helper->flag = flag;
    // The pieces shift left by 50, so 512 becomes 462 and 1024 becomes 974. Piece 0 is far from
    // the flag at 1000 and goes one spacing behind the last piece: 974 + 512 = 1486. The y of 7
    // stays, z becomes 0, and the 99 shows up nowhere.
    helper->SetPostion(50, 99);
    EXPECT_EQ(pieces[0]->GetTransform()->LocalPosition(), engine::Vector3(1486, 7, 0));
    EXPECT_EQ(pieces[1]->GetTransform()->LocalPosition(), engine::Vector3(462, 7, 0));
    EXPECT_EQ(pieces[2]->GetTransform()->LocalPosition(), engine::Vector3(974, 7, 0));
    ASSERT_EQ(helper->_targets.size(), 4u);
    EXPECT_EQ(helper->_targets.back().Get(), pieces[0]);

    // Closer than the distance: the row stays in order.
    helper->SetPostion(10, 0);
    // The leading piece, now piece 1, is at most 548 from the flag, against at least 1000 for the
    // piece that moved before, so this call only shifts the row by 10.
    EXPECT_EQ(helper->_targets.back().Get(), pieces[0]);
    EXPECT_EQ(pieces[2]->GetTransform()->LocalPosition(), engine::Vector3(964, 7, 0));
}

TEST_F(ScreenSideComponentsTest, TheBeamConeFollowsItsSettingsAsset) {
    TempFolder folder;
    folder.UseAsDataFolders();
    std::filesystem::create_directories(folder / "content/Resources/Settings");
    // The file must exist before the second beam is activated; its path is the Settings value
    // below the Resources folder, plus the extension.
    std::ofstream(folder / "content/Resources/Settings/Flat.asset") << R"({"Subdivisions": 0, "Length": 4})";

    auto* beamObject = engine::SceneObject::Create("Beam");
    auto* beam = beamObject->AddComponent<Lightbeam>();
    const auto& mesh = *beam->BeamMesh();
    // With 25 subdivisions there are 7 rows of 26 vertices, one more than the subdivisions.
    // Between the rows lie 6 bands of 25 quads, each quad two triangles or 6 indices, 900 in all.
    EXPECT_EQ(mesh.vertices.size(), 26u * 7u);
    EXPECT_EQ(mesh.triangles.size(), 6u * 25u * 6u);
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.tangents.size(), mesh.vertices.size());
    // The cone starts at z = 0 and runs towards negative z, so its length is read from the lower
    // bound.
    EXPECT_FLOAT_EQ(mesh.bounds.min().z, -10);
    EXPECT_FLOAT_EQ(mesh.bounds.max().z, 0);
    EXPECT_FLOAT_EQ(mesh.bounds.max().x, 5);
    // The side faces outwards: a vertex on the +x side of the ring has a normal with +x.
    EXPECT_GT(mesh.normals[26 * 3].x, 0.5f);
    EXPECT_EQ(beamObject->GetComponent<engine::MeshFilter>()->sharedMesh, beam->BeamMesh());

    auto* flatObject = engine::SceneObject::Create("FlatBeam");
    flatObject->SetActive(false);
    auto* flat = flatObject->AddComponent<Lightbeam>();
    flat->Settings = "Settings/Flat";
    flatObject->SetActive(true);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Lightbeam: Subdivisions 0 counts as 1"), 1);
    const auto& cone = *flat->BeamMesh();
    EXPECT_EQ(cone.vertices.size(), 2u * 7u);
    // Zero subdivisions would mean dividing by zero when vertices are spread out; counting them as
    // 1 keeps the coordinates finite, with 2 vertices in each of the 7 rows.
    for (const engine::Vector3& v : cone.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_FLOAT_EQ(cone.bounds.min().z, -4);
    flat->SetLength(2);
    // The mesh is fetched again and not read through cone, so the check holds whether SetLength
    // refills the mesh or replaces it.
    EXPECT_FLOAT_EQ(flat->BeamMesh()->bounds.min().z, -2);
}

}  // namespace
