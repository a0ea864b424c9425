/*
 * Enciphers and deciphers bytes with XXTEA, optionally carried as Base64, and holds the current
 * hot-update key. Data becomes little-endian 32-bit words with the byte length as an extra last
 * word, is mixed in place and becomes bytes again; decryption undoes this and uses the length to
 * drop the padding. A failed decryption gives an empty optional, which is distinct from an empty
 * result. The key is shared between threads and is read and replaced under one lock.
 */
#include "game/core/EncryptUtil.h"

#include <openssl/evp.h>

#include <mutex>

#include "game/core/FileUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

using Bytes = XXTEA::Bytes;

constexpr const char* kDefaultHotUpdateKey = "Rob_Pel";
std::mutex g_keyLock;
std::string g_hotUpdateKey = kDefaultHotUpdateKey;

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Exactly 16 bytes, so that the key makes the four words Mx indexes: a shorter key is filled with
// zeros, and bytes past the 16th play no part.
Bytes FixKey(const Bytes& key) {
    Bytes k(key);
    k.resize(16, 0);
    return k;
}

std::vector<std::uint32_t> ToWords(const Bytes& data, bool includeLength) {
    std::size_t n = (data.size() + 3) / 4;
    std::vector<std::uint32_t> v(includeLength ? n + 1 : n, 0);
    for (std::size_t i = 0; i < data.size(); ++i) v[i >> 2] |= static_cast<std::uint32_t>(data[i]) << ((i & 3) << 3);
    if (includeLength) v[n] = static_cast<std::uint32_t>(data.size());
    return v;
}

std::optional<Bytes> ToBytes(const std::vector<std::uint32_t>& v, bool includeLength) {
    std::size_t n = v.size() * 4;
    if (includeLength) {
        if (v.empty()) return std::nullopt;
        std::size_t m = v.back();
        n -= 4;
        // The length must fit the words before it with fewer than four bytes of padding: 12 bytes
        // leave 8 for data, so only 5 to 8 pass. A wrong key usually fails here, because the
        // length comes out garbled.
        if (m + 3 < n || m > n) return std::nullopt;
        n = m;
    }
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(v[i >> 2] >> ((i & 3) << 3));
    return out;
}

std::uint32_t Mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e,
                 const std::vector<std::uint32_t>& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void EncryptWords(std::vector<std::uint32_t>& v, const std::vector<std::uint32_t>& k) {
    std::size_t n = v.size() - 1;
    // Must come before n is used, since n wraps around for an empty v; a single word is left
    // unchanged.
    if (v.size() < 2) return;
    std::uint32_t z = v[n], y, sum = 0;
    // Short data gets more rounds: 3 words take 6 + 52 / 3 = 23, and 53 or more take 6.
    for (std::size_t q = 6 + 52 / (n + 1); q > 0; --q) {
        sum += XXTEA::Delta;
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t p;
        for (p = 0; p < n; ++p) {
            y = v[p + 1];
            z = v[p] += Mx(sum, y, z, p, e, k);
        }
        y = v[0];
        z = v[n] += Mx(sum, y, z, p, e, k);
    }
}

void DecryptWords(std::vector<std::uint32_t>& v, const std::vector<std::uint32_t>& k) {
    std::size_t n = v.size() - 1;
    if (v.size() < 2) return;
    std::size_t q = 6 + 52 / (n + 1);
    // Starts at the sum the last encryption round used, wrapped to 32 bits, and counts down to 0,
    // so the rounds and the words within them are undone in reverse order.
    std::uint32_t z, y = v[0], sum = static_cast<std::uint32_t>(q * XXTEA::Delta);
    for (; sum != 0; sum -= XXTEA::Delta) {
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t p;
        for (p = n; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= Mx(sum, y, z, p, e, k);
        }
        z = v[n];
        y = v[0] -= Mx(sum, y, z, p, e, k);
    }
}

std::string ToBase64(const Bytes& data) {
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    // The encoder also writes a closing zero byte, which lands on the string's own terminator.
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<Bytes> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return Bytes();
    Bytes out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The block decoder counts the padding as zero bytes.
    std::size_t pad = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    // "QQ==" decodes to 3 bytes, less 2 for the padding, which leaves 1.
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

}  // namespace

Bytes XXTEA::Encrypt(const Bytes& data, const Bytes& key) {
    if (data.empty()) return data;
    std::vector<std::uint32_t> v = ToWords(data, true);
    EncryptWords(v, ToWords(FixKey(key), false));
    // Without a length to check, ToBytes cannot fail, so the dereference holds. 5 bytes of data
    // give 12: two words and the length.
    return *ToBytes(v, false);
}

Bytes XXTEA::Encrypt(const Bytes& data, std::string_view key) { return Encrypt(data, ToBytes(key)); }
Bytes XXTEA::Encrypt(std::string_view data, std::string_view key) { return Encrypt(ToBytes(data), ToBytes(key)); }

std::optional<Bytes> XXTEA::Decrypt(const Bytes& data, const Bytes& key) {
    if (data.empty()) return data;
    std::vector<std::uint32_t> v = ToWords(data, false);
    DecryptWords(v, ToWords(FixKey(key), false));
    return ToBytes(v, true);
}

std::optional<Bytes> XXTEA::Decrypt(const Bytes& data, std::string_view key) { return Decrypt(data, ToBytes(key)); }

std::string XXTEA::EncryptToBase64String(const Bytes& data, std::string_view key) { return ToBase64(Encrypt(data, key)); }
std::string XXTEA::EncryptToBase64String(std::string_view data, std::string_view key) {
    return ToBase64(Encrypt(data, key));
}

std::optional<Bytes> XXTEA::DecryptBase64String(std::string_view data, std::string_view key) {
    std::optional<Bytes> raw = FromBase64(data);
    if (!raw) return std::nullopt;
    return Decrypt(*raw, key);
}

std::optional<std::string> XXTEA::DecryptToString(const Bytes& data, std::string_view key) {
    std::optional<Bytes> plain = Decrypt(data, key);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::optional<std::string> XXTEA::DecryptBase64StringToString(std::string_view data, std::string_view key) {
    std::optional<Bytes> plain = DecryptBase64String(data, key);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::string EncryptUtil::HOT_UPDATE_LIBRARY_ENCRYPT_KEY() {
    std::lock_guard lock(g_keyLock);
    // The copy is made under the lock, so a later change does not touch what the caller holds.
    return g_hotUpdateKey;
}

void EncryptUtil::SetHotUpdateLibraryEncryptKey(std::string key) {
    std::lock_guard lock(g_keyLock);
    g_hotUpdateKey = std::move(key);
}

// Works in place: the file's content is replaced by its enciphered form, so each further call on a
// non-empty file adds another layer. When the content cannot be read, that is logged and nothing
// is written.
void EncryptUtil::XXTEADecrypt(const std::string& path, std::string_view key) {
    std::optional<FileUtils::Bytes> content = FileUtils::ReadAllBytes(path);
    if (!content) {
        LogManager::LogErrorFormat("{0} not exist ", path);
        return;
    }
    // Enciphered, not deciphered: see the header.
    FileUtils::WriteAllBytes(path, XXTEA::Encrypt(*content, key));
}

std::optional<std::vector<std::uint8_t>> EncryptUtil::DESDecrypt(const std::vector<std::uint8_t>&) { return std::nullopt; }

// Leaves the locking to the setter, since one thread must not lock a std::mutex twice.
void EncryptUtil::ResetForTests() { SetHotUpdateLibraryEncryptKey(kDefaultHotUpdateKey); }
