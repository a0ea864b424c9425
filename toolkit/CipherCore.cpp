/*
 * Runs a whole text through AES-128 or DES in one call and returns raw bytes. RunCipher picks the
 * cipher, checks key and IV against the sizes OpenSSL reports for it, then goes through init,
 * update and final, turning each refusal into an exception. The DES cipher is fetched once from a
 * private library context that later calls share.
 */
#include "toolkit/CipherCore.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <mutex>

namespace Halvex::detail {
namespace {

// DES lives in OpenSSL 3's legacy provider; it is loaded into a library context of its own so
// the rest of the process keeps the default set of algorithms.
struct LegacyContext {
    OSSL_LIB_CTX* context = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* standard = nullptr;
    EVP_CIPHER* des = nullptr;
    LegacyContext() {
        context = OSSL_LIB_CTX_new();
        if (!context) return;
        // An explicit load turns off OpenSSL's automatic load of the default provider, so both are
        // named here.
        legacy = OSSL_PROVIDER_load(context, "legacy");
        standard = OSSL_PROVIDER_load(context, "default");
        des = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
    }
    ~LegacyContext() {
        // Released in the order cipher, providers, context, because the first two belong to the
        // context.
        EVP_CIPHER_free(des);
        if (legacy) OSSL_PROVIDER_unload(legacy);
        if (standard) OSSL_PROVIDER_unload(standard);
        OSSL_LIB_CTX_free(context);
    }
};

const EVP_CIPHER* Des() {
    // Built on the first DES call, once even with several threads. A failed load is not tried
    // again: des stays null and RunCipher throws each time.
    static LegacyContext legacy;
    return legacy.des;
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

std::string RunCipher(BlockCipher cipher, std::string_view key, std::string_view iv, std::string_view data, bool encrypt) {
    const EVP_CIPHER* evp = cipher == BlockCipher::Aes128Cbc ? EVP_aes_128_cbc() : Des();
    if (!evp) throw std::runtime_error("The cipher is not available.");
    if (key.size() != static_cast<std::size_t>(EVP_CIPHER_get_key_length(evp)))
        throw std::invalid_argument("The key is not the size this cipher needs.");
    if (iv.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(evp)))
        throw std::invalid_argument("The IV is not the size of the cipher's block.");
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("The cipher could not start.");
    auto* k = reinterpret_cast<const unsigned char*>(key.data());
    auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), evp, nullptr, k, v, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("The cipher could not start.");
    // Padding adds at most one block: with AES, 16 bytes encrypt to 32 and 5 bytes to 16.
    std::string out(data.size() + static_cast<std::size_t>(EVP_CIPHER_get_block_size(evp)), '\0');
    int written = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1)
        throw std::runtime_error("The cipher refused the data.");
    // The last block is held back until this call, so when decrypting, wrong padding or a length
    // that is not whole blocks shows up here.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1)
        throw std::runtime_error(encrypt ? "The cipher failed." : "The padding is wrong: a wrong key or damaged cipher text.");
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace Halvex::detail
