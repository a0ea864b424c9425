/*
 * Keeps the settings that were found and not empty in one map behind a mutex; Apply fills that map
 * on its first call and then overwrites a field only when its setting is there.
 */
#include "game/data/ConfigSettings.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

std::mutex g_mutex;
bool g_loaded = false;
std::map<std::string, std::string, std::less<>> g_values;

void LoadLocked(const std::function<const char*(const char*)>& lookup) {
    g_values.clear();
    for (const char* name : {ConfigSettings::SocialAppSecret, ConfigSettings::MediationKey, ConfigSettings::AnalyticsKey,
                             ConfigSettings::AttributionKey, ConfigSettings::ChannelRegKey}) {
        // An unset or empty variable gets no entry, so the field keeps its shipped value.
        if (const char* value = lookup(name); value && *value) g_values.emplace(name, value);
    }
    g_loaded = true;
}

}  // namespace

void ConfigSettings::Apply(const char* setting, std::string& field) {
    std::lock_guard lock(g_mutex);
    // Checked under the lock, so two threads' first calls cannot both load.
    if (!g_loaded) LoadLocked([](const char* name) { return std::getenv(name); });
    if (auto it = g_values.find(setting); it != g_values.end()) field = it->second;
}

void ConfigSettings::Load(const std::function<const char*(const char*)>& lookup) {
    std::lock_guard lock(g_mutex);
    LoadLocked(lookup ? lookup : [](const char* name) -> const char* { return std::getenv(name); });
}

void ConfigSettings::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_values.clear();
    g_loaded = false;
}
