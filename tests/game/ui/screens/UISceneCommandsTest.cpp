/*
 * Executes UI commands directly against a small world of scene objects and checks what they leave
 * behind. The fixtures build the tree a command works on: an actor with its camera and model, a
 * prompt with its texts, or a background with two images. A test then runs the command and reads
 * the tree, the recorded signals or the log. The current scene and the prompt's running sum live
 * outside the command objects, so the tests set the scene first and clear the prompt state at
 * teardown.
 */
#include "game/ui/screens/UISceneCommands.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "game/assets/audio/AutoPlayAudio.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/presentation/IUI3DActorController.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/ui/widgets/SceneBackgroundElementView.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// A model with its camera, as the presentation's UI 3D actor controller hands it over.
class FakeUI3DActor : public IUI3DActorController {
public:
    // The show command names the floor object after this number, so the test expects "4711" as its
    // name.
    std::uint64_t Guid() const override { return 4711; }
    engine::Transform* Transform() const override { return model.Get(); }
    engine::Camera* Camera() const override { return camera.Get(); }
    const TransformHelper::TransformData& TransformData() const override { return pose; }
    engine::Transform* UIFloor() const override { return floor.Get(); }
    void SetUIFloor(engine::Transform* f) override { floor = f; }

    // Engine references rather than raw pointers: after the camera object is destroyed, Camera()
    // hands out null, which the test without a camera relies on.
    engine::Ref<engine::Transform> model;
    engine::Ref<engine::Camera> camera;
    TransformHelper::TransformData pose;
    engine::Ref<engine::Transform> floor;
};

// Gives the commands an actor whose model has a child, so a layer set on the model alone would be
// noticed.
class UIActorCommandsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto* cameraObject = SceneObject::Create("UI3DCamera");
        // Away from the origin, so a floor placed at the world's zero instead of the camera's
        // would fail the local position check.
        cameraObject->GetTransform()->SetPosition({0, 1000, -100});
        actor.camera = cameraObject->AddComponent<engine::Camera>();
        SceneObject* model = SceneObject::Create("Model");
        SceneObject::Create("Hat")->GetTransform()->SetParent(model->GetTransform(), false);
        // Off the origin on purpose: a zero afterwards shows that the command reset the model, and
        // an unchanged (3, 4, 5) shows that it did nothing.
        model->GetTransform()->SetLocalPosition({3, 4, 5});
        actor.model = model->GetTransform();
        // Position and scale differ from the defaults, so a stand that missed the pose would fail
        // the checks.
        actor.pose.Position = {0, -1, 2};
        actor.pose.Rotation = {0, 180, 0};
        actor.pose.Scale = {2, 2, 2};
    }
    FakeUI3DActor actor;
};

// The command builds a chain of camera, floor, stand and model. The floor sits at the camera's
// origin, the stand carries the pose, and the model hangs from it at zero.
TEST_F(UIActorCommandsTest, AShownActorStandsUnderItsCameraOnTheActorLayer) {
    ShowUI3DActorCommand().Execute(&actor);
    engine::Transform* floor = actor.UIFloor();
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetSceneObject()->Name(), "4711");
    EXPECT_EQ(floor->Parent(), actor.camera->GetTransform());
    EXPECT_TRUE(Near(floor->LocalPosition(), Vector3(0, 0, 0)));
    engine::Transform* stand = floor->Find("Stand");
    ASSERT_NE(stand, nullptr);
    // The pose goes to the stand and not to the model, whose own (3, 4, 5) is replaced by zero
    // below.
    EXPECT_TRUE(Near(stand->LocalPosition(), Vector3(0, -1, 2)));
    EXPECT_TRUE(Near(stand->LocalScale(), Vector3(2, 2, 2)));
    EXPECT_EQ(actor.model->Parent(), stand);
    EXPECT_TRUE(Near(actor.model->LocalPosition(), Vector3(0, 0, 0)));
    // The hat is the model's child, so the loop also proves that the layer is handed down the
    // hierarchy.
    for (engine::Transform* t : {floor, stand, actor.model.Get(), actor.model->Find("Hat")})
        EXPECT_EQ(t->GetSceneObject()->Layer(), 8) << t->GetSceneObject()->Name();

    // Hiding has to take the model out of the floor before the floor is destroyed, since
    // destroying a parent takes its children along.
    HideUI3DActorCommand().Execute(&actor);
    EXPECT_EQ(actor.UIFloor(), nullptr);
    EXPECT_EQ(actor.model->Parent(), nullptr);
    // The stand was scaled by 2; the detached model must not keep that factor.
    EXPECT_TRUE(Near(actor.model->LocalScale(), Vector3(1, 1, 1)));
    // The floor's destruction takes effect with the frame, so the camera's children are counted
    // after one step.
    Runtime().StepFrames(1, 1.0f / 60);
    EXPECT_EQ(actor.camera->GetTransform()->ChildCount(), 0) << "the floor is gone";
    EXPECT_TRUE(actor.model) << "the model itself is not destroyed";
}

TEST_F(UIActorCommandsTest, WithoutACameraOrAFloorNothingChanges) {
    HideUI3DActorCommand().Execute(&actor);  // never shown
    EXPECT_EQ(actor.model->Parent(), nullptr);
    EXPECT_TRUE(Near(actor.model->LocalPosition(), Vector3(3, 4, 5)));

    // Destroyed immediately, so the command on the next line already finds no camera.
    engine::Object::DestroyImmediate(actor.camera->GetSceneObject());
    ShowUI3DActorCommand().Execute(&actor);
    EXPECT_EQ(actor.UIFloor(), nullptr);
    // The logged text says that there is no camera.
    EXPECT_TRUE(log.Contains("没有摄像机"));
}

// One command, two routes: outside the hall it asks for a scene change that carries the screen's
// name, inside the hall it asks for the screen alone. Listeners record both signals, so the test
// also sees that the other route stayed silent.
TEST_F(UIActorCommandsTest, ReturningToTheMainScreenOpensItInTheHallOrChangesSceneToIt) {
    std::vector<OpenUICommandParam> opened;
    std::vector<ChangeSceneCommandParam> changed;
    UISignalManager::Instance()->OpenUISignal.AddListener([&](OpenUICommandParam p) { opened.push_back(p); });
    SceneSignalManager::Instance()->CommandSignalManager.ChangeSceneSignal.AddListener(
        [&](ChangeSceneCommandParam p) { changed.push_back(p); });

    SceneModel::Instance()->SetCurrentSceneId(SceneId::Login);
    ReturnToMainUICommand().Execute();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0].IsReturnToOldScene);
    EXPECT_EQ(changed[0].SceneId, SceneId::Hall);
    EXPECT_EQ(changed[0].UIName, UIDefine::Name::HallMain);
    EXPECT_TRUE(opened.empty());

    // The recorders are not cleared in between: one change in total means that the second call
    // added none.
    SceneModel::Instance()->SetCurrentSceneId(SceneId::Hall);
    ReturnToMainUICommand().Execute();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].UIName, UIDefine::Name::HallMain);
    EXPECT_EQ(changed.size(), 1u);
}

class ZhanLiPromptTest : public WorldTest {
protected:
    void TearDown() override {
        // The running sum is static and would carry over into the next test. It is cleared while
        // the world still stands, before the base class takes that down.
        ZhanLiChangePromptCommand::ResetForTests();
        WorldTest::TearDown();
    }
    // PanelOffset/Background with its audio and the three texts.
    SceneObject* MakePrompt(bool withAudio = true) {
        SceneObject* view = SceneObject::Create("ZhanLiChangePrompt");
        SceneObject* offset = Child(view, "PanelOffset");
        background = Child(offset, "Background");
        if (withAudio) audio = background->AddComponent<AutoPlayAudio>();
        // The order fixes the indices the tests use: texts[0] is the total, texts[1] the gain and
        // texts[2] the loss.
        for (const char* name : {"TotalZhanLi", "AddZhanLi", "DecreaseZhanLi"})
            texts.push_back(Child(background, name)->AddComponent<engine::Text>());
        return view;
    }
    // Parents without keeping the world position, so a child's local layout stays as created.
    SceneObject* Child(SceneObject* parent, const char* name) {
        SceneObject* go = SceneObject::Create(name);
        go->AddComponent<engine::RectTransform>()->SetParent(parent->GetTransform(), false);
        return go;
    }
    SceneObject* background = nullptr;
    AutoPlayAudio* audio = nullptr;
    std::vector<engine::Text*> texts;
};

// The sign of the second value picks the text: 35 shows the gain and hides the loss, -100 does the
// reverse and is written as "100" without its sign. The audio is enabled for the rise and disabled
// for the fall.
TEST_F(ZhanLiPromptTest, ARiseShowsTheAddedValueAndAFallTheLostOne) {
    SceneObject* view = MakePrompt();
    ZhanLiChangePromptCommand::Refresh(view, {1200, 35, 0});
    EXPECT_EQ(texts[0]->text(), "1200");
    EXPECT_EQ(texts[1]->text(), "35");
    EXPECT_TRUE(texts[1]->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(texts[2]->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(audio->IsEnabled());

    // The same view is used again, so the fall must also undo what the rise switched on.
    ZhanLiChangePromptCommand::Refresh(view, {1100, -100, 0});
    EXPECT_EQ(texts[0]->text(), "1100");
    EXPECT_EQ(texts[2]->text(), "100");
    EXPECT_FALSE(texts[1]->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(texts[2]->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(audio->IsEnabled());
}

TEST_F(ZhanLiPromptTest, APromptWithoutItsAudioIsLeftAlone) {
    SceneObject* view = MakePrompt(false);
    ZhanLiChangePromptCommand::Refresh(view, {1200, 35, 0});
    EXPECT_TRUE(log.Contains("autoPlayAudio == null"));
    // The total is still empty, so the check for the audio comes before the first text is written.
    EXPECT_EQ(texts[0]->text(), "");
    // A null view and one without the expected children have no expectation of their own; the
    // calls just have to return.
    ZhanLiChangePromptCommand::Refresh(nullptr, {1200, 35, 0});
    ZhanLiChangePromptCommand::Refresh(SceneObject::Create("Empty"), {1200, 35, 0});
}

// No prompt is on screen here, so there is no sum to add to: 5 and then 7 leave 7, not 12.
TEST_F(ZhanLiPromptTest, WithoutARunningPromptEachChangeReplacesTheSum) {
    ZhanLiChangePromptCommand().Execute({0, 5, 0});
    ZhanLiChangePromptCommand().Execute({0, 7, 0});
    EXPECT_EQ(ZhanLiChangePromptCommand::TotalZhanLiChangeValue(), 7);
    AddExpPromptCommand().Execute({100});
}

// Loads a sprite table with two runs of neighbouring ids, 0 to 1 and 170 to 171, so a pair can be
// found whole or lack one half.
class SceneBackgroundTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        CopyContent("UI/Atlases/Common/Icons.png");
        CopyContent("UI/Atlases/Common/Icons.atlas.json");
        LoadTables(HubData(), {{"sprite",
                                {{"0", "Event_image_WinningStreak", "Common/Icons.png"},
                                 {"1", "Event_WSimage_BG", "Common/Icons.png"},
                                 {"170", "Event_WSimage_Mask", "Common/Icons.png"},
                                 {"171", "Event_WSimage_TXTback", "Common/Icons.png"}}}});
        // Works on the rows just loaded, so it has to follow LoadTables.
        TableTemplateSprite::CalcSpriteIndex();
        SceneObject* go = SceneObject::Create("SceneBackground");
        view = go->AddComponent<SceneBackgroundElementView>();
        view->BackgroundLeft = Half("BackgroundLeft", go);
        view->BackgroundRight = Half("BackgroundRight", go);
    }
    engine::Image* Half(const char* name, SceneObject* parent) {
        SceneObject* go = SceneObject::Create(name);
        go->AddComponent<engine::RectTransform>()->SetParent(parent->GetTransform(), false);
        return go->AddComponent<engine::Image>();
    }
    // An image without a sprite reads as an empty name instead of dereferencing null.
    static std::string SpriteOf(const engine::Ref<engine::Image>& image) {
        return image->GetSprite() ? image->GetSprite()->Name() : "";
    }
    SceneBackgroundElementView* view = nullptr;
};

TEST_F(SceneBackgroundTest, ABackgroundIsAPairOfConsecutiveSprites) {
    view->SetBackground(static_cast<SpriteId>(0));
    // The sprite's name is not the one in the table row: id 0 is listed as
    // Event_image_WinningStreak and shows as Icon_140_Gold.
    EXPECT_EQ(SpriteOf(view->BackgroundLeft), "Icon_140_Gold");
    EXPECT_EQ(SpriteOf(view->BackgroundRight), "Icon_140_Heart");

    // The last id of the table has no right half: only the left one changes.
    view->SetBackground(static_cast<SpriteId>(171));
    // 171 is in the table and 172 is not, so the right half keeps the Heart from the first call.
    EXPECT_EQ(SpriteOf(view->BackgroundLeft), "Icon_140_Shuffle");
    EXPECT_EQ(SpriteOf(view->BackgroundRight), "Icon_140_Heart");

    // -1 (the scene change's "none") is no member: only the right half takes sprite 0.
    view->SetBackground(static_cast<SpriteId>(-1));
    EXPECT_EQ(SpriteOf(view->BackgroundLeft), "Icon_140_Shuffle");
    // The right half takes the given id plus one, and -1 + 1 = 0 is the Gold sprite.
    EXPECT_EQ(SpriteOf(view->BackgroundRight), "Icon_140_Gold");
}

}  // namespace
