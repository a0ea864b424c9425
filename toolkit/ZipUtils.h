#pragma once
// Text packed as GZip (RFC 1952) in Base64, and back. Errors go to the caller.
#include <string>
#include <string_view>

namespace Halvex {

class ZipUtils {
public:
    // The empty text comes back unchanged.
    static std::string gzip(std::string_view str);
    // Throws std::runtime_error for text that is no Base64 or no GZip stream.
    static std::string ungzip(std::string_view compressedStr);
};

}  // namespace Halvex
