/*
 * Keeps the reset callbacks that the singleton bases hand in and writes the log lines for their
 * failures. RegisterReset appends to one list under g_resetMutex; ResetAllForTests takes the whole
 * list and runs it backwards.
 */
#include "game/core/Singleton.h"

#include <vector>

#include "game/frame/log/LogManager.h"

namespace SingletonSupport {
namespace {
std::mutex g_resetMutex;
// Built on first use, so a singleton created during static initialisation elsewhere can already
// register. Callers hold g_resetMutex.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void CreationFailed(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogManager::LogException(e);
    } catch (...) {
        LogManager::LogException("unknown exception while creating a singleton");
    }
}

void PersistentDestroyedWarning(const std::string& fullTypeName) {
    LogManager::LogWarning("[Singleton] Instance '", fullTypeName,
                           "' already destroyed on application quit. Won't create again - returning null.");
}

void PersistentTooManyError() {
    LogManager::LogError(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
        "might fix it.");
}

void RegisterReset(std::function<void()> reset) {
    std::lock_guard lock(g_resetMutex);
    Resets().push_back(std::move(reset));
}

void ResetAllForTests() {
    std::vector<std::function<void()>> resets;
    {
        // Swapping frees the lock before the callbacks run: one that registers again would
        // otherwise lock this non-recursive mutex twice.
        std::lock_guard lock(g_resetMutex);
        resets.swap(Resets());
    }
    // Newest first, so a service made by another goes before the one that made it.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace SingletonSupport
