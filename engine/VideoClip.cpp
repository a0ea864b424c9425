/*
 * Loads a clip from a JSON description that names a frame rate, a size, PNG frames and an optional
 * WAV, and maps a play time to a frame index. The description's fields and limits are checked
 * first, and only then are frames read and decoded one after another. Loading is all or nothing,
 * as the first failure reports its reason and gives a null clip. Paths in the description are
 * taken relative to its own folder.
 */
#include "engine/VideoClip.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Returns false so that a failed check can report and leave in one statement; callers that don't
// want the reason pass null.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// The whole file, when it is a regular file of at most `limit` bytes.
bool ReadLimited(const fs::path& path, std::size_t limit, Bytes& out, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Fail(error, "no file " + path.string());
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return Fail(error, "cannot read " + path.string());
    // The size is tested before the buffer is allocated, so an oversized file is turned away
    // without claiming memory for it.
    if (size > limit) return Fail(error, path.string() + " is larger than " + std::to_string(limit) + " bytes");
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size())))
        return Fail(error, "cannot read " + path.string());
    return true;
}

// A relative path that stays inside the frame file's folder.
bool InsideFolder(const std::string& relative) {
    if (relative.empty() || relative.find('\0') != std::string::npos) return false;
    fs::path p(relative);
    // On Windows "C:a" has a root name and "/a" a root directory without either being absolute,
    // hence three tests.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole parts are compared, so "a..b" passes, but "a/../b" is refused although it would end up
    // inside.
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

bool ReadWhole(const nlohmann::json& doc, const char* key, long low, long high, long& out, std::string* error) {
    auto it = doc.find(key);
    // A JSON 640.0 is refused, since it is held as a floating-point number. Both limits are
    // themselves allowed.
    if (it == doc.end() || !it->is_number_integer()) return Fail(error, std::string("\"") + key + "\" is not a whole number");
    const long long v = it->get<long long>();
    if (v < low || v > high)
        return Fail(error, std::string("\"") + key + "\" is outside " + std::to_string(low) + ".." + std::to_string(high));
    out = static_cast<long>(v);
    return true;
}

}  // namespace

// Takes its arguments as they are; the checks are in ReadFile. A caller building a clip directly
// must pass non-null frames, because MemorySize follows each one, while the audio may be null.
VideoClip::VideoClip(std::string name, double frameRate, int width, int height,
                     std::vector<std::shared_ptr<Texture2D>> frames, std::shared_ptr<AudioClip> audio)
    : Asset(std::move(name)), _frameRate(frameRate), _width(width), _height(height), _frames(std::move(frames)),
      _audio(std::move(audio)) {}

std::size_t VideoClip::FrameIndexAt(double time) const {
    // Written as a negation so that NaN goes to frame 0 too, like zero and negative times.
    if (_frames.empty() || !(time > 0)) return 0;
    const double index = std::floor(time * _frameRate);
    // Compared as doubles before the cast, since a huge or infinite time wouldn't fit an index.
    // With 4 frames at 10 a second, 0.25 seconds gives 2.5 and so frame 2, while 9 seconds stays
    // on frame 3.
    if (index >= static_cast<double>(_frames.size() - 1)) return _frames.size() - 1;
    return static_cast<std::size_t>(index);
}

std::size_t VideoClip::MemorySize() const {
    std::size_t bytes = sizeof(*this);
    for (const auto& f : _frames) bytes += f->MemorySize();
    if (_audio) bytes += _audio->MemorySize();
    return bytes;
}

std::shared_ptr<VideoClip> VideoClip::ReadFile(const std::string& path, std::string* error) {
    Bytes text;
    if (!ReadLimited(path, MaxDescriptionBytes, text, error)) return nullptr;
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Fail(error, path + " is not a JSON object");
        return nullptr;
    }
    auto rate = doc.find("frameRate");
    if (rate == doc.end() || !rate->is_number()) {
        Fail(error, "\"frameRate\" is not a number");
        return nullptr;
    }
    const double frameRate = rate->get<double>();
    if (!std::isfinite(frameRate) || frameRate <= 0 || frameRate > MaxFrameRate) {
        Fail(error, "\"frameRate\" is outside 0..120");
        return nullptr;
    }
    long width = 0, height = 0;
    if (!ReadWhole(doc, "width", 1, MaxSide, width, error) || !ReadWhole(doc, "height", 1, MaxSide, height, error))
        return nullptr;
    auto list = doc.find("frames");
    if (list == doc.end() || !list->is_array() || list->empty() || list->size() > MaxFrames) {
        Fail(error, "\"frames\" is not a list of 1 to " + std::to_string(MaxFrames) + " paths");
        return nullptr;
    }
    // Checked on the declared size before any PNG is opened: 100 frames of 640 x 360 count as
    // 23,040,000 pixels.
    if (list->size() * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > MaxPixels) {
        Fail(error, "the frames hold more than " + std::to_string(MaxPixels) + " pixels");
        return nullptr;
    }
    const fs::path folder = fs::path(path).parent_path();
    std::vector<std::shared_ptr<Texture2D>> frames;
    frames.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "frame " + std::to_string(i);
        if (!entry.is_string() || !InsideFolder(entry.get<std::string>())) {
            Fail(error, where + " is not a path inside the clip's folder");
            return nullptr;
        }
        Bytes png;
        if (!ReadLimited(folder / entry.get<std::string>(), MaxFileBytes, png, error)) return nullptr;
        std::string why;
        auto frame = Texture2D::DecodePng(entry.get<std::string>(), png, &why);
        if (!frame) {
            Fail(error, where + " (" + entry.get<std::string>() + "): " + why);
            return nullptr;
        }
        // The pixel total above was worked out from the declared size, so each frame has to match
        // it.
        if (frame->Width() != width || frame->Height() != height) {
            Fail(error, where + " is " + std::to_string(frame->Width()) + "x" + std::to_string(frame->Height()) + ", not " +
                            std::to_string(width) + "x" + std::to_string(height));
            return nullptr;
        }
        frames.push_back(std::move(frame));
    }
    std::shared_ptr<AudioClip> audio;
    // A missing or null entry means a clip without sound, but a named sound that fails to load
    // fails the whole clip.
    if (auto sound = doc.find("audio"); sound != doc.end() && !sound->is_null()) {
        if (!sound->is_string() || !InsideFolder(sound->get<std::string>())) {
            Fail(error, "\"audio\" is not a path inside the clip's folder");
            return nullptr;
        }
        Bytes wav;
        if (!ReadLimited(folder / sound->get<std::string>(), MaxFileBytes, wav, error)) return nullptr;
        std::string why;
        audio = AudioClip::DecodeWav(sound->get<std::string>(), wav, &why);
        if (!audio) {
            Fail(error, "the audio (" + sound->get<std::string>() + "): " + why);
            return nullptr;
        }
    }
    return std::make_shared<VideoClip>(fs::path(path).filename().string(), frameRate, static_cast<int>(width),
                                       static_cast<int>(height), std::move(frames), std::move(audio));
}

}  // namespace engine
