#pragma once
// The code-patch runtime. It never runs code from a file: it checks that a patch was signed
// with the studio's patch key and keeps a record of the patches it accepted. A patch it
// refuses is reported by throwing PatchRefused.
//
// File form: the patch body followed by the 32-byte HMAC-SHA256 of the body under the key.
// The key is the setting TILEGAME_PATCH_KEY (environment), read as text. Its default is
// unset, and without a key every patch is refused. The key is never logged.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace patch {

class PatchRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the runtime remembers of an accepted patch.
struct AppliedPatch {
    std::size_t bodySize = 0;
    std::string sha256;  // lower-case hex of the body
};

class PatchRuntime {
public:
    static constexpr const char* kKeySetting = "TILEGAME_PATCH_KEY";
    static constexpr std::size_t kSignatureSize = 32;

    // Reads the whole stream, checks it and records it; throws PatchRefused when refused.
    static void LoadAndApply(std::istream& stream);
    static void LoadAndApply(std::span<const std::uint8_t> bytes);

    static std::vector<AppliedPatch> Applied();
    static void ResetForTests();
};

}  // namespace patch
