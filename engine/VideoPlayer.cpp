/*
 * Drives playback of a decoded clip: each update advances a clock in seconds, turns it into a
 * frame index and sets that frame on the target texture when the index changes. Play has Prepare
 * choose or read the clip, resets the clock, shows frame 0 and starts the sound; Update carries on
 * from there until the end, or wraps when looping. The sound runs by itself on the audio source:
 * it is started, paused and stopped here, not matched frame by frame.
 */
#include "engine/VideoPlayer.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/RenderTextureContents.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

void VideoPlayer::SetTargetAudioSource(int trackIndex, AudioSource* audio) {
    if (trackIndex != 0) {
        Log::Error("VideoPlayer: a frame file has one sound track, not track " + std::to_string(trackIndex));
        return;
    }
    _audio = audio;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int trackIndex) const { return trackIndex == 0 ? _audio.Get() : nullptr; }

void VideoPlayer::OnEnable() {
    // Nothing to play yet (a player set up in code) is not an error.
    const bool something = source == VideoSource::Url ? !url.empty() : clip != nullptr;
    if (playOnAwake && something && !_playing) Play();
}

// Leaves the clip to play in _current and returns false, after logging, when there is none. A clip
// read from a URL is kept while url stays the same; a failed read leaves _current null, so the
// next call reads again.
bool VideoPlayer::Prepare() {
    if (source == VideoSource::VideoClip) {
        _current = clip;
        _currentUrl.clear();
        if (!_current) Log::Error("VideoPlayer " + GetSceneObject()->Name() + ": no clip to play");
        return _current != nullptr;
    }
    if (_current && _currentUrl == url) return true;
    _current.reset();
    _currentUrl = url;
    std::string path = url;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    std::string error;
    _current = VideoClip::ReadFile(path, &error);
    if (!_current) Log::Error("VideoPlayer: cannot play " + url + ": " + error);
    return _current != nullptr;
}

void VideoPlayer::Play() {
    if (_playing && _paused) {
        _paused = false;
        if (AudioSource* audio = GetTargetAudioSource(0)) audio->UnPause();
        return;
    }
    if (_playing) return;
    if (!Prepare()) {
        _playing = false;
        return;
    }
    _playing = true;
    _paused = false;
    _time = 0;
    // -1 matches no index, so Show(0) draws even when frame 0 was the last one shown.
    _frame = -1;
    _startFrame = Time::FrameCount();
    Show(0);
    StartSound();
}

void VideoPlayer::StartSound() {
    AudioSource* audio = GetTargetAudioSource(0);
    if (audioOutputMode != VideoAudioOutputMode::AudioSource || !audio || !_current || !_current->Audio()) return;
    audio->clip = _current->Audio();
    audio->loop = isLooping;
    audio->pitch = playbackSpeed;
    audio->Play();
}

void VideoPlayer::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    if (AudioSource* audio = GetTargetAudioSource(0)) audio->Pause();
}

void VideoPlayer::Stop() {
    // Read before _playing is cleared: the source is stopped only when this player was running and
    // the source still holds this clip's sound.
    const bool sounding = _playing;
    _playing = false;
    _paused = false;
    _time = 0;
    _frame = -1;
    if (AudioSource* audio = GetTargetAudioSource(0); audio && sounding && _current && audio->clip == _current->Audio())
        audio->Stop();
}

void VideoPlayer::Show(std::size_t index) {
    if (!_current || index >= _current->FrameCount()) return;
    if (_frame == static_cast<long>(index)) return;
    _frame = static_cast<long>(index);
    if (targetTexture) RenderTextureContents::Set(targetTexture, _current->Frame(index));
}

void VideoPlayer::Update() {
    // The clock starts with the frame after Play, wherever in its frame Play was called.
    if (!_playing || _paused || !_current || Time::FrameCount() == _startFrame) return;
    // A zero, negative, infinite or NaN speed holds the clock still.
    const double speed = std::isfinite(playbackSpeed) && playbackSpeed > 0 ? playbackSpeed : 0.0;
    _time += static_cast<double>(Time::UnscaledDeltaTime()) * speed;
    const double length = _current->Length();
    if (_time >= length) {
        if (!isLooping) {
            // The last frame stays on the target.
            _time = length;
            Show(_current->FrameCount() - 1);
            _playing = false;
            return;
        }
        // Keeps the overshoot: at 2.3 s in a 2 s clip the next pass starts at 0.3 s.
        _time = std::fmod(_time, length);
    }
    Show(_current->FrameIndexAt(_time));
}

void VideoPlayer::CopyFrom(const VideoPlayer& original, const CloneMap&) {
    source = original.source;
    url = original.url;
    clip = original.clip;
    renderMode = original.renderMode;
    targetTexture = original.targetTexture;
    playOnAwake = original.playOnAwake;
    waitForFirstFrame = original.waitForFirstFrame;
    isLooping = original.isLooping;
    playbackSpeed = original.playbackSpeed;
    audioOutputMode = original.audioOutputMode;
}

}  // namespace engine
