#pragma once
// The sound device of the window: one SDL audio device, stereo float, fed on SDL's audio
// thread. Each callback takes AudioMixer::Snapshot() (a copy made under the mixer's lock) and
// mixes its voices: a voice it already plays keeps its own play position, so the sound runs
// smoothly between the frames that publish; a new voice starts at its clip's beginning when it
// has just begun, else where the engine has it (a resumed pause); a voice gone from the
// snapshot falls silent. Volumes come with mute and the listener's volume applied; a paused
// listener publishes nothing. The game's sounds are not placed in space: they play at full
// width wherever their source stands. No device means silence and a logged line.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/AudioSource.h"

namespace engine {

class AudioDevice {
public:
    static constexpr int Channels = 2;

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // False (after a logged line) when no device can be opened; the game stays silent.
    bool Open(int frequency = 48000);
    void Close();
    bool IsOpen() const { return _device != 0; }
    int Frequency() const { return _frequency; }

    // Mixes the next `frames` sample frames of the published voices (interleaved stereo).
    // The audio thread calls it; a device-less test may too.
    void Render(float* out, int frames);
    // Sample frames rendered so far, and a wait (bounded) until at least that many were.
    std::uint64_t RenderedFrames() const { return _rendered.load(); }
    bool WaitForRendered(std::uint64_t frames, int timeoutMilliseconds);

private:
    struct Playing {
        std::shared_ptr<const AudioClip> clip;
        double frame = 0;
        float volume = 1, pitch = 1;
        bool loop = false;
        bool done = false;
    };
    void Follow(const AudioFrame& published);

    std::uint32_t _device = 0;
    int _frequency = 48000;
    std::vector<Playing> _playing;
    std::atomic<std::uint64_t> _rendered{0};
    std::mutex _waitLock;
    std::condition_variable _renderedSignal;
};

}  // namespace engine
