/*
 * Keeps a mutex-guarded list of reset callbacks and runs them, newest first, on request.
 */
#include "toolkit/Singleton.h"

#include <vector>

namespace Halvex::SingletonSupport {
namespace {
std::mutex g_resetMutex;
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterReset(std::function<void()> reset) {
    std::lock_guard lock(g_resetMutex);
    Resets().push_back(std::move(reset));
}

void ResetAllForTests() {
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(g_resetMutex);
        // Taking the list out first means the callbacks run without the lock, so one may register
        // again without blocking on itself.
        resets.swap(Resets());
    }
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace Halvex::SingletonSupport
