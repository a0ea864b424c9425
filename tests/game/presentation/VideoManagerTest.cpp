/*
 * Tests playing a video on a UI panel: setting up the player, cutting off at a given time, playing
 * to the end, and bad or absent files. The fixture writes a small texture description and a video
 * into a temporary folder and puts image and player on a child of the panel. Tests call Init
 * first, which hands the manager its player, then run the play as a routine on a host script.
 * Steps of 0.25 s match one video frame each, and the panel's active state tells whether a video
 * is showing.
 */
#include "game/presentation/VideoManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/RenderTextureContents.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VideoFiles.h"

namespace fs = std::filesystem;

namespace {

// An empty script that exists so the play routine has a component to run on.
struct Host : engine::Script {};

class VideoManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The redirect comes before the files are written and the manager is used, so that
        // resource and streaming paths both resolve inside the temporary folder.
        folder.UseAsDataFolders();
        fs::create_directories(folder / "content/Resources/UI/Textures");
        std::ofstream(folder / "content/Resources/UI/Textures/Movie.renderTexture") << R"({"width": 4, "height": 2, "depth": 0})";
        // Twenty frames at four a second: a 5 s video.
        VideoFiles::Write(folder / "streaming/Videos", "five", 20, 4);
        // Init hides the parent of the player's object, so the player must sit on a child for the
        // panel to be the thing switched off.
        panel = engine::SceneObject::Create("Panel");
        auto* screen = engine::SceneObject::Create("Screen");
        screen->GetTransform()->SetParent(panel->GetTransform());
        image = screen->AddComponent<engine::RawImage>();
        player = screen->AddComponent<engine::VideoPlayer>();
        host = engine::SceneObject::Create("host")->AddComponent<Host>();
        videos = VideoManager::Instance();
    }
    engine::RoutineHandle Play(const std::string& path, float time) {
        return host->StartRoutine(videos->PlayAsync(path, time));
    }

    TempFolder folder;
    engine::SceneObject* panel = nullptr;
    engine::RawImage* image = nullptr;
    engine::VideoPlayer* player = nullptr;
    Host* host = nullptr;
    VideoManager* videos = nullptr;
};

TEST_F(VideoManagerTest, InitSetsThePlayerUpForTheMovieTextureAndHidesThePanel) {
    // A null player is logged once and does not spoil the following Init with a real one.
    videos->Init(nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "null == videoPlayer"), 1);
    videos->Init(player);
    EXPECT_FALSE(panel->ActiveSelf());
    ASSERT_TRUE(player->targetTexture);
    // The 4 comes from the texture description written in SetUp, which shows that the file was
    // loaded.
    EXPECT_EQ(player->targetTexture->Width(), 4);
    EXPECT_EQ(image->GetTexture(), player->targetTexture);
    EXPECT_EQ(player->source, engine::VideoSource::Url);
    EXPECT_FALSE(player->playOnAwake);
    EXPECT_FALSE(player->isLooping);
    // The fixture adds no audio source itself; after Init track 0 has one, on the player's own
    // object.
    ASSERT_NE(player->GetTargetAudioSource(0), nullptr);
    EXPECT_EQ(player->GetTargetAudioSource(0)->GetSceneObject(), player->GetSceneObject());
}

TEST_F(VideoManagerTest, APositiveTimeCutsTheVideoOffAtThatPosition) {
    videos->Init(player);
    // The routine runs up to its first wait as it is started, so panel and player are already on
    // before a step.
    engine::RoutineHandle run = Play("Videos/five.frames.json", 2);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->url, folder / "streaming/Videos/five.frames.json");
    // Seven steps reach 1.75 s and the eighth reaches the limit of 2 s, well before the video's
    // own end at 5 s.
    Runtime().StepFrames(7, 0.25f);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(run.IsRunning());
    Runtime().Step(0.25f);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoManagerTest, ATimeOfZeroPlaysToTheEndAndStopTwiceIsQuiet) {
    videos->Init(player);
    engine::RoutineHandle run = Play("Videos/five.frames.json", 0);
    Runtime().StepFrames(19, 0.25f);
    EXPECT_TRUE(run.IsRunning());
    // The red value of the test video's pixels carries the frame number; after 4.75 s the last of
    // the twenty frames, number 19, is on the texture.
    EXPECT_EQ(engine::RenderTextureContents::Get(player->targetTexture.get())->GetPixel(0, 0).r, 19);
    Runtime().Step(0.25f);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(panel->ActiveSelf());
    // The play has already ended by itself, so both stops find nothing to do and must not log.
    videos->Stop();
    videos->Stop();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // The next video starts without the old frame on the texture.
    Play("Videos/missing.frames.json", 0);
    // The absent file cannot draw anything, so an empty texture means the last frame of the
    // previous video was dropped when the play began.
    EXPECT_FALSE(engine::RenderTextureContents::Get(player->targetTexture.get()));
}

TEST_F(VideoManagerTest, ABadVideoIsALoggedErrorAndThePlayEnds) {
    // Replaces the good video with JSON that breaks off in the middle of a key, so the file is
    // found but cannot be parsed.
    std::ofstream(folder / "streaming/Videos/five.frames.json") << R"({"frameRate": 4, "width": 4, "hei)";
    videos->Init(player);
    engine::RoutineHandle run = Play("Videos/five.frames.json", 0);
    Runtime().Step(0.25f);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogType::Error, "VideoPlayer: cannot play"), 1);
}

TEST_F(VideoManagerTest, WithoutTheMovieTextureThePlayerStillRunsAndThePlayEnds) {
    // Removed before Init, because that is where the texture is loaded and the error logged.
    fs::remove(folder / "content/Resources/UI/Textures/Movie.renderTexture");
    VideoFiles::Write(folder / "streaming/Videos", "short", 2, 4);
    videos->Init(player);
    EXPECT_EQ(log.Count(engine::LogType::Error, "无法加载UI/Textures/Movie.renderTexture"), 1);
    engine::RoutineHandle run = Play("Videos/short.frames.json", 0);
    // Two frames at four a second last 0.5 s; the third step is one to spare.
    Runtime().StepFrames(3, 0.25f);
    EXPECT_FALSE(run.IsRunning());
}

}  // namespace
