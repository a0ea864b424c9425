/*
 * Mixes the engine's published voices into a stereo float stream that SDL pulls on its own thread.
 * Each callback matches a fresh snapshot against the voices already playing, then resamples and
 * sums them into the buffer, clamps the result and advances a counter that other threads can wait
 * on. The list of playing voices has no lock of its own, so rendering must not run on two threads
 * at once.
 */
#include "engine/window/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

// A voice published this early in its clip has just begun: the device plays it from the start.
constexpr double JustBegunSeconds = 0.25;

// SDL counts bytes, Render counts sample frames: 8192 bytes are 1024 frames of two four-byte
// floats.
void Callback(void* device, Uint8* stream, int bytes) {
    static_cast<AudioDevice*>(device)->Render(reinterpret_cast<float*>(stream),
                                              bytes / static_cast<int>(sizeof(float) * AudioDevice::Channels));
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(int frequency) {
    if (_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); the game stays silent");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = Channels;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Set before the device opens, because the audio thread divides by it in Render.
    _frequency = frequency;
    // The final 0 allows no changes to the format, so SDL converts for the hardware and the
    // callback gets exactly the rate and layout asked for.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); the game stays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; callbacks start here.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDevice::Close() {
    if (!_device) return;
    // After this returns the callback no longer runs, so the members it uses may be destroyed.
    SDL_CloseAudioDevice(_device);
    _device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);    // The last one out lets SDL free what it holds (its bus connection).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void AudioDevice::Follow(const AudioFrame& published) {
    std::vector<Playing> next;
    // Each held voice can be claimed once, so two voices of the same clip keep separate positions.
    std::vector<bool> taken(_playing.size(), false);
    for (const AudioVoice& v : published.voices) {
        if (!v.clip || v.clip->Frequency() <= 0 || v.clip->Channels() <= 0) continue;
        // The same clip already sounding, the one nearest the published position.
        std::size_t best = _playing.size();
        double bestGap = 0;
        for (std::size_t i = 0; i < _playing.size(); ++i) {
            if (taken[i] || _playing[i].clip != v.clip) continue;
            double gap = std::abs(_playing[i].frame - v.frame);
            if (best == _playing.size() || gap < bestGap) best = i, bestGap = gap;
        }
        const double justBegun = JustBegunSeconds * v.clip->Frequency();
        Playing p;
        if (best < _playing.size()) {
            taken[best] = true;
            p = _playing[best];
        }
        // New, or played again from the start while the device still held the earlier play.
        if (best == _playing.size() || v.frame + justBegun < p.frame) {
            // For a clip at 48000 Hz the margin is 12000 frames. Held at 20000, a published 500
            // counts as a replay and starts at 0, while a published 10000 is mere drift and keeps
            // the held position. A matched voice that has finished stays done, so it does not
            // sound again while it is still published.
            p.clip = v.clip;
            p.frame = v.frame < justBegun ? 0 : v.frame;
            p.done = false;
        }
        p.volume = v.volume;
        p.pitch = v.pitch;
        p.loop = v.loop;
        next.push_back(std::move(p));
    }
    _playing = std::move(next);
}

void AudioDevice::Render(float* out, int frames) {
    // Voices are added onto the buffer, so it must start as silence.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * Channels, 0.0f);
    Follow(AudioMixer::Snapshot());
    for (Playing& p : _playing) {
        if (p.done || p.volume <= 0 || p.pitch <= 0) continue;
        const AudioClip& clip = *p.clip;
        const std::vector<float>& samples = clip.Samples();
        const int channels = clip.Channels();
        const double length = clip.SampleFrames();
        // Clip frames to advance per output frame: a 24000 Hz clip on a 48000 Hz device at pitch 1
        // moves by 0.5.
        const double step = static_cast<double>(clip.Frequency()) / _frequency * p.pitch;
        for (int f = 0; f < frames; ++f) {
            if (p.frame >= length) {
                if (!p.loop || length <= 0) {
                    p.done = true;
                    break;
                }
                // Keeps the overshoot so that the loop stays in time: position 100.5 in a clip of
                // 100 frames goes on at 0.5.
                p.frame = std::fmod(p.frame, length);
            }
            auto i0 = static_cast<std::size_t>(p.frame);
            // The last frame blends into the first when looping, else into itself, so no read
            // passes the end.
            std::size_t i1 = i0 + 1 < static_cast<std::size_t>(length) ? i0 + 1 : (p.loop ? 0 : i0);
            auto t = static_cast<float>(p.frame - static_cast<double>(i0));
            for (int c = 0; c < Channels; ++c) {
                // A mono clip feeds both outputs; channels beyond the second are not heard.
                auto ch = static_cast<std::size_t>(std::min(c, channels - 1));
                float a = samples[i0 * static_cast<std::size_t>(channels) + ch];
                float b = samples[i1 * static_cast<std::size_t>(channels) + ch];
                out[f * Channels + c] += (a + (b - a) * t) * p.volume;
            }
            p.frame += step;
        }
    }
    for (int i = 0; i < frames * Channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    {
        // The counter is atomic, yet it changes under the lock so that a waiter cannot miss the
        // signal between testing the count and going to sleep.
        std::lock_guard<std::mutex> guard(_waitLock);
        _rendered += static_cast<std::uint64_t>(frames);
    }
    _renderedSignal.notify_all();
}

// Returns whether the count was reached, false meaning that the time ran out first.
bool AudioDevice::WaitForRendered(std::uint64_t frames, int timeoutMilliseconds) {
    std::unique_lock<std::mutex> lock(_waitLock);
    return _renderedSignal.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                                    [&] { return _rendered.load() >= frames; });
}

}  // namespace engine
