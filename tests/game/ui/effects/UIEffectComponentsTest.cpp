/*
 * Checks timed UI components and the image helpers around them: lifetimes, grey fades, light
 * sweeps, texture operations, a blurred screenshot background and a bubble that comes and goes.
 * Time moves only through Frames, at 0.02 s a frame, so the frame counts are chosen to land just
 * before or just after a deadline. Components that start on enabling are added to an inactive
 * object, given their values and then switched on.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "game/core/CameraHelper.h"
#include "game/core/ImageHelper.h"
#include "game/core/RectTransformHelper.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/presentation/cameras/CameraGaussianBlurPostEffect.h"
#include "game/ui/effects/LifeTimeHelper.h"
#include "game/ui/effects/QiPao.h"
#include "game/ui/effects/SpriteFlowlightDelayAdditiveNewSeting.h"
#include "game/ui/effects/TextureHelper.h"
#include "game/ui/effects/UIGrayTimeHelper.h"
#include "game/ui/screens/UIModel.h"
#include "tests/game/assets/scenes/SceneTestSupport.h"

using engine::Color32;

namespace {

class UIEffectComponentsTest : public SceneTest {};

TEST_F(UIEffectComponentsTest, ALifetimeEndsItsObjectCountedFromEachEnable) {
    auto* go = engine::SceneObject::Create("Effect");
    go->SetActive(false);
    auto* life = go->AddComponent<LifeTimeHelper>();
    life->LifeTimeInSeconds = 2;
    // The reference becomes empty once the object is destroyed, so it can be tested where the raw
    // pointer could not.
    engine::Ref<engine::SceneObject> alive(go);
    go->SetActive(true);
    Frames(50);  // 1 s
    go->SetActive(false);
    go->SetActive(true);  // starts the 2 s again
    // 1.5 s after the restart but 2.5 s after the first enable: still being alive proves that the
    // count began again. The next 30 frames bring it to 2.1 s and end it.
    Frames(75);
    EXPECT_TRUE(alive);
    Frames(30);
    EXPECT_FALSE(alive);

    auto* neverObject = engine::SceneObject::Create("Never");
    neverObject->SetActive(false);
    auto* never = neverObject->AddComponent<LifeTimeHelper>();
    // A negative lifetime never ends. The 200 frames below are 4 s of waiting.
    never->LifeTimeInSeconds = -1;
    neverObject->SetActive(true);
    engine::Ref<LifeTimeHelper> kept(never);
    Frames(200);
    EXPECT_TRUE(kept);

    // An end action replaces the destroy, and destroying the object runs it too.
    auto* go2 = engine::SceneObject::Create("Pooled");
    go2->SetActive(false);
    auto* withAction = go2->AddComponent<LifeTimeHelper>();
    // Zero is a real lifetime, unlike -1: it runs out within the next two frames.
    withAction->LifeTimeInSeconds = 0;
    int ended = 0;
    withAction->SetEndAction([&] { ++ended; });
    go2->SetActive(true);
    Frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(go2->ActiveSelf());
    // The action runs a second time although it already ran when the time was up, so an end action
    // has to tolerate being called twice.
    engine::Object::DestroyImmediate(go2);
    EXPECT_EQ(ended, 2);
}

TEST_F(UIEffectComponentsTest, AGreyFadeReachesItsEndValue) {
    auto* image = engine::SceneObject::Create("Button")->AddComponent<engine::Image>();
    // The first call starts loading the grey material. The second, after a few frames, finds it
    // loaded and starts the fade from 1.
    ImageHelper::MakeGrey(image, true, 0.5f);
    Frames(5);
    ImageHelper::MakeGrey(image, true, 0.5f);  // the material has loaded: taken at once
    auto material = image->GetMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetFloat(UIGrayTimeHelper::LerpName), 1);
    Frames(13);  // 0.26 s
    // 0.26 s of a 0.5 s fade from 1 to 0 leaves 1 - 0.52 = 0.48. The tolerance covers about one
    // frame, which is 0.04 of the fade, less a little.
    EXPECT_NEAR(material->GetFloat(UIGrayTimeHelper::LerpName), 0.48f, 0.03f);
    Frames(15);
    // 28 frames are 0.56 s, past the end: the value stops at exactly 0 and does not run below it.
    EXPECT_EQ(material->GetFloat(UIGrayTimeHelper::LerpName), 0);
    EXPECT_TRUE(image->GetSceneObject()->GetComponent<UIGrayTimeHelper>());

    // Turning grey off removes both the material and the fade helper, so nothing goes on writing
    // to it.
    ImageHelper::MakeGrey(image, false, 0);
    EXPECT_EQ(image->GetMaterial(), nullptr);
    EXPECT_FALSE(image->GetSceneObject()->GetComponent<UIGrayTimeHelper>());
}

TEST_F(UIEffectComponentsTest, ASweepRunsItsCountAtItsIntervalsAndStopsOnDisable) {
    auto* go = engine::SceneObject::Create("Shine");
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    image->SetMaterial(std::make_shared<engine::Material>("Sweep", engine::Shader::Find("UI/Default")));
    auto* sweep = go->AddComponent<SpriteFlowlightDelayAdditiveNewSeting>();
    sweep->_count = 3;
    sweep->_delayTime = 0.2f;
    sweep->_duraturnTime = 0.2f;
    sweep->_intervalTime = 0.2f;
    int sweeps = 0;
    bool atEnd = false;
    go->SetActive(true);
    auto material = image->GetMaterial();
    // Count the sweeps that reach the end value.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        engine::Vector2 offset = material->GetTextureOffset(SpriteFlowlightDelayAdditiveNewSeting::FlowlightTexName);
        // Counts only the step onto the end value. The offset may rest there for several frames,
        // and without atEnd each of them would count as another sweep.
        if (offset.x >= 0.999f && !atEnd) ++sweeps;
        atEnd = offset.x >= 0.999f;
        // Index 27 is the 28th frame, 0.56 s after enabling and just short of the 0.6 s start.
        if (i == 27) {
            EXPECT_EQ(offset, (engine::Vector2{0, 0})) << "the first sweep starts 0.2 + 0.4 s after enabling";
        }
    }
    EXPECT_EQ(sweeps, 3);
    EXPECT_FLOAT_EQ(material->GetTextureOffset("_FlowlightTex").y, 1);

    // Disabled during its delay it never starts.
    sweep->_isLoop = true;
    go->SetActive(false);
    go->SetActive(true);
    // 0.1 s, half of the 0.2 s delay.
    Frames(5);
    go->SetActive(false);
    // The earlier sweeps left the offset at its end value. Setting it to zero makes any later
    // movement visible during the 2 s wait.
    material->SetTextureOffset("_FlowlightTex", {0, 0});
    Frames(100);
    EXPECT_EQ(material->GetTextureOffset("_FlowlightTex"), (engine::Vector2{0, 0}));
}

TEST_F(UIEffectComponentsTest, TextureOperations) {
    auto grey = [](std::uint8_t v) {
        auto t = std::make_shared<engine::Texture2D>("g", 2, 2);
        t->SetPixels(std::vector<Color32>(4, Color32{v, v, v, v}));
        return t;
    };
    // Channels are added pixel by pixel, 64 + 64 = 128, and the null entry is skipped.
    auto sum = TextureHelper::CombineTexture2Ds({grey(64), nullptr, grey(64)});
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->GetPixel(1, 1), (Color32{128, 128, 128, 128}));
    auto odd = std::make_shared<engine::Texture2D>("odd", 3, 1);
    // A 2 x 2 and a 3 x 1 texture cannot be added, so the mismatch is logged.
    TextureHelper::CombineTexture2Ds({grey(10), odd});
    EXPECT_TRUE(log.Contains("参数错误"));
    EXPECT_EQ(TextureHelper::CombineTexture2Ds({}), nullptr);
    EXPECT_TRUE(log.Contains("参数有误"));

    auto source = std::make_shared<engine::Texture2D>("s", 2, 2);
    source->SetPixel(0, 0, {10, 20, 30, 255});
    source->SetPixel(1, 1, {200, 200, 200, 255});
    // Shrinking picks a source pixel and does not average: the result is exactly pixel (0, 0),
    // with no trace of the 200 at (1, 1).
    auto one = TextureHelper::ScaleTexture(source, 1, 1);
    EXPECT_EQ(one->GetPixel(0, 0), (Color32{10, 20, 30, 255}));
    EXPECT_TRUE(one->HasMipmaps());

    // The fractional corner (1.5, 1.2) is cut down to (1, 1), which selects the light pixel.
    auto block = TextureHelper::ExtractTexture(source, engine::Rect(1.5f, 1.2f, 1, 1));
    EXPECT_EQ(block->Width(), 1);
    EXPECT_EQ(block->GetPixel(0, 0), (Color32{200, 200, 200, 255}));

    auto sprite = TextureHelper::ToSprite(source);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Pivot(), (engine::Vector2{0, 0}));
    EXPECT_EQ(sprite->GetRect(), engine::Rect(0, 0, 2, 2));
}

TEST_F(UIEffectComponentsTest, TheBlurredScreenshotBecomesThePopupBackground) {
    auto* camera = engine::SceneObject::Create("UI2DCamera")->AddComponent<engine::Camera>();
    UIModel::Instance()->UI2DCamera = camera;
    // Screenshots wait until both preload flags are set. One of them is cleared again further down
    // to test that wait.
    SceneModel::Instance()->IsPreloadSceneComplete = SceneModel::Instance()->IsPreloadOtherComplete = true;
    // A picture of the screen: left half black, right half white.
    ScreenDevice* device = ManagerMediator::ScreenDevice();
    device->CurrentResolution = {8, 4};
    device->UIScreenScale = 2;
    engine::Screen::SetResolution(8, 4, false);
    // The capture reads from this picture, so the test decides what the screen shows.
    auto picture = engine::ScreenCapture::Source();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y) picture->SetPixel(x, y, x < 4 ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255});
    auto& client = *ManagerMediator::ConfigManager()->ClientConfig;
    client.ShowScreenBlur = true;

    auto* panel = engine::SceneObject::Create("Popup");
    auto* background = engine::SceneObject::Create("Blur")->AddComponent<engine::Image>();
    engine::RectTransform::Ensure(background->GetSceneObject());
    // While the scene preloads the request waits; a newer one replaces it.
    SceneModel::Instance()->IsPreloadOtherComplete = false;
    auto* older = engine::SceneObject::Create("Older")->AddComponent<engine::Image>();
    ImageHelper::SetBlurScreenShot(older, panel);
    // Only one request is kept, so the older image never receives a sprite.
    ImageHelper::SetBlurScreenShot(background, panel);
    Frames(2);
    EXPECT_TRUE(panel->ActiveSelf());
    SceneModel::Instance()->IsPreloadOtherComplete = true;
    // The shot takes two frames. In this first one the panel is hidden, the image turned
    // transparent and the blur put on the camera, so that the popup does not appear in its own
    // background.
    Frames(1);
    EXPECT_EQ(background->color, engine::Color(1, 1, 1, 0));
    EXPECT_FALSE(panel->ActiveSelf());  // hidden for the shot
    EXPECT_TRUE(camera->GetSceneObject()->GetComponent<CameraGaussianBlurPostEffect>());
    // In the second frame the shot is taken, the panel comes back and the blur is removed.
    Frames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(older->GetSprite());
    EXPECT_FALSE(camera->GetSceneObject()->GetComponent<CameraGaussianBlurPostEffect>()) << "on for one frame only";
    ASSERT_TRUE(background->GetSprite());
    EXPECT_EQ(background->GetSprite()->Name(), "BlurScreenShot");
    EXPECT_EQ(background->color, engine::Color::white());
    // The 8 x 4 resolution times the UI scale of 2 gives 16 x 8.
    EXPECT_EQ(background->GetRectTransform()->SizeDelta(), (engine::Vector2{16, 8}));
    auto shot = background->GetSprite()->GetTexture();
    EXPECT_EQ(shot->Format(), engine::TextureFormat::RGB24);
    // Blurred: the edge between the halves is no longer sharp.
    EXPECT_GT(shot->GetPixel(3, 1).r, 0);
    EXPECT_LT(shot->GetPixel(4, 1).r, 255);

    // Off in the config: the image only turns transparent.
    client.ShowScreenBlur = false;
    auto* other = engine::SceneObject::Create("Other")->AddComponent<engine::Image>();
    ImageHelper::SetBlurScreenShot(other, panel);
    Frames(1);
    EXPECT_FALSE(other->GetSprite());
    EXPECT_EQ(other->color, engine::Color(1, 1, 1, 0));
}

TEST_F(UIEffectComponentsTest, ABubbleShowsAndHidesOnItsRhythm) {
    auto* go = engine::SceneObject::Create("Bubble");
    go->SetActive(false);
    auto* tween = go->AddComponent<Tween>();
    tween->SetActingType(ActingType::Scale);
    tween->TweenData.IsActive = true;
    tween->TweenData.IsOnce = true;
    tween->TweenData.Time = 0.2f;
    tween->TweenData.From = {0, 0, 0, 0};
    tween->TweenData.To = {1, 1, 1, 0};
    auto* bubble = go->AddComponent<QiPao>();
    bubble->_tween = tween;
    // Equal minimum and maximum times leave no random spread, which makes the frame counts below
    // exact.
    bubble->_showMinTime = bubble->_showMaxTime = 4;
    bubble->_hideMinTime = bubble->_hideMaxTime = 2;
    int shows = 0, hides = 0;
    go->SetActive(true);
    // Starting a cycle drops the actions, as the restart at the end shows, so they are set only
    // after the first frame.
    Frames(1);
    bubble->_startAction = [&] { ++shows; };
    bubble->_endAction = [&] { ++hides; };
    Frames(140);  // 2.8 s: still waiting
    EXPECT_EQ(shows, 0);
    Frames(15);  // past 3 s: shown
    EXPECT_EQ(shows, 1);
    Frames(10);  // popped in
    // The ten frames are the tween's 0.2 s, so the scale has reached its end value of 1.
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1, 1e-4f);
    // Pending names the step that is waiting, here the hide due 4 s after the show.
    EXPECT_EQ(bubble->Pending(), "Hide");
    Frames(200);  // 4 s later: hidden, popped out
    EXPECT_EQ(hides, 1);
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 0, 1e-4f);
    Frames(100);  // 2 s later: back
    EXPECT_EQ(shows, 2);

    // Without _isAuto an off and on leaves the cycle where it was.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(bubble->Pending(), "Hide");
    // The show fell at about 9 s, so the next hide is due near 13 s, and these 4 s carry the clock
    // past it.
    Frames(200);
    EXPECT_EQ(hides, 2);

    // A restart resets the scale and drops the actions.
    bubble->BeginCycle();
    EXPECT_EQ(go->GetTransform()->LocalScale().x, 0);
    EXPECT_FALSE(bubble->_startAction);
    EXPECT_EQ(bubble->Pending(), "Show");
    // Stopping cancels the waiting step without putting another in its place, so the name is
    // empty.
    bubble->Stop();
    EXPECT_TRUE(bubble->Pending().empty());
}

}  // namespace
