// The UI module over the shipped canvas template: the start-up wires canvases, cameras,
// overlays and the tween capacity into the screen manager; the signals run their commands.
#include "game/ui/screens/UIContext.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Template.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/core/FileUtils.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/context/ContextUtils.h"
#include "game/frame/device/ScreenDevice.h"
#include "platform/tween/Tween.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/game/ui/screens/ScreenTestSupport.h"

namespace {

using namespace screentest;

// Starts the real UI context and checks what it leaves in the screen manager, then drives that
// manager through signals alone. The fixture sets the screen values first, because the start-up
// copies them to cameras and canvas scalers. A test then either instantiates the shipped canvas
// and starts the context, or starts it with no canvas to see the failure path. Once started, a
// dispatched signal runs its command at once, and the result is read back from the model.
class UIContextTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Emptied so that canvases found after the start-up can only have been registered by it,
        // and so that the test without a canvas can expect an empty map.
        Model()->Canvases.clear();
        ClientSDKManager::Instance()->Init();
        ScreenDevice* screen = ManagerMediator::ScreenDevice();
        // Must be set before the context starts. The rect spans 0.05 to 0.95 of the height,
        // leaving a band of 0.05 at the bottom and at the top, and the 2D and 3D cameras are
        // expected to carry the same numbers.
        screen->CameraRect = engine::Rect{0, 0.05f, 1, 0.9f};
        screen->MatchWidthOrHeight = 1;
    }
    // An ASSERT here returns only from this helper, and the calling test goes on; the tests
    // therefore check the root or the model themselves.
    void StartWithCanvas() {
        std::string text = FileUtils::ReadAllText(SourceRoot() + "/content/Resources/Prefabs/UIs/UICanvas.prefab");
        prefab = engine::Template::Parse("UICanvas", engine::Bytes(text.begin(), text.end()));
        ASSERT_TRUE(prefab);
        // The canvas object has to be in the model before the context starts, since the start-up
        // looks for it there and logs an error when it is unset.
        Model()->UICanvasGo = engine::SceneObject::Instantiate(prefab->Root());
        ContextUtils::StartContext<UIRoot>(nullptr, nullptr);
    }
    std::shared_ptr<engine::Template> prefab;
};

TEST_F(UIContextTest, TheStartUpWiresCanvasesCamerasOverlaysAndTheTweenCapacity) {
    StartWithCanvas();
    UIModel* model = Model();
    ASSERT_TRUE(UIRoot::Instance());
    EXPECT_EQ(model->RootTransform.Get(), UIRoot::Instance()->GetTransform());
    for (const char* name : {"Default", "DefaultPlus1", "UITop", "UITopPlus1", "SceneCanvas", "BattleCanvas"})
        EXPECT_TRUE(model->Canvases.count(name)) << name;
    ASSERT_TRUE(model->GetCanvas(SortingLayerType::Default));
    EXPECT_EQ(model->GetCanvas(SortingLayerType::Default)->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 1.0f);
    EXPECT_TRUE(model->SceneCanvas && model->BattleCanvas);
    ASSERT_TRUE(model->UI2DCamera && model->UI2DHighlightCamera && model->UI3DCamera);
    EXPECT_EQ(model->UI2DCamera->rect, (engine::Rect{0, 0.05f, 1, 0.9f}));
    EXPECT_EQ(model->UI3DCamera->rect, (engine::Rect{0, 0.05f, 1, 0.9f}));
    // The 3D camera is wired but its object stays inactive after the start-up.
    EXPECT_FALSE(model->UI3DCamera->GetSceneObject()->ActiveSelf());
    ASSERT_TRUE(model->UIMask && model->UIBlockRaycast && model->WaitServerResponse && model->UIPrefabRoot);
    EXPECT_EQ(model->WaitServerResponse->GetTransform()->Parent()->GetSceneObject()->Name(), "UITopPlus1");
    EXPECT_EQ(PrefabPoolManager::UIRootTransform(), model->UIPrefabRoot.Get());
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Sever Init Called"), 1);
    EXPECT_EQ(tween::Tweens::TweenerCapacity(), 2000);
    EXPECT_EQ(tween::Tweens::SequenceCapacity(), 10);

    // An overlay switches only its own object; an empty slot does nothing. (The start-up
    // without tables logs the shop's missing free-coin row.)
    const int errors = log.Count(engine::LogType::Error);
    model->SetIsUIMaskShow(true);
    EXPECT_TRUE(model->IsUIMaskShow());
    model->GuangBoColumn = nullptr;
    // A value that is no sorting layer gives null and adds no error, while the Lowest layer
    // further down gives null and a message with its name. The error count is compared between the
    // two calls for that reason.
    EXPECT_EQ(model->GetCanvas(static_cast<SortingLayerType>(12345)), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), errors);
    EXPECT_EQ(model->GetCanvas(SortingLayerType::Lowest), nullptr);
    EXPECT_TRUE(log.Contains("Can't find canvas of Lowest"));
}

TEST_F(UIContextTest, WithoutTheCanvasObjectTheStartUpLogsAndStillSetsUpTweens) {
    // The canvas object is left unset on purpose. The start-up logs this and registers no canvas,
    // yet goes on to the tween set-up instead of stopping.
    ContextUtils::StartContext<UIRoot>(nullptr, nullptr);
    EXPECT_TRUE(log.Contains("UICanvasGo错误"));
    EXPECT_TRUE(Model()->Canvases.empty());
    EXPECT_EQ(tween::Tweens::TweenerCapacity(), 2000);
}

// Adds nothing of its own: the two pointers checked at the end of the next test are inherited from
// the base command, so injection into the base is what is tested.
struct ProbeCommand : UIBaseCommand {};

TEST_F(UIContextTest, SignalsRunTheirCommandsAndCommandsReceiveTheUISingletons) {
    StartWithCanvas();
    Row(Name::Home, UIDefine::OpenType::FullScreen);
    Row(Name::MessageBox, UIDefine::OpenType::PopUp);
    UISignalManager* signals = UISignalManager::Instance();
    int finished = 0;
    // No frame is stepped before the checks, so the command, the opening and the finish callback
    // must all complete inside the dispatch.
    signals->OpenUISignal.Dispatch(OpenUICommandParam{Name::Home, {std::any(3)}, [&](UILoadState*) { ++finished; }});
    EXPECT_EQ(Model()->FullScreenUINames, UIModel::Names{Name::Home});
    EXPECT_EQ(Model()->CurrentScreenName, Name::Home);
    EXPECT_EQ(finished, 1);

    // Filled by hand through the default constructor, so no message box row has to be loaded.
    OpenMessageBoxCommandParam box;
    box.TitleString = "Title";
    box.MessageBoxUIName = Name::MessageBox;
    signals->OpenMessageBoxSignal.Dispatch(box);
    UIView* shown = Model()->GetActiveUI(Name::MessageBox);
    ASSERT_TRUE(shown);
    // The whole record travels as show parameter 0. The empty record is only the fallback for an
    // absent parameter, and its blank title would fail the comparison.
    EXPECT_EQ(shown->ShowParams.GetParam<OpenMessageBoxCommandParam>(0, {}).TitleString, "Title");
    EXPECT_EQ(Model()->CurrentWindowName, Name::MessageBox);

    // The loading screen stays out of the stack and the current names.
    signals->OpenUISignal.Dispatch(OpenUICommandParam{Name::SceneLoading, {}, nullptr});
    EXPECT_EQ(Model()->CurrentScreenName, Name::Home);
    EXPECT_EQ(Model()->FullScreenUINames, UIModel::Names{Name::Home});

    signals->CloseUISignal.Dispatch(Name::Home);
    EXPECT_TRUE(Model()->FullScreenUINames.empty());
    signals->ShowHideAllUISignal.Dispatch(false);
    EXPECT_FALSE(Model()->GetCanvas(SortingLayerType::Default)->GetSceneObject()->ActiveSelf());

    ProbeCommand probe;
    // The binder comes from the running context, so the command must receive the very objects the
    // singletons return, not fresh ones.
    probe.Inject(UIRoot::Instance()->GetContext()->GetInjectionBinder());
    EXPECT_EQ(probe.UIModel, Model());
    EXPECT_EQ(probe.UISignalManager, signals);
}

}  // namespace
