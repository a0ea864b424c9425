#pragma once
#include <cstddef>

// The process heap as the platform sees it. Nothing of ours is garbage-collected, so a full
// collection hands the memory the program has already freed back to the system; it is asked
// for at moments when much was just released (the start-up shell going, for one).
namespace engine {

class Memory {
public:
    static void Collect();
    // How many collections the process asked for.
    static int CollectionCount();

    // The heap in bytes: what it holds from the system, what of that is handed out, and the
    // rest (zero where the C library keeps no figures).
    struct Figures {
        std::size_t reserved = 0, allocated = 0, unused = 0;
    };
    static Figures Heap();
};

}  // namespace engine
