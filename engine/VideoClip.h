#pragma once
// A video in our own frame file, "<name>.frames.json":
//     {"frameRate": 12, "width": 160, "height": 90,
//      "frames": ["frames/000.png", "frames/001.png", ...], "audio": "sound.wav"}
// Frame and sound paths are relative to the frame file's folder and stay inside it. Every frame
// is a PNG of exactly width x height; "audio" (optional) is a PCM WAV file. The whole clip is
// decoded when it is read; anything that does not hold (a missing or oversized file, a bad
// number, a frame of another size, a damaged PNG or WAV) refuses the clip with the reason.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/AudioClip.h"
#include "engine/Texture.h"

namespace engine {

class VideoClip : public Asset {
public:
    static constexpr double MaxFrameRate = 120;
    static constexpr int MaxSide = 4096;
    static constexpr std::size_t MaxFrames = 36000;
    // Decoded pixels of all frames together.
    static constexpr std::size_t MaxPixels = std::size_t(64) << 20;
    static constexpr std::size_t MaxDescriptionBytes = std::size_t(1) << 20;
    static constexpr std::size_t MaxFileBytes = std::size_t(64) << 20;

    VideoClip(std::string name, double frameRate, int width, int height, std::vector<std::shared_ptr<Texture2D>> frames,
              std::shared_ptr<AudioClip> audio);

    double FrameRate() const { return _frameRate; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    std::size_t FrameCount() const { return _frames.size(); }
    // Seconds: the frame count over the frame rate.
    double Length() const { return static_cast<double>(_frames.size()) / _frameRate; }
    const std::shared_ptr<Texture2D>& Frame(std::size_t index) const { return _frames[index]; }
    // The frame shown at `time` seconds, clamped to the first and last.
    std::size_t FrameIndexAt(double time) const;
    // Null when the clip has no sound.
    const std::shared_ptr<AudioClip>& Audio() const { return _audio; }
    std::size_t MemorySize() const override;

    // Reads and decodes the frame file at `path`; null with the reason in `error`.
    static std::shared_ptr<VideoClip> ReadFile(const std::string& path, std::string* error = nullptr);

private:
    double _frameRate;
    int _width, _height;
    std::vector<std::shared_ptr<Texture2D>> _frames;
    std::shared_ptr<AudioClip> _audio;
};

}  // namespace engine
