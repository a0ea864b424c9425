#include "toolkit/IntPreferences.h"

namespace Halvex {
namespace {
std::mutex g_mutex;
std::shared_ptr<IntPreferences> g_current;
}  // namespace

IntPreferences& IntPreferences::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_current) g_current = std::make_shared<MemoryIntPreferences>();
    return *g_current;
}

void IntPreferences::Use(std::shared_ptr<IntPreferences> store) {
    std::lock_guard lock(g_mutex);
    g_current = std::move(store);
}

void IntPreferences::ResetForTests() { Use(nullptr); }

bool MemoryIntPreferences::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.count(key) != 0;
}

int MemoryIntPreferences::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void MemoryIntPreferences::SetInt(const std::string& key, int value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
}

}  // namespace Halvex
