/*
 * Checks a patch's trailing signature against the environment key and records the size and SHA-256
 * of an accepted body; nothing here runs or keeps the body itself.
 */
#include "platform/patch/PatchRuntime.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <iterator>
#include <mutex>

namespace patch {

namespace {

// Guards g_applied, the record that LoadAndApply adds to and Applied copies out.
std::mutex g_mutex;
std::vector<AppliedPatch> g_applied;

std::string Hex(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    // Each byte gives two digits, high half first: 0xA7 becomes a (10) and then 7.
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0F]);
    }
    return out;
}

}  // namespace

void PatchRuntime::LoadAndApply(std::istream& stream) {
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) throw PatchRefused("the patch stream could not be read");
    LoadAndApply(std::span<const std::uint8_t>(bytes));
}

void PatchRuntime::LoadAndApply(std::span<const std::uint8_t> bytes) {
    const char* key = std::getenv(kKeySetting);
    if (!key || !*key) throw PatchRefused("no patch key is set; the patch is refused");
    // The body must hold at least one byte: 32 bytes in all are refused, 33 leave a body of one.
    if (bytes.size() <= kSignatureSize) throw PatchRefused("the patch is too short to carry a signature");

    auto body = bytes.first(bytes.size() - kSignatureSize);
    auto signature = bytes.last(kSignatureSize);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    std::string keyText(key);
    if (!HMAC(EVP_sha256(), keyText.data(), static_cast<int>(keyText.size()), body.data(), body.size(), mac, &macSize) ||
        macSize != kSignatureSize)
        throw PatchRefused("the patch signature could not be computed");
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how
    // much of a signature matched.
    if (CRYPTO_memcmp(mac, signature.data(), kSignatureSize) != 0)
        throw PatchRefused("the patch signature does not match; the patch is refused");

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    if (!EVP_Digest(body.data(), body.size(), digest, &digestSize, EVP_sha256(), nullptr))
        throw PatchRefused("the patch digest could not be computed");
    // Reached only by an accepted patch, since each refusal above throws; the lock covers just the
    // record, not the hashing.
    std::lock_guard lock(g_mutex);
    g_applied.push_back({body.size(), Hex(digest, digestSize)});
}

std::vector<AppliedPatch> PatchRuntime::Applied() {
    std::lock_guard lock(g_mutex);
    return g_applied;
}

void PatchRuntime::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_applied.clear();
}

}  // namespace patch
