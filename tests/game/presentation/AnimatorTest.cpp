// The engine's animator (states, frame updates, the recorder) and the helpers that freeze,
// reset and scrub it, on a small fixture controller: "Default" holds y at 0, "Run" and "Rise"
// (the default state) move y from 0 to 10 over 2 s (Run loops). The same clips on a clip
// animation component.
#include "game/presentation/AnimatorUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own small asset directory on disk, a Rig object with an animator, and a child
// camera that one of the curves drives. Assets go through the engine's normal resource loading, so
// the data path has to point at that directory before the first load.
class AnimatorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The tests step up to 5 s in one frame; a cap on the frame time below that would cut the
        // step and the expected times with it.
        engine::Time::SetMaximumDeltaTime(10);
        // The process id keeps test processes running side by side out of each other's files.
        // Tests of one process share the name, so TearDown has to remove the directory.
        root = fs::temp_directory_path() / ("tilegame-animator-" + std::to_string(::getpid()));
        fs::create_directories(root / "Resources/Anims");
        // The empty path drives the object that holds the animator, the path Lens its child of
        // that name. At 0.5 s, a quarter of the clip, y is 2.5 and the field of view 60 - 20 / 4 =
        // 55.
        Write("Anims/Rise.anim", R"({"length": 2, "curves": [{"path": "", "property": "localPosition.y", "keys": [[0, 0], [2, 10]]},
                                   {"path": "Lens", "property": "fieldOfView", "keys": [[0, 60], [2, 40]]}]})");
        Write("Anims/Run.anim", R"({"length": 2, "loop": true, "curves": [{"path": "", "property": "localPosition.y", "keys": [[0, 0], [2, 10]]}]})");
        Write("Anims/Default.anim", R"({"length": 1, "curves": [{"path": "", "property": "localPosition.y", "keys": [[0, 0], [1, 0]]}]})");
        Write("Anims/Rig.controller", R"({"defaultState": "Rise", "states": [{"name": "Default", "clip": "Anims/Default"},
                                        {"name": "Run", "clip": "Anims/Run"}, {"name": "Rise", "clip": "Anims/Rise"}]})");
        // Write puts the files under Resources below this root, and Load names them relative to
        // that folder and without extension, so this has to come before the Load calls.
        engine::Application::SetDataPath(root.string());
        go = engine::SceneObject::Create("Rig");
        lens = engine::SceneObject::Create("Lens")->AddComponent<engine::Camera>();
        lens->GetTransform()->SetParent(go->GetTransform(), false);
        animator = go->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = engine::Resources::Load<engine::AnimatorController>("Anims/Rig");
        ASSERT_TRUE(animator->runtimeAnimatorController);
    }
    void TearDown() override {
        WorldTest::TearDown();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / "Resources" / path) << text; }
    float Y() const { return go->GetTransform()->LocalPosition().y; }

    fs::path root;
    engine::SceneObject* go = nullptr;
    engine::Camera* lens = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StatesAdvanceWithTheFrameAndHoldOrWrapAtTheirEnd) {
    animator->Play("Rise");
    Runtime().Step(0.5f);
    EXPECT_NEAR(Y(), 2.5f, 1e-4f);
    EXPECT_NEAR(lens->fieldOfView, 55, 1e-4f) << "the child at the curve's path";
    Runtime().Step(5);
    EXPECT_NEAR(Y(), 10, 1e-4f) << "a clip that does not loop holds its last frame";
    // 0.5 s and 5 s make 5.5 s, which over a length of 2 s is 2.75: the time runs on past the end
    // although the pose is held.
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 2.75f, 1e-4f);

    animator->Play("Run");
    animator->Update(2.5f);
    EXPECT_NEAR(Y(), 2.5f, 1e-4f) << "a looping clip wraps";
    animator->Play("Run");
    animator->Update(0);
    EXPECT_NEAR(Y(), 2.5f, 1e-4f) << "playing the current state without a time goes on";
    // The start time is a fraction of the clip: 0.5 of 2 s is 1 s, where y is 5. The update by 0 s
    // applies the pose without moving the time.
    animator->Play("Run", 0, 0.5f);
    animator->Update(0);
    EXPECT_NEAR(Y(), 5, 1e-4f);

    animator->SetEnabled(false);
    Runtime().Step(1);
    EXPECT_NEAR(Y(), 5, 1e-4f) << "a disabled animator stands";
    animator->Play("Fly");
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_TRUE(log.Contains("no state Fly"));
}

TEST_F(AnimatorTest, TheFirstFrameFreezeShowsTheStateStartAndStopsTheAnimator) {
    animator->Play("Rise");
    animator->Update(1);
    AnimatorUtils::SetAnimationFirstFarme(animator, "Rise");
    EXPECT_NEAR(Y(), 0, 1e-4f);
    EXPECT_NEAR(lens->fieldOfView, 60, 1e-4f);
    EXPECT_FALSE(animator->IsEnabled());
    // 1.5 s of frames would lift y to 7.5 if the animator still ran.
    Runtime().StepFrames(3, 0.5f);
    EXPECT_NEAR(Y(), 0, 1e-4f);
}

TEST_F(AnimatorTest, TheLastFrameOfANamedClipIsLoggedAndShown) {
    animator->Play("Rise");
    AnimatorUtils::SetAnimatorLastFarme(animator, "Sink");
    EXPECT_NEAR(Y(), 0, 1e-4f) << "an unknown clip updates by 0 s only";
    EXPECT_FALSE(log.Contains("动画长度"));
    animator->SetEnabled(false);
    AnimatorUtils::SetAnimatorLastFarme(animator, "Rise");
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_TRUE(log.Contains("动画长度2"));
    EXPECT_NEAR(Y(), 10, 1e-4f);
}

TEST_F(AnimatorTest, TheHelperResetsToDefaultAndStartsTheStateAtTheFrameEnd) {
    auto* helper = go->AddComponent<AnimatorBehaviourHelper>();
    animator->SetEnabled(false);
    animator->Play("Rise", 0, 0.5f);
    go->SetActive(false);
    helper->Play("Rise");
    go->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Rise") << "an inactive object plays nothing";

    helper->Play("");
    EXPECT_EQ(animator->CurrentStateName(), "Default") << "stopped at once";
    Runtime().Step(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Run") << "an empty name plays Run at the end of the frame";
}

// The clip animation component: whether a clip ran to its end, and holding a clip's last frame.
class ClipAnimationTest : public AnimatorTest {
protected:
    void SetUp() override {
        // The base writes the clip files and sets the data path, so it must run before the clips
        // are loaded.
        AnimatorTest::SetUp();
        model = engine::SceneObject::Create("Model");
        clips = model->AddComponent<engine::Animation>();
        clips->playAutomatically = false;
        clips->AddClip(engine::Resources::Load<engine::AnimationClip>("Anims/Rise"), "Rise");
        clips->AddClip(engine::Resources::Load<engine::AnimationClip>("Anims/Run"), "Run");
        ASSERT_EQ(clips->GetClipCount(), 2);
    }
    float ModelY() const { return model->GetTransform()->LocalPosition().y; }

    engine::SceneObject* model = nullptr;
    engine::Animation* clips = nullptr;
};

TEST_F(ClipAnimationTest, AClipIsFinishedOnceItsStateRanToItsEnd) {
    struct Case {
        const char* what;
        const char* played;  // the clip played before, or none
        engine::WrapMode mode;
        float seconds;
        std::optional<std::string> asked;
        bool defaultClip;  // Rise is the component's default clip
        bool finished;
    };
    const Case cases[] = {
        {"half way", "Rise", engine::WrapMode::ClampForever, 1, "Rise", false, false},
        {"held past its end", "Rise", engine::WrapMode::ClampForever, 3, "Rise", false, true},
        {"a looping clip that went round", "Run", engine::WrapMode::Default, 2.5f, "Run", false, true},
        {"a clip played once has rewound at its end", "Rise", engine::WrapMode::Once, 3, "Rise", false, false},
        {"a name the component does not hold", "Rise", engine::WrapMode::ClampForever, 3, "Sink", false, false},
        {"no name: the default clip", "Rise", engine::WrapMode::ClampForever, 3, std::nullopt, true, true},
        {"no name and no default clip", "Rise", engine::WrapMode::ClampForever, 3, std::nullopt, false, false},
        {"nothing played", nullptr, engine::WrapMode::Default, 3, "Rise", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one component. The last row plays nothing and expects false right after a
        // row that ran Rise past its end, so the stop must leave nothing of that run behind.
        clips->Stop();
        clips->clip = c.defaultClip ? clips->GetClip("Rise") : nullptr;
        if (c.played) {
            ASSERT_TRUE(clips->Play(c.played));
            // The mode belongs to the component's state for the clip and outlives the row, so each
            // row that plays sets its own.
            clips->GetState(c.played)->wrapMode = c.mode;
        }
        Runtime().StepFrames(static_cast<int>(c.seconds * 4), 0.25f);
        EXPECT_EQ(AnimatorUtils::AnimationIsPlayFinsh(clips, c.asked), c.finished);
    }
    EXPECT_FALSE(AnimatorUtils::AnimationIsPlayFinsh(nullptr, "Rise"));
}

TEST_F(ClipAnimationTest, TheLastFrameIsShownAndHeld) {
    ASSERT_TRUE(clips->Play("Rise"));
    Runtime().Step(0.5f);
    EXPECT_NEAR(ModelY(), 2.5f, 1e-4f);

    AnimatorUtils::SetAnimationLastFarme(clips, "Sink");
    EXPECT_NEAR(ModelY(), 2.5f, 1e-4f) << "a name the component lacks changes nothing";
    EXPECT_TRUE(clips->IsPlaying("Rise"));

    AnimatorUtils::SetAnimationLastFarme(clips, "Rise");
    EXPECT_NEAR(ModelY(), 10, 1e-4f);
    EXPECT_FALSE(clips->IsPlaying("Rise")) << "the state is switched off again";
    // The state is off but still counts as finished, so its time must have stayed at the end.
    EXPECT_TRUE(AnimatorUtils::AnimationIsPlayFinsh(clips, "Rise"));
    model->GetTransform()->SetLocalPosition({0, 0, 0});
    Runtime().StepFrames(4, 0.25f);
    EXPECT_NEAR(ModelY(), 0, 1e-4f) << "nothing plays on";

    // No name: the default clip, the others left as they are.
    clips->clip = clips->GetClip("Rise");
    clips->GetState("Rise")->time = 0;
    AnimatorUtils::SetAnimationLastFarme(clips, std::nullopt);
    EXPECT_NEAR(ModelY(), 10, 1e-4f);
    clips->clip = nullptr;
    model->GetTransform()->SetLocalPosition({0, 0, 0});
    AnimatorUtils::SetAnimationLastFarme(clips, std::nullopt);
    EXPECT_NEAR(ModelY(), 0, 1e-4f) << "no name and no default clip: nothing";
    AnimatorUtils::SetAnimationLastFarme(nullptr, "Rise");
}

// One scrub over a recording: the arguments for the helper and the times to expect. A time of -1
// leaves the duration to the span, so 0.2 to 0.8 takes 0.6 s. Start and end are limited to what
// was recorded: 2.0 becomes 1.0 with 1 s recorded, and 0.2 becomes 0 with no frames.
struct ScrubCase {
    const char* name;
    float from, to, time;
    int frameCount;
    float firstValue, lastValue, seconds;  // the playback times the scrub starts and ends at
};

// The fixture already is a gtest Test, so the parameter comes in through the interface alone;
// TestWithParam would bring in a second Test base.
class AnimatorScrubTest : public AnimatorTest, public ::testing::WithParamInterface<ScrubCase> {};

TEST_P(AnimatorScrubTest, TheRecordingIsScrubbedBetweenTheClampedTimes) {
    const ScrubCase& c = GetParam();
    animator->Play("Rise");
    AnimatorUtils::PlayAnimationClip(animator, c.from, c.to, c.time, c.frameCount);
    EXPECT_EQ(animator->RecordedFrameCount(), std::max(0, c.frameCount));
    ASSERT_TRUE(animator->IsPlayingBack());
    // A tiny first frame lets the scrub set its start time while moving hardly at all, well within
    // the tolerance of 0.01.
    Runtime().Step(0.0001f);
    EXPECT_NEAR(animator->playbackTime(), c.firstValue, 0.01f);
    // Together with the tiny step this runs just past the duration, so the time has to stop at the
    // end value and not overshoot.
    Runtime().Step(c.seconds);
    EXPECT_NEAR(animator->playbackTime(), c.lastValue, 1e-3f);
    // With no frames there is no pose to compare. Otherwise y is 5 per second of recording: 4 at
    // 0.8 s, 2.5 at 0.5 s.
    if (c.frameCount >= 1) {
        EXPECT_NEAR(Y(), 5 * c.lastValue, 1e-3f) << "the recorded pose at that time";
    }
}

// 61 frames at 60 a second record 1 s of the state from the default state's start: y = 5 t.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorScrubTest,
    ::testing::Values(ScrubCase{"SpanGivesTheTime", 0.2f, 0.8f, -1, 61, 0.2f, 0.8f, 0.6f},
                      ScrubCase{"BeyondTheRecordingStartsAtItsEnd", 2.0f, 0.5f, 1, 61, 1.0f, 0.5f, 1.0f},
                      ScrubCase{"NoFramesHoldsTimeZero", 0.2f, 0.8f, -1, 0, 0, 0, 0.5f}),
    [](const auto& named) { return std::string(named.param.name); });

}  // namespace
