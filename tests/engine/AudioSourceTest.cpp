/*
 * Plays generated clips and checks the source's clock, then the mixer's snapshot of what sounds.
 * No sound is listened to: time moves only when the runtime is stepped, and a snapshot is read
 * after the step that should have changed it. Every expected position follows from the step
 * length, the pitch and the clip's length.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

// A clip of `seconds` at 1000 frames a second, mono.
std::shared_ptr<engine::AudioClip> Clip(float seconds) {
    // With one channel a sample is a frame, so 0.5 s is 500 samples, and a voice's frame position
    // is its time in seconds times 1000.
    return std::make_shared<engine::AudioClip>("clip", 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.5f));
}

class AudioSourceTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        source = engine::SceneObject::Create("speaker")->AddComponent<engine::AudioSource>();
        // A source of this fixture sounds only after a test calls Play.
        source->playOnAwake = false;
    }
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotClipEndsAfterItsLengthAndLoopWraps) {
    source->clip = Clip(0.5f);
    source->Play();
    Runtime().StepFrames(4, 0.1f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.4f, 1e-4);
    // The fifth step reaches 0.5 s, the clip's end: the source stops and its time returns to 0
    // instead of staying at the end.
    Runtime().Step(0.1f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0);

    source->loop = true;
    source->Play();
    Runtime().StepFrames(7, 0.1f);
    EXPECT_TRUE(source->IsPlaying());
    // Seven steps make 0.7 s, which is 0.2 s into the second round of the 0.5 s clip.
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4);
}

TEST_F(AudioSourceTest, PitchPauseAndStopMoveTheClock) {
    source->clip = Clip(2);
    source->pitch = 2;
    source->Play();
    Runtime().Step(0.25f);
    // Pitch scales the clock: 0.25 s at pitch 2 is 0.5 s of the clip. Pause keeps that position
    // for UnPause to go on from, while Stop drops it.
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4);
    source->Pause();
    Runtime().Step(0.25f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4);
    source->UnPause();
    Runtime().Step(0.25f);
    EXPECT_NEAR(source->Time(), 1.0f, 1e-4);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0);
}

TEST_F(AudioSourceTest, PlayOnStartAndDeactivationStopsIt) {
    auto* go = engine::SceneObject::Create("auto");
    // The object is inactive before the source is added, so the clip can be set before activation
    // starts the playing. No frame is stepped: activation and deactivation act at once.
    go->SetActive(false);
    auto* autoSource = go->AddComponent<engine::AudioSource>();
    autoSource->clip = Clip(1);
    EXPECT_FALSE(autoSource->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(autoSource->IsPlaying());
    go->SetActive(false);
    EXPECT_FALSE(autoSource->IsPlaying());
}

TEST_F(AudioSourceTest, SnapshotListsWhatSoundsWithMuteAsSilence) {
    source->clip = Clip(1);
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(Clip(0.1f), 0.5f);
    auto* quiet = engine::SceneObject::Create("quiet")->AddComponent<engine::AudioSource>();
    quiet->clip = Clip(1);
    quiet->mute = true;
    quiet->loop = true;
    quiet->Play();
    Runtime().Step(0.05f);

    engine::AudioFrame frame = engine::AudioMixer::Snapshot();
    // Voices come as the source's own clip, its one-shot, then the second source. The size is
    // asserted first because the lines below index into the list.
    ASSERT_EQ(frame.voices.size(), 3u);
    EXPECT_FLOAT_EQ(frame.voices[0].volume, 0.5f);
    EXPECT_NEAR(frame.voices[0].frame, 50, 1e-6);
    // A one-shot's volume is multiplied by its source's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(frame.voices[1].volume, 0.25f);
    // A muted source stays in the list at volume 0.
    EXPECT_FLOAT_EQ(frame.voices[2].volume, 0.0f);
    EXPECT_TRUE(frame.voices[2].loop);

    Runtime().Step(0.1f);  // the one-shot ended
    EXPECT_EQ(engine::AudioMixer::Snapshot().voices.size(), 2u);
}

// The ear is the first active listener in the world's order, whenever it was made.
TEST_F(AudioSourceTest, TheListenerIsTheFirstActiveOneInTheWorld) {
    Runtime().Step(0.02f);
    EXPECT_FALSE(engine::AudioMixer::Snapshot().hasListener);
    auto listener = [](const char* name, engine::Vector3 at) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform()->SetPosition(at);
        o->AddComponent<engine::AudioListener>();
        return o;
    };
    engine::SceneObject* second = listener("second", {2, 0, 0});
    engine::SceneObject* first = listener("first", {1, 0, 0});
    // The listener made last becomes the first in the world, so creation order would give the
    // wrong answer here.
    first->GetTransform()->SetAsFirstSibling();
    Runtime().Step(0.02f);
    EXPECT_EQ(engine::AudioMixer::Snapshot().listenerPosition.x, 1);
    first->SetActive(false);
    Runtime().Step(0.02f);
    EXPECT_EQ(engine::AudioMixer::Snapshot().listenerPosition.x, 2);
    engine::Object::Destroy(second);  // deleted at the end of this frame
    // The object is deleted at the end of the first frame; the second runs without it.
    Runtime().StepFrames(2, 0.02f);
    EXPECT_FALSE(engine::AudioMixer::Snapshot().hasListener);
}

TEST(AudioClipDecodeTest, RejectsBytesThatAreNoOggStream) {
    std::string error;
    // The bytes begin with the Ogg page mark, so the mark alone must not be enough: decoding has
    // to return null and give a reason.
    engine::Bytes junk = {'O', 'g', 'g', 'S', 0, 1, 2, 3};
    EXPECT_EQ(engine::AudioClip::DecodeOgg("junk", junk, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
