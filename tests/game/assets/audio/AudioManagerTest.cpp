/*
 * Drives the audio manager with short generated WAV files and a small audio table, and checks
 * which source each sound takes, how its volume moves and when the source is free again. The
 * fixture writes the clips, loads the rows and then builds a manager under a scene object of its
 * own. Tests play, stop, mute or pause by id or group and read the result from both the manager's
 * source record and the engine source behind it. Time moves only when a test steps it, so fades
 * and clip ends fall on known frames. The last test uses the hub's shared manager instead.
 */
#include "game/assets/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/assets/audio/AutoPlayAudio.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"
#include "tests/game/data/TableTestSupport.h"

namespace {

using Group = AudioManager::AudioType;

// These ids have to match the rows loaded in SetUp; the tests rely on each row's loop, fade and
// volume settings, so change both together.
constexpr AudioId Music = AudioId::Bgm;               // loops, fades both ways, 0.6
constexpr AudioId OtherMusic = static_cast<AudioId>(100001);
constexpr AudioId Click = AudioId::Button;            // 0.1 s one-shot
constexpr AudioId Chime = AudioId::Merge;             // 0.5 s, fades out
constexpr AudioId Hum = AudioId::Success;             // loops
constexpr AudioId Voice = AudioId::Achievement;       // battle voice, loops
constexpr AudioId Broken = AudioId::GameOver;         // its file is missing
constexpr AudioId BrokenMusic = static_cast<AudioId>(100002);

// A mono 16-bit WAV of `seconds` at 1000 Hz.
std::string Wav(float seconds) {
    // Two bytes a sample: 0.1 s gives 100 frames and 200 bytes.
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 1000), bytes = frames * 2;
    std::string w = "RIFF";
    // WAV numbers are little-endian, low byte first: 1000 is written as E8 03 00 00.
    auto u32 = [&w](std::uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&w](std::uint16_t v) { w += static_cast<char>(v & 0xff); w += static_cast<char>(v >> 8); };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples, so 236 for a 0.1 s clip.
    u32(36 + bytes);
    w += "WAVEfmt ";
    // The format chunk: 16 bytes long, PCM, one channel, 1000 frames a second, 2000 bytes a
    // second, 2 bytes a frame, 16 bits a sample. The byte rate and frame size must change with the
    // others.
    u32(16); u16(1); u16(1); u32(1000); u32(2000); u16(2); u16(16);
    w += "data";
    u32(bytes);
    w += std::string(bytes, '\x10');
    return w;
}

class AudioManagerTest : public LoaderTest {
protected:
    void SetUp() override {
        // The base goes first: it points the data folders at the temporary folder that Write
        // fills.
        LoaderTest::SetUp();
        Write("Audios/M.wav", Wav(2));
        Write("Audios/M2.wav", Wav(2));
        Write("Audios/Click.wav", Wav(0.1f));
        Write("Audios/Chime.wav", Wav(0.5f));
        Write("Audios/Hum.wav", Wav(1));
        // After id, name, file, and group come loop, fade-in, fade-out and volume. NoSuchMusic and
        // NoSuchFile have no clip written above, which gives the failure test its missing files.
        LoadTables(HubData(), {{"audio",
                    {{"100000", "Bgm", "M", "Bgm", "true", "true", "true", "0.6"},
                     {"100001", "Other", "M2", "Bgm", "true", "true", "true", "0.5"},
                     {"100002", "Gone", "NoSuchMusic", "Bgm", "true", "false", "false", "1"},
                     {"200000", "Button", "Click", "UI", "false", "false", "false", "1"},
                     {"200011", "Merge", "Chime", "UI", "false", "false", "true", "0.8"},
                     {"200010", "Success", "Hum", "UI", "true", "false", "false", "1"},
                     {"200019", "Achievement", "Hum", "BattleVoice", "true", "false", "false", "1"},
                     {"200006", "GameOver", "NoSuchFile", "UI", "false", "false", "false", "1"}}}});
        root = engine::SceneObject::Create("Hub");
        audio = std::make_unique<AudioManager>(root->GetTransform());
    }
    // One frame of the hub: the frame, its fixed step (0.02 s) and the sound tick.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Runtime().Step(0.02f);
            audio->FixedTick(0.02f);
            audio->Tick(0.02f);
        }
    }
    // The index is not checked, so it must be below the group's source count; UI tests use 0 to
    // 19.
    AudioManager::AudioSourceInfo& Source(Group g, int i = 0) { return *audio->Group(g)->Sources()[i]; }
    engine::AudioSource& Engine(Group g, int i = 0) { return *Source(g, i).AudioSouce; }

    engine::SceneObject* root = nullptr;
    std::unique_ptr<AudioManager> audio;
};

TEST_F(AudioManagerTest, BuildsItsGroupsUnderTheAudioRoot) {
    engine::Transform* audioRoot = root->GetTransform()->Find("AudioRoot");
    ASSERT_NE(audioRoot, nullptr);
    EXPECT_EQ(audioRoot->ChildCount(), 25);
    // Names count from 0, so UI19 is the twentieth UI source.
    EXPECT_NE(audioRoot->Find("UI19"), nullptr);
    EXPECT_NE(audioRoot->Find("BattleVoice2"), nullptr);
    EXPECT_FALSE(Engine(Group::Bgm).playOnAwake);
}

TEST_F(AudioManagerTest, AOneShotPlaysAtItsVolumeAndFreesItsSourceAfterItEnds) {
    audio->PlayAudio(Click);
    EXPECT_TRUE(audio->IsPlayAudio(Click));
    EXPECT_TRUE(Engine(Group::UI).IsPlaying());
    EXPECT_FLOAT_EQ(Engine(Group::UI).volume, 1);
    EXPECT_NEAR(Source(Group::UI).LeftTime(), 0.1f, 1e-4);
    audio->PlayAudio(Click);  // overlaps on the next source
    EXPECT_EQ(Source(Group::UI, 1).PlayingAudioId, Click);
    // Six frames are 0.12 s, just past the 0.1 s clip. Both clicks started on the same frame, so
    // both have ended by now.
    Frame(6);
    EXPECT_FALSE(audio->IsPlayAudio(Click));
    EXPECT_EQ(Engine(Group::UI).clip, nullptr);
}

TEST_F(AudioManagerTest, MusicFadesInAndAnotherMusicReplacesItAfterAFadeOut) {
    audio->PlayAudio(Music);
    EXPECT_FLOAT_EQ(Engine(Group::Bgm).volume, 0);
    // 25 frames are 0.5 s, which lands inside the fade-in; the bounds are loose because only a
    // partial volume matters here.
    Frame(25);
    EXPECT_GT(Engine(Group::Bgm).volume, 0.2f);
    EXPECT_LT(Engine(Group::Bgm).volume, 0.5f);
    // 55 frames in all, 1.1 s, is past the end of the fade.
    Frame(30);
    EXPECT_FLOAT_EQ(Engine(Group::Bgm).volume, 0.6f);

    audio->PlayAudio(Music);  // already its id: nothing
    EXPECT_FLOAT_EQ(Engine(Group::Bgm).volume, 0.6f);
    EXPECT_EQ(Source(Group::Bgm).RunningFadeCount(), 0);

    audio->PlayAudio(OtherMusic);
    // The id is cleared as soon as the fade-out begins, while the old clip is still sounding. An
    // id of -1 therefore does not mean a silent source.
    EXPECT_EQ(Source(Group::Bgm).PlayingAudioId, static_cast<AudioId>(-1));  // fading out
    Frame(25);
    EXPECT_LT(Engine(Group::Bgm).volume, 0.6f);
    EXPECT_EQ(Engine(Group::Bgm).clip->Name(), "M");
    // After 1.3 s in all the old music has faded out, and only then has the same source taken the
    // new clip.
    Frame(40);
    EXPECT_EQ(Source(Group::Bgm).PlayingAudioId, OtherMusic);
    EXPECT_EQ(Engine(Group::Bgm).clip->Name(), "M2");
    EXPECT_TRUE(Engine(Group::Bgm).IsPlaying());
}

TEST_F(AudioManagerTest, SwitchesMuteTheirGroupsAndStopShortSparesBattleVoices) {
    audio->PlayAudio(Hum);
    audio->PlayAudio(Voice);
    // Short covers both UI and BattleVoice for muting, while stopping by Short further down leaves
    // the battle voice playing.
    audio->SetMute(AudioManager::AudioSetType::Short, true);
    EXPECT_TRUE(Engine(Group::UI).mute);
    EXPECT_TRUE(Engine(Group::BattleVoice).mute);
    EXPECT_FALSE(Engine(Group::Bgm).mute);
    audio->PlayAudio(Chime);  // started under the switch: muted
    // The hum holds UI source 0, so the chime is on source 1.
    EXPECT_TRUE(Engine(Group::UI, 1).mute);
    EXPECT_TRUE(Engine(Group::UI, 1).IsPlaying());

    audio->StopAudio(Chime);  // muted: no fade, stops at once
    EXPECT_EQ(Engine(Group::UI, 1).clip, nullptr);

    audio->StopAudio(AudioManager::AudioSetType::Short);
    EXPECT_FALSE(audio->IsPlayAudio(Hum));
    EXPECT_TRUE(audio->IsPlayAudio(Voice));
    audio->StopAudio(Group::BattleVoice);
    EXPECT_FALSE(audio->IsPlayAudio(Voice));

    audio->SetMute(AudioManager::AudioSetType::Music, true);
    audio->PlayAudio(Music);  // muted music starts at its volume, no fade
    EXPECT_TRUE(Engine(Group::Bgm).mute);
    EXPECT_FLOAT_EQ(Engine(Group::Bgm).volume, 0.6f);
}

TEST_F(AudioManagerTest, StopByIdFadesOutOnlyWhereTheRowSaysSo) {
    audio->PlayAudio(Chime);
    audio->PlayAudio(Click);
    audio->StopAudio(Click);
    // The chime came first and holds source 0. The click's row has no fade-out, so its clip is
    // dropped within the call, with no frame run.
    EXPECT_EQ(Engine(Group::UI, 1).clip, nullptr);
    audio->StopAudio(Chime);
    EXPECT_EQ(Source(Group::UI).PlayingAudioId, static_cast<AudioId>(-1));
    EXPECT_NE(Engine(Group::UI).clip, nullptr);  // fading
    // 0.2 s into the fade the volume has left the row's 0.8.
    Frame(10);
    EXPECT_LT(Engine(Group::UI).volume, 0.8f);
    Frame(60);
    EXPECT_EQ(Engine(Group::UI).clip, nullptr);
}

TEST_F(AudioManagerTest, AClipThatFailsToLoadFreesItsSource) {
    audio->PlayAudio(Broken);
    EXPECT_TRUE(log.Contains("不能找到音频资源Audios/NoSuchFile"));
    EXPECT_FALSE(audio->IsPlayAudio(Broken));
    // A source kept by a failed load would be lost to the group, and a few bad rows could use the
    // group up.
    EXPECT_FALSE(Source(Group::UI).IsPlaying());

    // The single music source stays usable after a broken music row.
    audio->PlayAudio(BrokenMusic);
    EXPECT_FALSE(Source(Group::Bgm).IsPlaying());
    audio->PlayAudio(Music);
    EXPECT_EQ(Source(Group::Bgm).PlayingAudioId, Music);
    EXPECT_TRUE(Engine(Group::Bgm).IsPlaying());
}

TEST_F(AudioManagerTest, AFullGroupCutsItsFirstOneShotOrDropsTheSound) {
    // Hums fill sources 0 to 18, leaving only source 19 free.
    for (int i = 0; i < 19; ++i) audio->PlayAudio(Hum);
    audio->PlayAudio(Chime);  // the 20th source
    audio->PlayAudio(Click);  // cuts the chime, the first that does not loop
    EXPECT_EQ(Source(Group::UI, 19).PlayingAudioId, Click);
    EXPECT_FALSE(log.Contains("Can't get empty audio"));

    audio->StopAudio(Click);
    // The hum takes the source the click gave up, so all 20 now loop and there is no one-shot left
    // to cut.
    audio->PlayAudio(Hum);
    audio->PlayAudio(Click);  // every source loops now
    EXPECT_TRUE(log.Contains("Can't get empty audio of UI"));
    EXPECT_TRUE(log.Contains("Current Audio Sources:AudioSource[UI0 (AudioSource)], PlayingAudioId[Success]"));
    EXPECT_FALSE(audio->IsPlayAudio(Click));
}

TEST_F(AudioManagerTest, ALoopedClipWrapsAndNeverFreesItsSource) {
    audio->PlayAudio(Hum);
    Frame(60);  // 1.2 s of a 1 s clip
    EXPECT_TRUE(audio->IsPlayAudio(Hum));
    // 1.2 s into a 1 s clip wraps to 0.2 s.
    EXPECT_NEAR(Engine(Group::UI).Time(), 0.2f, 1e-3);
    // A loop has no end to count down to, and -1 stands for that.
    EXPECT_FLOAT_EQ(Source(Group::UI).LeftTime(), -1);
}

TEST_F(AudioManagerTest, SoundEffectsOffLetsOnlyMusicPlay) {
    GameRecord* record = ManagerMediator::GameRecord();
    ASSERT_TRUE(record);
    record->System()->IsSoundEffectOn = false;
    audio->PlayAudio(Click);
    audio->PlayAudio(Music);
    // Switching effects back on does not start the click that was refused: the setting counts at
    // the moment of the play call.
    record->System()->IsSoundEffectOn = true;
    EXPECT_FALSE(audio->IsPlayAudio(Click));
    EXPECT_TRUE(audio->IsPlayAudio(Music));
}

TEST_F(AudioManagerTest, PausedMusicComesBackAtItsVolume) {
    audio->PlayAudio(Music);
    Frame(60);
    audio->PauseAudio(AudioManager::AudioSetType::Music);
    // 1.2 s covers the whole fade-out that comes before the pause.
    Frame(60);  // faded to 0 and paused
    EXPECT_FALSE(Engine(Group::Bgm).IsPlaying());
    audio->UnPauseAudio(AudioManager::AudioSetType::Music);
    EXPECT_TRUE(Engine(Group::Bgm).IsPlaying());
    // No frame runs after the unpause, so the volume is back at once, without a fade-in.
    EXPECT_FLOAT_EQ(Engine(Group::Bgm).volume, 0.6f);
}

TEST_F(AudioManagerTest, RestartingAFadingSoundKeepsTheNewOnePlaying) {
    audio->PlayAudio(Music);
    Frame(60);
    audio->StopAudio(Music);  // fade-out starts
    // The stop has already cleared the id, so this is not ignored as a repeat. The fade-out still
    // under way must not stop the new playback when it ends.
    audio->PlayAudio(Music);  // and the same row again, as a re-shown screen does
    Frame(80);
    EXPECT_TRUE(audio->IsPlayAudio(Music));
    EXPECT_TRUE(Engine(Group::Bgm).IsPlaying());
    EXPECT_FLOAT_EQ(Engine(Group::Bgm).volume, 0.6f);
}

TEST_F(AudioManagerTest, PlaysOnTheHubsManagerEachTimeItsObjectTurnsOn) {
    ::AudioManager* hubAudio = ManagerMediator::AudioManager();
    ASSERT_NE(hubAudio, nullptr);
    auto* go = engine::SceneObject::Create("Panel");
    // Inactive while it is set up, so the id and delay are in place before the first activation
    // uses them.
    go->SetActive(false);
    auto* player = go->AddComponent<AutoPlayAudio>();
    player->SetAudioId(AudioId::Button);
    player->StartDelayTimeInSeconds = 0.1f;
    go->SetActive(true);
    EXPECT_TRUE(player->IsInvoking("PlayAudio"));
    Runtime().Step(0.06f);
    go->SetActive(false);
    go->SetActive(true);  // the delay starts again
    // 0.12 s since the first activation but only 0.06 s since the second, so a delay that survived
    // the switch-off would have played by now.
    Runtime().Step(0.06f);
    EXPECT_FALSE(hubAudio->IsPlayAudio(AudioId::Button));
    // Now 0.12 s after the second activation, past the 0.1 s delay.
    Runtime().Step(0.06f);
    EXPECT_TRUE(hubAudio->IsPlayAudio(AudioId::Button));
    EXPECT_FALSE(player->IsInvoking());

    player->SetAudioId("NoSuchSound");
    player->PlayAudio();
    EXPECT_TRUE(log.Contains("Panel的AutoPlayAudio参数有误NoSuchSound"));
}

}  // namespace
