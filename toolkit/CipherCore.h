#pragma once
// The block ciphers under AesUtil and DESUtil, through OpenSSL: CBC mode with PKCS#7 padding.
#include <stdexcept>
#include <string>
#include <string_view>

namespace Halvex::detail {

enum class BlockCipher { Aes128Cbc, DesCbc };

// Raises std::invalid_argument for a key or IV of the wrong size and std::runtime_error for
// what the cipher refuses (bad padding, a length that is not whole blocks).
std::string RunCipher(BlockCipher cipher, std::string_view key, std::string_view iv, std::string_view data, bool encrypt);

}  // namespace Halvex::detail
