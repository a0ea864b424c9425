// The console store's race check, built alone under ThreadSanitizer (tests/tsan/Run.sh).
#include <cstdio>

#include "tests/game/debug/BoundedLogRace.h"

int main() {
    for (int round = 0; round < 20; ++round) {
        std::string fault = boundedlograce::Run();
        if (!fault.empty()) {
            std::fprintf(stderr, "BoundedLogRace: %s\n", fault.c_str());
            return 1;
        }
    }
    std::puts("BoundedLogRace: 20 rounds, no fault");
    return 0;
}
