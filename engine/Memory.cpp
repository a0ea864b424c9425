#include "engine/Memory.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {
std::atomic<int> g_collections{0};
}

void Memory::Collect() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    g_collections.fetch_add(1);
}

int Memory::CollectionCount() { return g_collections.load(); }

}  // namespace engine
