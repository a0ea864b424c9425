#pragma once
// Sound sources and the listener. Sources keep their whole playing state here, on the main
// thread, and step it on the runtime's clock (unscaled time, times the pitch): a clip ends after
// its length, a looping one wraps. An audio device (the window host) plays nothing of its own
// choosing: each frame it copies AudioMixer::Snapshot() under the mixer's lock and renders that.
// Headless, the snapshot is simply never read.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // Starts the clip from the beginning (from where a pause left it, for UnPause).
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; the time goes back to 0.
    void Stop();
    // Plays a clip over the main one, once, at volume x volumeScale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    // The main clip or a one-shot is sounding (paused is not playing).
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    // Seconds into the main clip.
    float Time() const;
    void SetTime(float seconds);

    // Moves the clock on by `seconds` of unscaled time; the engine calls it once per frame.
    void Advance(double seconds);

    void CopyFrom(const AudioSource& original, const class CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double frame = 0;
        float volumeScale = 1;
    };
    friend class AudioMixer;
    bool _playing = false;
    bool _paused = false;
    double _frame = 0;  // position in sample frames of the main clip
    std::vector<OneShot> _oneShots;
};

class AudioListener : public Behaviour {
public:
    AudioListener();
    ~AudioListener() override;
    // The listener whose object comes first in the world's walk among the active ones.
    static AudioListener* First();

    // The global volume the device applies to everything.
    static float volume;
    static bool pause;
};

// One sounding clip, as the device renders it.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    double frame = 0;  // position in sample frames
    float volume = 1;  // mute and the listener's volume applied
    float pitch = 1;
    bool loop = false;
    Vector3 position;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
};

struct AudioFrame {
    std::vector<AudioVoice> voices;
    Vector3 listenerPosition;
    bool hasListener = false;
};

class AudioMixer {
public:
    // Steps every live source; then publishes what sounds. Called by the frame loop.
    static void Step(double unscaledSeconds);
    // A copy of the last published frame, taken under the lock (any thread).
    static AudioFrame Snapshot();
    static int LiveSourceCount();
    static void ResetForTests();

private:
    friend class AudioSource;
    static std::vector<AudioSource*>& Sources();
    static std::mutex& Lock();
    static AudioFrame& Published();
};

}  // namespace engine
