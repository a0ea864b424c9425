/*
 * Writes a small synthetic clip to disk: one PNG per frame, an optional silent WAV, and a JSON
 * file that ties them together. Write makes the frames folder first, collects the relative names
 * as it goes, and saves the JSON last, when the files it lists are written.
 */
#include "tests/support/VideoFiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Texture.h"

namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lowest byte first, as WAV requires: 1000 is 0x3E8 and comes out as E8 03 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// 1000 Hz mono 16-bit silence.
std::vector<std::uint8_t> Wav(double seconds) {
    // The fraction of a sample is dropped: 0.5 s gives 500 samples, which are 1000 bytes of data.
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * 1000);
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the 8 bytes up to and including itself, so it is the other 36
    // header bytes plus the data: 1036 for 0.5 s.
    Put32(out, 36 + samples * 2);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 1000);
    // Bytes per second: 1000 samples of 2 bytes on one channel. It must change together with the
    // rate or the sample width.
    Put32(out, 2000);
    Put16(out, 2);
    Put16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, samples * 2);
    out.resize(out.size() + samples * 2, 0);
    return out;
}

}  // namespace

std::string VideoFiles::Write(const std::string& folder, const std::string& name, int frames, double frameRate, int width,
                              int height, double audioSeconds) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(folder) / name);
    nlohmann::json doc = {{"frameRate", frameRate}, {"width", width}, {"height", height}};
    // Made an array up front, so a clip of no frames still gets an empty list and not null.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < frames; ++i) {
        engine::Texture2D frame("frame", width, height);
        frame.SetPixels(std::vector<engine::Color32>(static_cast<std::size_t>(width * height), FrameColour(i)));
        const std::string relative = name + "/" + std::to_string(i) + ".png";
        WriteBytes(fs::path(folder) / relative, frame.EncodeToPng());
        list.push_back(relative);
    }
    doc["frames"] = list;
    if (audioSeconds > 0) {
        WriteBytes(fs::path(folder) / name / "sound.wav", Wav(audioSeconds));
        doc["audio"] = name + "/sound.wav";
    }
    const std::string path = (fs::path(folder) / (name + ".frames.json")).string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path) << doc.dump(1);
    return path;
}
