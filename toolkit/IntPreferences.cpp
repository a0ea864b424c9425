/*
 * Holds the process-wide settings store behind a mutex and creates the key-value one on first use.
 */
#include "toolkit/IntPreferences.h"

#include <mutex>

#include "engine/KeyValueStore.h"

namespace Halvex {
namespace {
std::mutex g_mutex;
std::shared_ptr<IntPreferences> g_current;
}  // namespace

// The mutex guards only the lookup. The reference owns nothing, so it stays valid only while the
// store remains installed or is held elsewhere.
IntPreferences& IntPreferences::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_current) g_current = std::make_shared<KeyValueIntPreferences>();
    return *g_current;
}

void IntPreferences::Use(std::shared_ptr<IntPreferences> store) {
    std::lock_guard lock(g_mutex);
    g_current = std::move(store);
}

// Clearing the pointer makes the next Current() build a fresh default store.
void IntPreferences::ResetForTests() { Use(nullptr); }

bool KeyValueIntPreferences::HasKey(const std::string& key) const { return engine::KeyValueStore::Main()->HasKey(key); }

int KeyValueIntPreferences::GetInt(const std::string& key, int defaultValue) const {
    return engine::KeyValueStore::Main()->GetInt(key, defaultValue);
}

void KeyValueIntPreferences::SetInt(const std::string& key, int value) { engine::KeyValueStore::Main()->SetInt(key, value); }

}  // namespace Halvex
