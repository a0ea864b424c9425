#pragma once
// Plays a video clip (our frame file, see VideoClip.h) into a render texture, with its sound
// through an audio source. The clock is unscaled frame time times the playback speed, the
// same clock the audio sources run on, so picture and sound stay together at any time scale.
// isPlaying is true from Play (the clip is read there) until the end or an error; a clip that
// cannot be read is a logged error and the player stays stopped.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "engine/VideoClip.h"

namespace engine {

enum class VideoSource { VideoClip = 0, Url = 1 };
enum class VideoRenderMode { RenderTexture = 0 };
enum class VideoAudioOutputMode { None = 0, AudioSource = 1 };

class VideoPlayer : public Script {
public:
    VideoSource source = VideoSource::VideoClip;
    // With VideoSource::Url: the frame file's path (a "file://" prefix is allowed).
    std::string url;
    // With VideoSource::VideoClip: the clip itself.
    std::shared_ptr<VideoClip> clip;
    VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
    std::shared_ptr<RenderTexture> targetTexture;
    // Plays when enabled, once it has a clip or an address.
    bool playOnAwake = true;
    // Kept for templates: the clip is whole once it is read, so the first frame is always there.
    bool waitForFirstFrame = true;
    bool isLooping = false;
    float playbackSpeed = 1;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;

    // Track 0 is the only track a frame file has.
    void SetTargetAudioSource(int trackIndex, AudioSource* audio);
    AudioSource* GetTargetAudioSource(int trackIndex) const;

    // From the start (or on from a pause): reads the clip when it is not read yet.
    void Play();
    void Pause();
    // Back to time 0; the target keeps the frame it shows.
    void Stop();

    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    // Seconds into the clip.
    double time() const { return _time; }
    // The index of the frame shown; -1 before the first.
    long frame() const { return _frame; }
    // The clip being played: `clip`, or the one read from `url`; null when none could be read.
    const std::shared_ptr<VideoClip>& PlayingClip() const { return _current; }

    void CopyFrom(const VideoPlayer& original, const class CloneMap& map);
    static void Fields(FieldTable<VideoPlayer>& t) {
        t.Field("url", &VideoPlayer::url)
            .Field("playOnAwake", &VideoPlayer::playOnAwake)
            .Field("waitForFirstFrame", &VideoPlayer::waitForFirstFrame)
            .Field("isLooping", &VideoPlayer::isLooping)
            .Field("playbackSpeed", &VideoPlayer::playbackSpeed);
    }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool Prepare();
    void Show(std::size_t index);
    void StartSound();

    bool _playing = false;
    bool _paused = false;
    double _time = 0;
    long _frame = -1;
    std::int64_t _startFrame = -1;
    std::shared_ptr<VideoClip> _current;
    std::string _currentUrl;
    Ref<AudioSource> _audio;
};
ENGINE_COMPONENT(VideoPlayer);

}  // namespace engine
