/*
 * Plays small generated clips through a video player and reads back which frame its target texture
 * shows. The fixture writes a clip whose frames can be told apart by one pixel, so a picture is
 * checked as a number. Tests call Play, move the clock in quarter-second steps, one frame each at
 * normal speed, and compare time, frame and playing state. The damage test rewrites the clip's
 * files in place from copies kept in memory, and ends by playing the repaired clip.
 */
#include "engine/VideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/AudioSource.h"
#include "engine/RenderTextureContents.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VideoFiles.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line opens it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class VideoPlayerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto* go = engine::SceneObject::Create("screen");
        player = go->AddComponent<engine::VideoPlayer>();
        player->playOnAwake = false;
        player->source = engine::VideoSource::Url;
        player->targetTexture = std::make_shared<engine::RenderTexture>("Movie", 4, 2, 0);
        // Twelve frames at four a second: a 3 s clip.
        player->url = VideoFiles::Write(folder.Path(), "clip", 12, 4);
    }
    // The red channel of the picture the target shows: the frame's index; -1 for none.
    int Shown() const {
        const auto& picture = engine::RenderTextureContents::Get(player->targetTexture.get());
        return picture ? picture->GetPixel(0, 0).r : -1;
    }

    TempFolder folder;
    engine::VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, TheFrameAtATimeTheEndAndTheLoop) {
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(Shown(), 0);
    // Quarter seconds are exact in binary, so the sum is exactly 1.25 s; at four frames a second
    // that is frame 5.
    Runtime().StepFrames(5, 0.25f);
    EXPECT_DOUBLE_EQ(player->time(), 1.25);
    EXPECT_EQ(Shown(), 5);
    Runtime().StepFrames(6, 0.25f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(Shown(), 11);
    // At 3 s the clip is over; its last frame stays.
    Runtime().Step(0.25f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(Shown(), 11);

    player->isLooping = true;
    player->Play();
    // Thirteen steps make 3.25 s: one 3 s pass and 0.25 s of the next, so frame 1 shows.
    Runtime().StepFrames(13, 0.25f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    EXPECT_EQ(Shown(), 1);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(VideoPlayerTest, ScaledTimeDoesNotStopTheClockAndTheSpeedRunsIt) {
    engine::Time::SetTimeScale(0);
    player->playbackSpeed = 2;
    player->Play();
    // Four steps of 0.25 s at speed 2 move the clip 2 s, which is frame 8, although scaled time
    // stands still.
    Runtime().StepFrames(4, 0.25f);
    EXPECT_EQ(Shown(), 8);
    // The scale is global, so it is put back for later tests; the check above is not fatal, so
    // this line is reached even when it fails.
    engine::Time::SetTimeScale(1);
}

TEST_F(VideoPlayerTest, TheSoundPlaysOnTrackZeroAndStopsWithThePicture) {
    player->url = VideoFiles::Write(folder.Path(), "talk", 12, 4, 4, 2, 3.0);
    auto* speaker = player->GetSceneObject()->AddComponent<engine::AudioSource>();
    speaker->playOnAwake = false;
    player->SetTargetAudioSource(0, speaker);
    player->Play();
    ASSERT_TRUE(speaker->clip);
    EXPECT_FLOAT_EQ(speaker->clip->Length(), 3.0f);
    EXPECT_TRUE(speaker->IsPlaying());
    // Half a second into a 3 s sound, so the silence checked below comes from Stop and not from
    // the sound running out.
    Runtime().StepFrames(2, 0.25f);
    player->Stop();
    EXPECT_FALSE(speaker->IsPlaying());
}

TEST_F(VideoPlayerTest, DamagedFrameFilesAreRefusedWithALoggedError) {
    const std::string good = player->url;
    const std::string goodText = Read(good);
    auto edit = [&](const std::function<void(nlohmann::json&)>& change) {
        // Parsing the good text anew for each edit keeps one case's change out of the next.
        nlohmann::json doc = nlohmann::json::parse(goodText);
        change(doc);
        Write(good, doc.dump());
    };
    const std::string framePath = folder / "clip/3.png";
    const std::string frameBytes = Read(framePath);
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"a truncated frame file", [&] { Write(good, goodText.substr(0, goodText.size() / 2)); }},
        {"no frame file", [&] { fs::remove(good); }},
        {"a frame list that is empty", [&] { edit([](nlohmann::json& d) { d["frames"] = nlohmann::json::array(); }); }},
        {"a frame rate of 0", [&] { edit([](nlohmann::json& d) { d["frameRate"] = 0; }); }},
        {"a frame rate as text", [&] { edit([](nlohmann::json& d) { d["frameRate"] = "4"; }); }},
        {"a width of 5", [&] { edit([](nlohmann::json& d) { d["width"] = 5; }); }},
        {"a width past the limit", [&] { edit([](nlohmann::json& d) { d["width"] = 1 << 20; }); }},
        {"more pixels than the limit", [&] { edit([](nlohmann::json& d) { d["width"] = 4096; d["height"] = 4096; }); }},
        {"a frame outside the folder", [&] { edit([](nlohmann::json& d) { d["frames"][1] = "../clip/1.png"; }); }},
        {"an absolute frame path", [&] { edit([&](nlohmann::json& d) { d["frames"][1] = framePath; }); }},
        {"a frame that is a number", [&] { edit([](nlohmann::json& d) { d["frames"][1] = 7; }); }},
        {"a missing frame", [&] { fs::remove(framePath); }},
        {"a truncated frame PNG", [&] { Write(framePath, frameBytes.substr(0, frameBytes.size() - 20)); }},
        {"a frame that is not a PNG", [&] { Write(framePath, "GIF89a and then nothing"); }},
        {"a damaged sound", [&] {
             Write(folder / "clip/sound.wav", "RIFF\x04\x00\x00\x00WAVE");
             edit([](nlohmann::json& d) { d["audio"] = "clip/sound.wav"; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are restored before the damage, so each case starts from a playable clip,
        // even after one that removed a file.
        Write(good, goodText);
        Write(framePath, frameBytes);
        c.damage();
        log.Clear();
        // With the old picture dropped, -1 from Shown means this attempt drew nothing; clearing
        // the log likewise ties the count of one error to this case.
        engine::RenderTextureContents::Release(player->targetTexture.get());
        player->Stop();
        player->Play();
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(log.Count(engine::LogType::Error, "VideoPlayer: cannot play " + good), 1);
        EXPECT_EQ(Shown(), -1);
        // A later frame must not start the refused clip either.
        Runtime().Step(0.25f);
        EXPECT_FALSE(player->isPlaying());
    }
    // Mended, the same file plays.
    Write(good, goodText);
    Write(framePath, frameBytes);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
}

}  // namespace
