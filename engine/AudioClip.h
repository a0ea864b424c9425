#pragma once
// Sound clips: PCM WAV files (8, 16 or 32-bit integer, or 32-bit float; any channel count) and
// Ogg Vorbis files, decoded to float samples, interleaved by channel. A path is tried as ".wav"
// first, then ".ogg".
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
        : Asset(std::move(name)), _frequency(frequency), _channels(channels), _samples(std::move(samples)) {}
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    // Sample frames (one sample per channel each).
    int SampleFrames() const { return _channels > 0 ? static_cast<int>(_samples.size() / _channels) : 0; }
    // Seconds.
    float Length() const { return _frequency > 0 ? static_cast<float>(SampleFrames()) / _frequency : 0.0f; }
    const std::vector<float>& Samples() const { return _samples; }
    std::size_t MemorySize() const override { return sizeof(*this) + _samples.size() * sizeof(float); }

    // Null (with `error`) for bytes that are not a PCM WAV file.
    static std::shared_ptr<AudioClip> DecodeWav(std::string name, const Bytes& wav, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> DecodeOgg(std::string name, const Bytes& ogg, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> Read(const AssetFiles& files, const std::string& path);

private:
    int _frequency, _channels;
    std::vector<float> _samples;
};

}  // namespace engine
