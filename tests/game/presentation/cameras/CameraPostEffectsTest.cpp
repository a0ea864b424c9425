// The camera image effects: the blur's passes and sizes, the fade over time, the motion blur's
// pass-through and copy, and the highlight camera.
#include "game/presentation/cameras/CameraPostEffects.h"

#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/Screen.h"
#include "engine/ScreenCapture.h"
#include "engine/Time.h"
#include "game/presentation/cameras/CameraGaussianBlurPostEffect.h"
#include "tests/support/TestWorld.h"

using engine::Color32;
using engine::Graphics;
using engine::Texture2D;

namespace {

Color32 Grey(std::uint8_t v) { return {v, v, v, 255}; }

class CameraPostEffectsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The fade test steps 0.5 s at a time and expects the full drop for it, so the limit on a
        // frame's delta has to lie well above that.
        engine::Time::SetMaximumDeltaTime(10);
        camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        // Graphics keeps static state such as the recording, so it is reset here; otherwise it
        // would carry over into the next test.
        Graphics::ResetForTests();
        WorldTest::TearDown();
    }
    engine::Camera* camera = nullptr;
};

// One setting of the blur with the sizes and values expected from it. The work size is the image
// size shifted right by downSample: 720 x 1280 at 2 gives 180 x 320. The value starts at spread /
// 2^downSample, 1.5 / 4 = 0.375, and grows by 1 with each iteration after the first.
// downSampleValues needs iterations + 1 entries, or the test reads past its end.
struct BlurCase {
    const char* name;
    int downSample;
    float spread;
    int iterations;
    int width, height;
    int workWidth, workHeight;
    std::vector<float> downSampleValues;  // at pass 0, then at each iteration
};

class BlurPassesTest : public CameraPostEffectsTest, public ::testing::WithParamInterface<BlurCase> {};

TEST_P(BlurPassesTest, PassesRunAtTheShiftedSizeWithTheSpreadOfEachIteration) {
    const BlurCase& c = GetParam();
    auto* blur = camera->GetSceneObject()->AddComponent<CameraGaussianBlurPostEffect>();
    blur->SetParam(c.downSample, c.spread, c.iterations);
    Texture2D source("s", c.width, c.height), destination("d", c.width, c.height);
    Graphics::StartRecording();
    blur->OnRenderImage(source, destination);
    const std::vector<Graphics::BlitCall> calls = Graphics::StopRecording();

    // One blit shrinks the source, two run per iteration and one copies the result out: 8 calls
    // for three iterations, 2 for none. A wrong count stops the test before the indexing below.
    ASSERT_EQ(calls.size(), 2 + 2 * static_cast<std::size_t>(c.iterations));
    EXPECT_EQ(calls.front().pass, 0);
    EXPECT_EQ(calls.front().sourceWidth, c.width);
    EXPECT_EQ(calls.front().destinationWidth, c.workWidth);
    EXPECT_EQ(calls.front().destinationHeight, c.workHeight);
    EXPECT_FLOAT_EQ(calls.front().floats.at("_DownSampleValue"), c.downSampleValues[0]);
    for (int i = 0; i < c.iterations; ++i) {
        for (int k = 0; k < 2; ++k) {
            // Call 0 is the shrinking one, so iteration i owns calls 1 + 2i and 2 + 2i: for i = 2
            // these are 5 and 6, run with pass 1 and then pass 2.
            const Graphics::BlitCall& call = calls[1 + 2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(k)];
            EXPECT_EQ(call.shader, "Camera/Gaussian Blur");
            EXPECT_EQ(call.pass, 1 + k);
            EXPECT_EQ(call.sourceWidth, c.workWidth);
            EXPECT_EQ(call.destinationHeight, c.workHeight);
            EXPECT_FLOAT_EQ(call.floats.at("_DownSampleValue"), c.downSampleValues[1 + static_cast<std::size_t>(i)]) << i;
        }
    }
    EXPECT_EQ(calls.back().destinationWidth, c.width) << "the last copy to the destination";
    EXPECT_EQ(calls.back().shader, "");
    EXPECT_EQ(Graphics::TemporaryCount(), 0) << "every temporary image released in the frame";
}

// A count of 20 would shift 8 x 4 down to nothing, so the work size stops at 1 x 1. The expected
// value 1 / 65536 is 2^-16, so for the value the count stops at 16. A count of -1 gives what 0
// would give.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlurPassesTest,
    ::testing::Values(BlurCase{"FullSizeNoIteration", 0, 1.5f, 0, 64, 32, 64, 32, {1.5f}},
                      BlurCase{"QuarterSizeThreeIterations", 2, 1.5f, 3, 720, 1280, 180, 320, {0.375f, 0.375f, 1.375f, 2.375f}},
                      BlurCase{"CountOutOfRangeKeepsOnePixel", 20, 1, 1, 8, 4, 1, 1, {1.0f / 65536, 1.0f / 65536}},
                      BlurCase{"NegativeCountIsFullSize", -1, 1, 1, 8, 4, 8, 4, {1, 1}}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(CameraPostEffectsTest, TheBlurSoftensAnEdgeAndPassesThroughWithoutItsShader) {
    auto* blur = camera->GetSceneObject()->AddComponent<CameraGaussianBlurPostEffect>();
    blur->SetParam(0, 1, 1);
    Texture2D source("s", 8, 1), destination("d", 8, 1);
    // The step from 0 to 255 lies between x = 3 and x = 4, so a blur that mixes neighbours must
    // raise the one and lower the other.
    for (int x = 0; x < 8; ++x) source.SetPixel(x, 0, Grey(x < 4 ? 0 : 255));
    blur->OnRenderImage(source, destination);
    EXPECT_GT(destination.GetPixel(3, 0).r, 0);
    EXPECT_LT(destination.GetPixel(4, 0).r, 255);
    // The destination still holds the blurred picture, so equality shows that a call without a
    // shader really writes the source over it.
    blur->CurrentShader = nullptr;
    blur->OnRenderImage(source, destination);
    EXPECT_EQ(destination.Pixels(), source.Pixels());
}

TEST_F(CameraPostEffectsTest, TheFadeDarkensTheFrameOverItsTimeAndThenStops) {
    engine::Screen::SetResolution(2, 2, false);
    engine::ScreenCapture::Source()->SetPixels(std::vector<Color32>(4, Grey(200)));
    auto* fade = camera->GetSceneObject()->AddComponent<CameraFadeRender>();
    fade->SetFadeTimeInSeconds(2);
    // Frames of 0.5 s: the value falls by 0.25 a frame; the frame past the time is drawn at 0.
    const struct {
        float value;
        std::uint8_t grey;
        bool enabled;
    } steps[] = {{0.75f, 150, true}, {0.5f, 100, true}, {0.25f, 50, true}, {0, 0, true}, {0, 0, false}};
    // The pixel is the captured grey times the value: 200 * 0.75 = 150. The component is still
    // enabled after the frame that first reaches 0 and switches itself off in the next one, which
    // is black as well.
    for (const auto& s : steps) {
        Runtime().Step(0.5f);
        EXPECT_NEAR(fade->FadeValue(), s.value, 1e-5f);
        EXPECT_EQ(engine::ScreenCapture::Frame()->GetPixel(0, 0), Grey(s.grey));
        EXPECT_EQ(fade->IsEnabled(), s.enabled);
    }
    Runtime().Step(0.5f);
    EXPECT_EQ(engine::ScreenCapture::Frame()->GetPixel(0, 0), Grey(200)) << "a stopped fade draws nothing";

    // A new time and enabling again start a new fade from 1; a time of 0 draws the next frame at 0.
    fade->SetFadeTimeInSeconds(1);
    fade->SetEnabled(true);
    Runtime().Step(0.5f);
    EXPECT_EQ(engine::ScreenCapture::Frame()->GetPixel(0, 0), Grey(100));
    fade->SetFadeTimeInSeconds(0);
    EXPECT_NEAR(fade->FadeValue(), 0.5f, 1e-5f) << "a time of 0 keeps speed and value";
    // With a time of 0 the value falls from 0.5 to 0 and the component goes off in the same frame,
    // while a timed fade stays on for one more frame.
    Runtime().Step(0.5f);
    EXPECT_EQ(engine::ScreenCapture::Frame()->GetPixel(0, 0), Grey(0));
    EXPECT_FALSE(fade->IsEnabled());
}

TEST_F(CameraPostEffectsTest, AFrameReadTwiceFadesOnce) {
    auto* fade = camera->GetSceneObject()->AddComponent<CameraFadeRender>();
    fade->SetFadeTimeInSeconds(2);
    Runtime().Step(0.5f);
    Texture2D source("s", 1, 1), destination("d", 1, 1);
    // The step has already lowered the value to 0.75. Drawing again within the same frame must not
    // take it to 0.5, so the fall is tied to the frame and not to the call.
    fade->OnRenderImage(source, destination);
    EXPECT_NEAR(fade->FadeValue(), 0.75f, 1e-5f);
}

TEST_F(CameraPostEffectsTest, TheMotionBlurPassesThroughWithoutShaderAndCopiesItsSource) {
    auto* blur = camera->GetSceneObject()->AddComponent<MotionBlurEffects>();
    Texture2D source("s", 9, 9), destination("d", 9, 9);
    // A checkerboard: neighbours differ by the full range, so a smear is sure to show in the
    // corner pixel compared below.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) source.SetPixel(x, y, Grey((x + y) % 2 ? 255 : 0));
    blur->OnRenderImage(source, destination);
    EXPECT_EQ(destination.Pixels(), source.Pixels());

    auto* templateBlur = engine::SceneObject::Create("Template")->AddComponent<MotionBlurEffects>();
    templateBlur->CurShader = engine::Shader::Find("Custom/Camera/MotionBlur");
    templateBlur->Intensity = 0.5f;
    templateBlur->QuYu = 0.1f;
    // Copying from null is allowed and leaves the shader unset.
    blur->Copy(nullptr);
    EXPECT_FALSE(blur->CurShader);
    blur->Copy(templateBlur);
    EXPECT_FLOAT_EQ(blur->Intensity, 0.5f);
    ASSERT_TRUE(blur->CurMaterial());
    EXPECT_EQ(blur->CurMaterial(), templateBlur->CurMaterial()) << "the source's material is shared";
    Graphics::StartRecording();
    blur->OnRenderImage(source, destination);
    const auto calls = Graphics::StopRecording();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].floats.at("QuYu"), 0.1f);
    EXPECT_FLOAT_EQ(blur->CurMaterial()->GetVector("_ScreenResolution").x, 9);
    EXPECT_EQ(destination.GetPixel(4, 4), source.GetPixel(4, 4)) << "the sharp centre";
    EXPECT_NE(destination.GetPixel(0, 0), source.GetPixel(0, 0)) << "the corners are smeared";
    templateBlur->SetEnabled(false);
    EXPECT_FALSE(templateBlur->CurMaterial());
}

TEST_F(CameraPostEffectsTest, TheHighlightCameraTakesTheCameraPoseAndOneLayer) {
    auto* alone = engine::SceneObject::Create("NoCamera")->AddComponent<CameraHighlightHelper>();
    // Play needs a Camera on its own object. Without one it logs a message and makes no highlight
    // camera.
    alone->Play(9, 20, false);
    EXPECT_TRUE(log.Contains("只能添加到Camera上"));
    EXPECT_FALSE(alone->HighlightCamera());

    camera->GetTransform()->SetPosition({1, 2, 3});
    // Parenting keeps the world pose, so moving the rig by 10 leaves local x at 1 and makes world
    // x 11. Adding the local position a second time would give 12.
    camera->GetTransform()->SetParent(engine::SceneObject::Create("Rig")->GetTransform(), true);
    camera->GetTransform()->Parent()->SetPosition({10, 0, 0});
    camera->fieldOfView = 35;
    auto* helper = camera->GetSceneObject()->AddComponent<CameraHighlightHelper>();
    helper->Play(9, 20, false);
    engine::Camera* h = helper->HighlightCamera();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->GetSceneObject()->Name(), "CameraHighlight");
    EXPECT_FLOAT_EQ(h->fieldOfView, 35);
    EXPECT_FLOAT_EQ(h->depth, 20);
    // Just bit 9 is set, so the helper camera draws that one layer. As it also clears nothing, the
    // picture drawn before it stays in place.
    EXPECT_EQ(h->cullingMask, 1 << 9);
    EXPECT_EQ(h->clearFlags, engine::CameraClearFlags::Nothing);
    EXPECT_EQ(h->GetSceneObject()->Layer(), 9);
    const engine::Vector3 p = h->GetTransform()->Position();
    EXPECT_NEAR(p.x, 11, 1e-4f) << "the camera's world pose, not its local pose twice";
    helper->Stop();
    Runtime().Step(0.02f);
    EXPECT_FALSE(helper->HighlightCamera());
}

}  // namespace
