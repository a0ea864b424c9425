/*
 * Packs text as GZip inside Base64 and unpacks it again using zlib. Both directions return empty
 * input at once, so the empty text survives a round trip, and both release the zlib state before
 * they throw.
 */
#include "toolkit/ZipUtils.h"

#include <zlib.h>

#include <stdexcept>

#include "toolkit/Base64.h"

namespace Halvex {
namespace {
constexpr int kGzipWindow = 15 + 16;  // zlib's window bits plus 16: a GZip wrapper
}

std::string ZipUtils::gzip(std::string_view str) {
    if (str.empty()) return std::string(str);
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: the compressor did not start");
    // Sized for the worst case, so a single deflate call with Z_FINISH can complete.
    std::string packed(deflateBound(&z, static_cast<uLong>(str.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(str.data()));
    z.avail_in = static_cast<uInt>(str.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    int rc = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    // Any code but Z_STREAM_END means the stream is incomplete.
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: compression failed");
    return Base64::Encode(packed);
}

std::string ZipUtils::ungzip(std::string_view compressedStr) {
    if (compressedStr.empty()) return std::string(compressedStr);
    auto packed = Base64::Decode(compressedStr);
    if (!packed) throw std::runtime_error("ungzip: the text is no Base64");
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) throw std::runtime_error("ungzip: the decompressor did not start");
    z.next_in = reinterpret_cast<Bytef*>(packed->data());
    z.avail_in = static_cast<uInt>(packed->size());
    std::string out;
    char buffer[8192];
    int rc = Z_OK;
    // Each round yields up to 8192 bytes: a text of 20000 takes rounds of 8192, 8192 and 3616.
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw std::runtime_error("ungzip: the data is no GZip stream");
        }
        out.append(buffer, sizeof buffer - z.avail_out);
        // Input used up with room left in the buffer means the end is missing. A full buffer may
        // still have output pending, so the loop goes round again; if nothing was pending, inflate
        // reports an error and the check above throws.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            throw std::runtime_error("ungzip: the GZip stream is cut short");
        }
    }
    inflateEnd(&z);
    return out;
}

}  // namespace Halvex
