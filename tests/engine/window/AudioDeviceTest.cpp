/*
 * Checks what the audio device mixes from the scene's sources, first rendered by hand into a
 * buffer and then through SDL's disk driver, which writes the output to a file. A change to a
 * source reaches the device when the runtime steps, so each change is followed by a Step before
 * its sound is looked at. Rendering moves the device's place in the clip forward, so the results
 * of one call depend on those before it. The last test covers a device that can't be opened.
 */
#include "engine/window/AudioDevice.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/SceneObject.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr int Rate = 48000;
// A tenth of a second at Rate, and a whole number of the saw's 100-sample periods.
constexpr int ClipFrames = 4800;

// Never zero, so where it sounds is plain: a saw from 0.2 to 0.8.
float ClipSample(int i) { return 0.2f + 0.6f * static_cast<float>(i % 100) / 100.0f; }

// Sets up one speaker holding a mono clip whose samples can be worked out from their index, so
// expected output is computed and not stored.
class AudioDeviceTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::vector<float> samples(ClipFrames);
        for (int i = 0; i < ClipFrames; ++i) samples[static_cast<std::size_t>(i)] = ClipSample(i);
        clip = std::make_shared<engine::AudioClip>("Click", Rate, 1, std::move(samples));
        auto* object = engine::SceneObject::Create("Speaker");
        source = object->AddComponent<engine::AudioSource>();
        // Without this the Step at the end of the set-up could start the clip before a test calls
        // Play.
        source->playOnAwake = false;
        source->clip = clip;
        Runtime().Step(Frame);
    }

    // Renders `frames` stereo frames without a device and gives the left channel.
    std::vector<float> Left(engine::AudioDevice& device, int frames) {
        // The device writes interleaved stereo, left then right, so the left channel is at the
        // even places: frame 3 is out[6].
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        device.Render(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<std::size_t>(i) * 2]);
        return left;
    }

    static constexpr float Frame = 1.0f / 60;
    std::shared_ptr<engine::AudioClip> clip;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioDeviceTest, MixesVolumePitchLoopAndPause) {
    engine::AudioDevice device;  // not opened: rendered by hand
    // Nothing has been played yet, so the buffer must be filled with exact zeros.
    EXPECT_EQ(Left(device, 64), std::vector<float>(64, 0.0f));

    source->volume = 0.5f;
    source->Play();
    // Hands the volume and the Play to the device; without it the render below would still be
    // silent.
    Runtime().Step(Frame);
    std::vector<float> first = Left(device, 200);
    for (int i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(first[static_cast<std::size_t>(i)], 0.5f * ClipSample(i)) << i;

    // Twice the pitch: every other sample, from where the device was.
    source->pitch = 2;
    Runtime().Step(Frame);
    std::vector<float> faster = Left(device, 50);
    // The 200 frames already rendered have used samples 0 to 199. At double pitch the output goes
    // on with 200, 202 and so on up to 298.
    for (int i = 0; i < 50; ++i) ASSERT_FLOAT_EQ(faster[static_cast<std::size_t>(i)], 0.5f * ClipSample(200 + 2 * i)) << i;

    // A paused source falls silent and resumes where the engine paused it.
    source->Pause();
    Runtime().Step(Frame);
    EXPECT_EQ(Left(device, 100), std::vector<float>(100, 0.0f));
    // The listener's volume multiplies the source's: 0.5 * 0.5 gives the 0.25 expected from here
    // on.
    engine::AudioListener::volume = 0.5f;
    source->pitch = 1;
    source->UnPause();
    Runtime().Step(Frame);
    float at = source->Time() * Rate;
    std::vector<float> resumed = Left(device, 10);
    // The place is asked of the source and not counted from the frames rendered. Neighbouring
    // samples differ by 0.25 * 0.006 = 0.0015, so the tolerance allows for a few samples'
    // difference.
    EXPECT_NEAR(resumed[0], 0.25f * ClipSample(static_cast<int>(at)), 0.01f);

    // Looping wraps to the start instead of falling silent.
    source->Stop();
    Runtime().Step(Frame);
    // One frame is mixed between the stop and the new Play, so the two don't reach the device as
    // one change.
    Left(device, 1);
    source->loop = true;
    source->Play();
    Runtime().Step(Frame);
    std::vector<float> looped = Left(device, ClipFrames + 10);
    // Frame 4803 is sample 3 of the second pass: 0.25 * 0.218 = 0.0545. Without the loop it would
    // be zero.
    EXPECT_FLOAT_EQ(looped[ClipFrames + 3], 0.25f * ClipSample(3));
}

TEST_F(AudioDeviceTest, TheWrittenSoundHoldsTheClipWhereItWasPlayedAndSilenceElsewhere) {
    TempFolder folder;
    const std::string file = folder / "out.raw";
    // SDL reads these when the audio is opened, so they are set before Open. They are removed
    // right after it, ahead of the assertion, so that even a failure here doesn't leave them to
    // later tests.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
    ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", file.c_str(), 1), 0);
    engine::AudioDevice device;
    bool opened = device.Open(Rate);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(opened);

    // Lets some silence be written first, so the file has a stretch before the clip to check.
    ASSERT_TRUE(device.WaitForRendered(4096, 10000));
    const std::uint64_t beforePlay = device.RenderedFrames();
    source->volume = 0.8f;
    source->Play();
    Runtime().Step(Frame);
    // The mixing goes on while the test runs, so the exact first frame isn't known; this count and
    // beforePlay are the bounds it must fall between, give or take a buffer.
    const std::uint64_t published = device.RenderedFrames();
    // The clip starts at most 4096 frames after the published count, so 8192 beyond its length
    // leaves at least 4096 frames of silence after it.
    ASSERT_TRUE(device.WaitForRendered(published + ClipFrames + 8192, 10000));
    // Closed before the file is read, so that nothing is still being written to it.
    device.Close();

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is bare float samples with no header, two to a frame.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    const std::size_t frames = samples.size() / 2;
    ASSERT_GE(frames, published + ClipFrames);

    // The first sample that isn't zero marks the clip's start. This works because the quietest
    // clip sample is 0.2 * 0.8 = 0.16.
    std::size_t start = 0;
    while (start < frames && samples[start * 2] == 0.0f) ++start;
    // Nothing before the play; the clip begins in the first buffer mixed after it was published.
    ASSERT_GE(start, beforePlay);
    ASSERT_LE(start, published + 4096);
    for (int i = 0; i < ClipFrames; ++i)
        for (int c = 0; c < 2; ++c)
            ASSERT_FLOAT_EQ(samples[(start + static_cast<std::size_t>(i)) * 2 + static_cast<std::size_t>(c)],
                            0.8f * ClipSample(i))
                << "frame " << i;
    for (std::size_t f = start + ClipFrames; f < frames; ++f) ASSERT_EQ(samples[f * 2], 0.0f) << "frame " << f;
}

TEST_F(AudioDeviceTest, NoDeviceIsSilenceAndALoggedLine) {
    // SDL has no driver of this name, so the opening fails on any machine, with or without a sound
    // card.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    engine::AudioDevice device;
    EXPECT_FALSE(device.Open());
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(log.Contains("the game stays silent"));
}

}  // namespace
