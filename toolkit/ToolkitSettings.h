#pragma once
// The toolkit's settings: the default AES key text and IV and the network time host. The
// defaults come from the build (HALVEX_DEFAULT_* definitions); at first use the environment
// may override them (HALVEX_AES_KEY, HALVEX_AES_IV as 32 hex digits, HALVEX_TIME_HOST), and
// the shipped config may set the time host. The key and IV are secrets: never log them.
#include <functional>
#include <string>

namespace Halvex {

class ToolkitSettings {
public:
    // The default AES key text (its MD5 digest is the key).
    static std::string AesKeyText();
    // The 16 bytes of the default AES IV.
    static std::string AesIv();
    // Host (and port) of the network time service; empty: none, the device clock answers.
    static std::string TimeServiceHost();
    static void SetTimeServiceHost(std::string host);

    // Reads the settings again from the build's defaults and `lookup` (by default the
    // environment). A value that does not fit is logged by name only and the default stays.
    static void Load(const std::function<const char*(const char*)>& lookup);
};

}  // namespace Halvex
