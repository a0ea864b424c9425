/*
 * Turns the bytes of WAV and Ogg Vorbis files into clips of interleaved float samples. Read picks
 * a file by its extension and hands the bytes to a decoder, which returns a clip, or null with a
 * reason in the optional error text. Nothing is kept between calls.
 */
#include "engine/AudioClip.h"

#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/Log.h"

namespace engine {
namespace {

// Put together byte by byte, so alignment and the machine's byte order do not matter. These
// helpers check no bounds: the caller makes sure the bytes are there.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
bool Tag(const Bytes& b, std::size_t at, const char* tag) { return std::memcmp(b.data() + at, tag, 4) == 0; }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::string name, const Bytes& wav, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    if (wav.size() < 12 || !Tag(wav, 0, "RIFF") || !Tag(wav, 8, "WAVE")) return fail("not a WAV file");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= wav.size()) {
        std::uint32_t size = U32(wav, at + 4);
        std::size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap; the reads
        // inside the chunk below rely on this check.
        if (size > wav.size() - body) return fail("a chunk runs past the end of the file");
        if (Tag(wav, at, "fmt ")) {
            if (size < 16) return fail("short format chunk");
            format = U16(wav, body);
            channels = U16(wav, body + 2);
            rate = U32(wav, body + 4);
            bits = U16(wav, body + 14);
            // Two bytes at offset 24 need a chunk of at least 26; a shorter one keeps 0xFFFE and
            // is refused at its sound data.
            if (format == 0xFFFE && size >= 26) format = U16(wav, body + 24);  // extensible: the sub-format
            haveFormat = true;
        } else if (Tag(wav, at, "data")) {
            if (!haveFormat) return fail("sound data before its format");
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool flt = format == 3 && bits == 32;
            if (!pcm && !flt) return fail("not PCM or float samples");
            if (channels == 0 || channels > 16 || rate == 0 || rate > 384000) return fail("format out of range");
            const std::size_t width = bits / 8;
            // Drops a partial last frame: 10 bytes of 16-bit stereo give 10 / 2 / 2 * 2 = 4
            // samples, and the last 2 bytes go unused.
            const std::size_t count = size / width / channels * channels;
            std::vector<float> samples(count);
            for (std::size_t i = 0; i < count; ++i) {
                std::size_t p = body + i * width;
                float v = 0;
                if (flt) {
                    std::uint32_t u = U32(wav, p);
                    std::memcpy(&v, &u, 4);
                } else if (bits == 8) {
                    // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes
                    // 0.992.
                    v = (static_cast<int>(wav[p]) - 128) / 128.0f;
                } else if (bits == 16) {
                    v = static_cast<std::int16_t>(U16(wav, p)) / 32768.0f;
                } else if (bits == 24) {
                    // The three bytes fill the top of the word, so its sign bit is the sample's;
                    // the shift back by 8 then extends the sign, and FF FF FF comes out as -1 /
                    // 8388608.
                    std::int32_t s = static_cast<std::int32_t>((wav[p] << 8) | (wav[p + 1] << 16) | (static_cast<std::uint32_t>(wav[p + 2]) << 24));
                    v = static_cast<float>(s >> 8) / 8388608.0f;
                } else {
                    v = static_cast<float>(static_cast<std::int32_t>(U32(wav, p))) / 2147483648.0f;
                }
                samples[i] = v;
            }
            return std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples));
        }
        // Chunks are padded to an even length, which their size leaves out: a 5-byte body moves on
        // by 6.
        at = body + size + (size & 1);
    }
    return fail("no sound data");
}

std::shared_ptr<AudioClip> AudioClip::DecodeOgg(std::string name, const Bytes& ogg, std::string* error) {
    if (ogg.empty() || ogg.size() > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(ogg.data()),
                                                static_cast<int>(ogg.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm || channels <= 0 || rate <= 0) {
        std::free(pcm);
        if (error) *error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    // The decoder counts frames per channel, so its buffer holds frames times channels values.
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = pcm[i] / 32768.0f;
    std::free(pcm);
    return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Read(const AssetFiles& files, const std::string& path) {
    struct Format {
        const char* extension;
        std::shared_ptr<AudioClip> (*decode)(std::string, const Bytes&, std::string*);
    };
    for (const Format& f : {Format{".wav", &DecodeWav}, Format{".ogg", &DecodeOgg}}) {
        std::optional<Bytes> bytes = files.Read(path + f.extension);
        // Only a missing file leads on to the next extension; a .wav that fails to decode gives
        // null even when an .ogg lies beside it.
        if (!bytes) continue;
        std::string error;
        auto clip = f.decode(AssetNameOf(path), *bytes, &error);
        if (!clip) Log::Error("Resources: cannot read " + path + f.extension + " from " + files.Describe() + ": " + error);
        return clip;
    }
    return nullptr;
}

}  // namespace engine
