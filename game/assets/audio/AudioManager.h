#pragma once
// Every sound of the game, by audio id: a row of the "audio" table names the clip, the group,
// looping, fades and volume. Each group has a fixed set of sources on their own objects under
// "AudioRoot"; a new sound takes a free source of its group (Single groups replace their one
// sound). Clips load through the audio clip loader and stay loaded. Fades run on fixed steps
// (the hub's fixed tick); the per-frame tick frees a source once its one-shot ended.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "game/core/EnumRegistry.h"
#include "game/data/tables/TableEnums.h"

namespace engine {
class Camera;
}
class TableTemplateAudio;
class RAudioClipLoader;

class AudioManager {
public:
    enum class AudioSetType : std::int32_t { Music = 0, Short = 1 };
    class AudioSourceInfo;

    class AudioTypeSource {
    public:
        enum class AudioType : std::int32_t { Bgm = 0, UI = 1, Model = 2, BattleVoice = 3 };
        enum class PlayMode : std::int32_t { Single = 0, Multiply = 1 };

        AudioTypeSource(AudioType type, PlayMode mode, std::vector<std::shared_ptr<AudioSourceInfo>> sources);

        void Play(AudioId audioId, AudioTypeSource* audioTypeSource);
        bool IsPlay(AudioId audioId) const;
        void Stop();
        void Stop(AudioId audioId);
        void Pause();
        void Pause(AudioId audioId);
        void UnPause();
        void UnPause(AudioId audioId);
        std::shared_ptr<AudioSourceInfo> GetEmptyAudioIndex(AudioId audioId) const;
        std::shared_ptr<AudioSourceInfo> GetFirstPlayingAudio() const;
        bool Mute() const { return _mute; }
        void SetMute(bool mute);
        void Tick(float deltaTimeInSecond);
        void FixedTick(float fixedDeltaTimeInSecond);
        void Clear();

        AudioType Type() const { return _audioType; }
        PlayMode Mode() const { return _playMode; }
        const std::vector<std::shared_ptr<AudioSourceInfo>>& Sources() const { return _audioSources; }

    private:
        AudioType _audioType;
        PlayMode _playMode;
        std::vector<std::shared_ptr<AudioSourceInfo>> _audioSources;
        bool _mute = false;
    };
    using AudioType = AudioTypeSource::AudioType;
    using PlayMode = AudioTypeSource::PlayMode;

    class AudioSourceInfo : public std::enable_shared_from_this<AudioSourceInfo> {
    public:
        AudioSourceInfo(engine::AudioSource* source, AudioType group) : AudioSouce(source), _group(group) {}

        engine::Ref<engine::AudioSource> AudioSouce;
        AudioId PlayingAudioId = static_cast<AudioId>(-1);

        bool Valid() const { return static_cast<bool>(AudioSouce); }
        bool Empty() const { return AudioSouce && !AudioSouce->clip; }
        bool IsPlaying() const { return AudioSouce && PlayingAudioId != static_cast<AudioId>(-1); }
        float LeftTime() const;
        bool Mute() const { return AudioSouce && AudioSouce->mute; }
        std::string ToString() const;

        // Loads the row's clip and starts it (a routine on the entrance root).
        void PlayAsync(AudioId audioId, bool isMute, AudioTypeSource* audioTypeSource);
        void Stop(bool isForceImmediately, std::function<void()> endAction);
        // Runs on fixed steps; see AudioManager::FixedTick.
        void Fade(float time, float startVolume, float targetVolume, std::function<void()> callback);
        void Pause();
        void UnPause();
        bool IsPlayAudio(AudioId audioId) const;
        void Tick(float deltaTimeInSecond);
        void FixedTick(float fixedDeltaTimeInSecond);
        int RunningFadeCount() const { return static_cast<int>(_fades.size()); }

    private:
        struct FadeState {
            float remaining, start, target;
            std::function<void()> callback;
            bool begun = false;
        };
        static engine::Routine PlayRoutine(std::shared_ptr<AudioSourceInfo> self, AudioId audioId, bool isMute,
                                           bool explicitGroup);
        void StopNow(std::function<void()> endAction);
        AudioType _group;
        std::vector<std::shared_ptr<FadeState>> _fades;
    };

    static constexpr std::array<int, 4> AudioSourceCount{1, 20, 1, 3};
    static constexpr std::array<PlayMode, 4> AudioTypePlayMode{PlayMode::Single, PlayMode::Multiply, PlayMode::Multiply,
                                                              PlayMode::Multiply};
    static constexpr float FadeTimeInSeconds = 1.0f;
    static constexpr const char* RootName = "AudioRoot";

    // The listener goes on the scene camera's object (the hub passes its camera).
    explicit AudioManager(engine::Transform* rootTransform, engine::Camera* sceneCamera = nullptr);

    void Tick(float deltaTimeInSecond);
    // Steps the fades; the hub calls it every fixed step.
    void FixedTick(float fixedDeltaTimeInSecond);

    void PlayAudio(AudioId audioId) { Play(audioId, nullptr); }
    void Play(AudioId audioId, AudioTypeSource* audioTypeSource);
    bool IsPlayAudio(AudioId audioId) { return IsPlay(audioId, nullptr); }
    bool IsPlay(AudioId audioId, AudioTypeSource* audioTypeSource);

    void StopAudio(AudioSetType setType) { Stop(setType, nullptr); }
    void StopAudio(AudioType type) { Stop(type, nullptr); }
    void StopAudio(AudioId audioId) { Stop(audioId, nullptr); }
    void Stop(AudioSetType setType, AudioTypeSource* audioTypeSource);
    void Stop(AudioType type, AudioTypeSource* audioTypeSource);
    void Stop(AudioId audioId, AudioTypeSource* audioTypeSource);

    void PauseAudio(AudioSetType setType) { Pause(setType, nullptr); }
    void PauseAudio(AudioType type) { Pause(type, nullptr); }
    void PauseAudio(AudioId audioId) { Pause(audioId, nullptr); }
    void Pause(AudioSetType setType, AudioTypeSource* audioTypeSource);
    void Pause(AudioType type, AudioTypeSource* audioTypeSource);
    void Pause(AudioId audioId, AudioTypeSource* audioTypeSource);

    void UnPauseAudio(AudioSetType setType) { UnPause(setType, nullptr); }
    void UnPauseAudio(AudioType type) { UnPause(type, nullptr); }
    void UnPauseAudio(AudioId audioId) { UnPause(audioId, nullptr); }
    void UnPause(AudioSetType setType, AudioTypeSource* audioTypeSource);
    void UnPause(AudioType type, AudioTypeSource* audioTypeSource);
    void UnPause(AudioId audioId, AudioTypeSource* audioTypeSource);

    void SetMute(AudioSetType setType, bool isMute);
    void GetAudioLength(AudioId audioId, std::function<void(float)> callback);
    void Clear(AudioTypeSource* audioTypeSource = nullptr);

    AudioTypeSource* Group(AudioType type);
    engine::Transform* RootTransform() const { return _rootTransform.Get(); }

    // The row of an id: null, logged by the table, when there is none.
    static TableTemplateAudio* Row(AudioId audioId);
    // The clip loader of a path, taken once and kept for the run.
    static std::shared_ptr<RAudioClipLoader> ClipLoader(const std::string& resourcePath);
    static void ResetForTests();

private:
    // The group a row names, or the given one; null (logged) for a group out of range.
    AudioTypeSource* GroupOf(AudioId audioId, AudioTypeSource* given, bool& hasRow);

    static inline engine::Ref<engine::Transform> _rootTransform;
    std::array<std::unique_ptr<AudioTypeSource>, 4> _audioSources;
};

GAME_ENUM(AudioManager::AudioSetType, Music, Short)
GAME_ENUM(AudioManager::AudioTypeSource::AudioType, Bgm, UI, Model, BattleVoice)
GAME_ENUM(AudioManager::AudioTypeSource::PlayMode, Single, Multiply)
