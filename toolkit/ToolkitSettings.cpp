/*
 * Holds the key text, IV and time host in one record guarded by g_mutex. Each public function
 * takes the lock and then works through Current or LoadLocked, which expect it to be held already
 * and must not lock again. The first access loads the values, and the getters return copies, so
 * nothing refers to the record after the lock is released.
 */
#include "toolkit/ToolkitSettings.h"

#include <cstdlib>
#include <mutex>

#include "engine/Log.h"

#ifndef HALVEX_DEFAULT_AES_KEY
#define HALVEX_DEFAULT_AES_KEY "Qm8!Tz2@bvnw57"
#endif
#ifndef HALVEX_DEFAULT_AES_IV
#define HALVEX_DEFAULT_AES_IV "a73c91e45b0fd268c37a1e94b52df086"
#endif
#ifndef HALVEX_DEFAULT_TIME_HOST
#define HALVEX_DEFAULT_TIME_HOST ""
#endif

namespace Halvex {
namespace {

struct Values {
    std::string key, iv, timeHost;
};

std::mutex g_mutex;
bool g_loaded = false;
Values g_values;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 32 hex digits to 16 bytes; false when the text is anything else.
bool ParseIv(const std::string& hex, std::string& out) {
    if (hex.size() != 32) return false;
    // Collected apart from out, which therefore stays untouched on failure; LoadLocked relies on
    // this to keep the built-in IV.
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The first digit is the high half: "1f" becomes 1 * 16 + 15 = 31.
        bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
    out = std::move(bytes);
    return true;
}

void LoadLocked(const std::function<const char*(const char*)>& lookup) {
    // Filled completely before it replaces g_values, so a lookup that throws leaves the previous
    // settings in place.
    Values v;
    v.key = HALVEX_DEFAULT_AES_KEY;
    ParseIv(HALVEX_DEFAULT_AES_IV, v.iv);
    v.timeHost = HALVEX_DEFAULT_TIME_HOST;
    if (const char* key = lookup("HALVEX_AES_KEY"); key) {
        if (*key) v.key = key;
        else engine::Log::Error("[ToolkitSettings] HALVEX_AES_KEY is empty; the built-in key stays");
    }
    if (const char* iv = lookup("HALVEX_AES_IV"); iv && !ParseIv(iv, v.iv))
        engine::Log::Error("[ToolkitSettings] HALVEX_AES_IV is not 32 hex digits; the built-in IV stays");
    // Unlike the key, an empty host is accepted, since it switches the time service off.
    if (const char* host = lookup("HALVEX_TIME_HOST"); host) v.timeHost = host;
    g_values = std::move(v);
    g_loaded = true;
}

const Values& Current() {
    if (!g_loaded) LoadLocked([](const char* name) { return std::getenv(name); });
    return g_values;
}

}  // namespace

std::string ToolkitSettings::AesKeyText() {
    std::lock_guard lock(g_mutex);
    return Current().key;
}

std::string ToolkitSettings::AesIv() {
    std::lock_guard lock(g_mutex);
    return Current().iv;
}

std::string ToolkitSettings::TimeServiceHost() {
    std::lock_guard lock(g_mutex);
    return Current().timeHost;
}

void ToolkitSettings::SetTimeServiceHost(std::string host) {
    std::lock_guard lock(g_mutex);
    // Forces the first load now; otherwise a later getter would run it and overwrite the host set
    // here.
    Current();
    g_values.timeHost = std::move(host);
}

void ToolkitSettings::Load(const std::function<const char*(const char*)>& lookup) {
    std::lock_guard lock(g_mutex);
    // An empty function means the environment. Reloading also discards a host given through
    // SetTimeServiceHost.
    LoadLocked(lookup ? lookup : [](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace Halvex
