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

Memory::Figures Memory::Heap() {
    Figures f;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 info = mallinfo2();
    // Mapped blocks count as held and handed out; the arena's free chunks are the rest.
    f.reserved = info.arena + info.hblkhd;
    f.allocated = info.uordblks + info.hblkhd;
    f.unused = info.fordblks;
#endif
    return f;
}

}  // namespace engine
