// A screen that shows a 3D actor: its own copy of the UI 3D camera drawing into a copy of the
// shipped render texture, lit by the shipped light, shown on the screen's raw image, and gone
// with the screen.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Texture.h"
#include "engine/Collider.h"
#include "game/frame/ClientSDKManager.h"
#include "game/presentation/IUI3DActorController.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/ui/screens/UISceneCommands.h"
#include "tests/game/ui/screens/ScreenTestSupport.h"
#include "tests/support/MathNear.h"

namespace {

using namespace screentest;

class ActorScreenUIView : public UIView {
public:
    // Supplies the image the actor is drawn on, or null when the template has no child named
    // ActorShow. A view without such an image cannot show an actor, as the last test checks.
    engine::RawImage* GetActorShow() override {
        engine::Transform* t = GetTransform()->Find("ActorShow");
        return t ? t->GetComponent<engine::RawImage>() : nullptr;
    }
};
ENGINE_COMPONENT(ActorScreenUIView);

// A minimal controller that lets the show and hide commands be run by hand, without the actor
// manager or a loaded model. The engine objects are held as Ref, which turns empty once its object
// is destroyed, so a test can ask what survived.
class Stand : public IUI3DActorController {
public:
    std::uint64_t Guid() const override { return 7; }
    engine::Transform* Transform() const override { return model.Get(); }
    engine::Camera* Camera() const override { return camera.Get(); }
    const TransformHelper::TransformData& TransformData() const override { return pose; }
    engine::Transform* UIFloor() const override { return floor.Get(); }
    void SetUIFloor(engine::Transform* f) override { floor = f; }
    engine::Ref<engine::Transform> model;
    engine::Ref<engine::Camera> camera;
    TransformHelper::TransformData pose;
    engine::Ref<engine::Transform> floor;
};

class UI3DActorScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CopyContent("UI/Textures/UI3DActor.renderTexture");
        CopyContent("Prefabs/Lights/UI3DLight.prefab");
        // ActorShow starts inactive in the template, so a test that finds it active knows that
        // showing the actor switched it on.
        Write("Prefabs/UIs/Test/Actor.prefab", R"({"root": {"id": 1, "name": "Actor", "components": [{"type": "RectTransform"}],
            "children": [{"id": 2, "name": "ActorShow", "active": false, "components": [{"type": "RectTransform"}, {"type": "RawImage"}]}]}})");
        auto* source = engine::SceneObject::Create("UI3DCamera");
        source->GetTransform()->SetPosition({0, 1000, -100});
        source->AddComponent<engine::Camera>();
        // The source camera is inactive and serves as the pattern to copy; the copy made for a
        // screen has to be switched on by itself.
        source->SetActive(false);
        Model()->UI3DCamera = source->GetComponent<engine::Camera>();
        // Row returns the stored entry, so the field of view can be set on it directly. The first
        // test expects TelePhoto to come out as 10 degrees.
        Row(Name::Setting, UIDefine::OpenType::FullScreen, "Cache30", "Prefabs/UIs/Test/Actor", "ActorScreenUIView")
            .UI3DCameraFieldOfViewString = "TelePhoto";
    }
};

TEST_F(UI3DActorScreenTest, AScreensActorIsShownThroughItsOwnCameraAndReleasedWithTheScreen) {
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Frame();
    auto* view = dynamic_cast<ActorScreenUIView*>(Model()->GetActiveUI(Name::Setting));
    ASSERT_NE(view, nullptr);
    engine::RawImage* image = view->GetActorShow();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GetSceneObject()->ActiveSelf());

    engine::Camera* camera = Model()->GetUI3DActorCamera(Name::Setting);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera, Model()->UI3DCamera.Get());
    EXPECT_EQ(camera->GetSceneObject()->Name(), "UI3DCamera(Clone)Setting");
    EXPECT_TRUE(camera->GetSceneObject()->ActiveSelf());
    // Each screen's camera is moved up by its enum number times a fixed distance, so neighbouring
    // numbers stand one distance apart and their actors do not share a place. The base height of
    // 1000 comes from the source camera.
    const float up = static_cast<float>(Name::Setting) * UIModel::UI3DActorCameraDistance;
    EXPECT_TRUE(Near(camera->GetTransform()->Position(), engine::Vector3(0, 1000 + up, -100)));
    EXPECT_EQ(camera->fieldOfView, 10.0f);
    ASSERT_TRUE(camera->targetTexture);
    EXPECT_EQ(camera->targetTexture->Width(), 512);
    // The camera draws into the same texture the raw image shows, which is the link that brings
    // the actor onto the screen.
    EXPECT_EQ(image->GetTexture(), camera->targetTexture);
    EXPECT_NE(camera->GetSceneObject()->GetComponentInChildren<engine::Light>(), nullptr) << "the screen's light";

    // The presentation's controller stands its model under that camera.
    Stand actor;
    actor.camera = camera;
    actor.model = engine::SceneObject::Create("Model")->GetTransform();
    ShowUI3DActorCommand().Execute(&actor);
    // The floor starts empty in Stand, so a value here was set by the show command through
    // SetUIFloor.
    ASSERT_NE(actor.UIFloor(), nullptr);
    EXPECT_EQ(actor.UIFloor()->Parent(), camera->GetTransform());
    // The floor is a child of the camera and the camera is destroyed with the screen. Hiding first
    // takes the model off it, so the model outlives the screen.
    HideUI3DActorCommand().Execute(&actor);

    // A raw pointer could not tell whether the camera is gone, so a Ref is taken while it still
    // exists.
    engine::Ref<engine::Camera> shown(camera);
    Model()->CloseUI(Name::Setting);
    // Closing and releasing are spread over frames, so two are stepped before looking. The image
    // can still be read afterwards because the closed view stays in the cache.
    Frame();
    Frame();
    EXPECT_EQ(image->GetTexture(), nullptr);
    EXPECT_FALSE(image->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(shown) << "the camera goes with the screen";
    EXPECT_TRUE(Model()->UI3DActorCameras.empty());
    EXPECT_TRUE(actor.model) << "the model was handed back before";
}

TEST_F(UI3DActorScreenTest, NoCameraWithoutARowOrACameraToCopy) {
    EXPECT_EQ(Model()->GetUI3DActorCamera(Name::Shop), nullptr);
    EXPECT_TRUE(log.Contains("没有配置Shop"));
    // Setting has a row but has not been asked for a camera in this test, so there is no earlier
    // copy to return and the missing source shows.
    Model()->UI3DCamera = nullptr;
    EXPECT_EQ(Model()->GetUI3DActorCamera(Name::Setting), nullptr);
    EXPECT_TRUE(log.Contains("不能创建UI3DActor的摄像机Setting"));
    Model()->RemoveUI3DActorCamera(Name::Setting);  // none registered: nothing happens
}

// What the UI context does with the actor signals.
class ActorSignalsBound {
public:
    // The lambdas capture nothing and pass the controller to a new command each time; the object's
    // address serves purely as the listeners' token.
    ActorSignalsBound() {
        UISignalManager* signals = UISignalManager::Instance();
        using Listener = context::Signal<IUI3DActorController*>::Listener;
        signals->ShowUI3DActorSignal.AddListener(
            Listener::WithToken(this, [](IUI3DActorController* c) { ShowUI3DActorCommand().Execute(c); }));
        signals->HideUI3DActorSignal.AddListener(
            Listener::WithToken(this, [](IUI3DActorController* c) { HideUI3DActorCommand().Execute(c); }));
    }
};

TEST_F(UI3DActorScreenTest, AModelShownOnAScreenStandsUnderItsCameraAndGoesBackToItsPoolWithTheScreen) {
    Write("Prefabs/Models/Test/Cube.prefab", R"({"root": {"id": 1, "name": "Cube", "components": [{"type": "BoxCollider"}]}})");
    // Must exist before the actor is shown, because the show and hide signals reach their commands
    // through these listeners.
    ActorSignalsBound bound;
    ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    ASSERT_NE(actors, nullptr);
    EXPECT_EQ(actors->RootTransform()->Parent(), ClientSDKManager::Instance()->GetTransform());
    Model()->OpenUI(Name::Setting, {}, nullptr);
    Frame();
    auto* view = dynamic_cast<ActorScreenUIView*>(Model()->GetActiveUI(Name::Setting));
    ASSERT_NE(view, nullptr);
    TransformHelper::TransformData pose;
    pose.Position = {0, -1, 5};
    pose.Rotation = {0, 180, 0};
    pose.Scale = {2, 2, 2};
    // Showing is a routine that loads the model over several frames, so the controller is looked
    // at after three of them.
    view->StartRoutine(view->ShowUI3DActorAsync(pose, "Prefabs/Models/Test/Cube"));
    for (int i = 0; i < 3; ++i) Frame();

    std::shared_ptr<UI3DActorController> actor = view->ActorController;
    ASSERT_TRUE(actor);
    EXPECT_EQ(actors->GetObjectByGUID(actor->Guid()), actor);
    // The mask keeps the bits of the id that hold its kind and the shift brings them down to a
    // plain number, which is 1 here.
    EXPECT_EQ((actor->Guid() & GUID::GuidTypeID) >> GUID::GuidTypeShift, 1u) << "of kind Actor";
    engine::Camera* camera = Model()->GetUI3DActorCamera(Name::Setting);
    engine::Transform* model = actor->Transform();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->GetSceneObject()->ActiveInHierarchy());
    // Camera -> floor named by the actor's id -> stand with the pose -> the model, on the actor layer.
    ASSERT_NE(actor->UIFloor(), nullptr);
    EXPECT_EQ(actor->UIFloor()->Parent(), camera->GetTransform());
    EXPECT_EQ(actor->UIFloor()->GetSceneObject()->Name(), std::to_string(actor->Guid()));
    // The chain is checked from the model upwards: its parent is the stand, and the stand's parent
    // is the floor already found under the camera.
    engine::Transform* stand = model->Parent();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->GetSceneObject()->Name(), "Stand");
    EXPECT_EQ(stand->Parent(), actor->UIFloor());
    EXPECT_TRUE(Near(stand->LocalPosition(), engine::Vector3(0, -1, 5)));
    EXPECT_TRUE(Near(stand->LocalScale(), engine::Vector3(2, 2, 2)));
    EXPECT_EQ(model->GetSceneObject()->Layer(), ShowUI3DActorCommand::UI3DActorLayer);
    EXPECT_FALSE(model->GetComponent<engine::BoxCollider>()->IsEnabled()) << "looked at, not touched";
    engine::RawImage* image = view->GetActorShow();
    EXPECT_TRUE(image->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(image->GetTexture(), camera->targetTexture);

    // A second model replaces the first at once.
    engine::Ref<engine::Transform> firstModel(model);
    view->StartRoutine(view->ShowUI3DActorAsync(pose, "Prefabs/Models/Test/Cube"));
    // Checked without stepping a frame: the routine runs up to its first wait as soon as it
    // starts, and the old actor is released in that part. The shared pointer held here keeps the
    // old controller readable after its release.
    EXPECT_FALSE(actor->Active());
    EXPECT_FALSE(actors->GetObjectByGUID(actor->Guid()));
    for (int i = 0; i < 3; ++i) Frame();
    // Read again from the view, since the local pointer still refers to the first, released actor.
    actor = view->ActorController;
    ASSERT_TRUE(actor && actor->Transform());
    EXPECT_EQ(actor->Transform(), firstModel.Get()) << "the pooled copy serves again";

    // Closing the screen destroys the actor: the stand comes down and the model goes back to its pool.
    engine::Ref<engine::Transform> floor(actor->UIFloor());
    Model()->CloseUI(Name::Setting);
    Frame();
    Frame();
    EXPECT_FALSE(view->ActorController);
    EXPECT_FALSE(actor->Active());
    EXPECT_FALSE(actors->GetObjectByGUID(actor->Guid()));
    EXPECT_FALSE(floor);
    ASSERT_TRUE(firstModel);
    EXPECT_FALSE(firstModel->GetSceneObject()->ActiveSelf());
    auto pool = ManagerMediator::UIModelPreloadedPrefabPoolManager()->GetPrefabPool("Prefabs/Models/Test/Cube");
    ASSERT_TRUE(pool);
    // Both showings used one copy, so exactly one waits in the pool; a second copy made for the
    // replacement would give 2.
    EXPECT_EQ(pool->QueuedCount(), 1);
    EXPECT_TRUE(Model()->UI3DActorCameras.empty());
}

TEST_F(UI3DActorScreenTest, AScreenWithoutARawImageShowsNoActor) {
    // The defaults give this screen the small template and TestScreenUIView, which has no
    // GetActorShow of its own.
    Row(Name::Shop, UIDefine::OpenType::FullScreen);
    Model()->OpenUI(Name::Shop, {}, nullptr);
    Frame();
    UIView* view = Model()->GetActiveUI(Name::Shop);
    ASSERT_NE(view, nullptr);
    view->StartRoutine(view->ShowUI3DActorAsync({}, "Prefabs/Models/Test/Cube"));
    // The log is checked right after the start because the routine gives up in its first part. It
    // stops before the model is needed, so this test does not write the Cube template.
    EXPECT_TRUE(log.Contains("没有找到RawImage"));
    EXPECT_FALSE(view->ActorController);
    EXPECT_TRUE(ManagerMediator::ActorObjectManager()->GetAllAliveObjects().empty());
}

}  // namespace
