#pragma once
#include <cstddef>

namespace engine {

// The physics library's memory. Its broadphase tree frees and makes nodes as objects move and its
// collision pairs come and go, which would be a few heap allocations in many frames of a race; small
// blocks are kept on free lists by size instead and handed out again, so once a race has run a while
// the physics takes nothing more from the heap. Larger blocks (arrays that grow to their peak once)
// go to the heap as before. Nothing is handed back to the heap before the process ends.
class PhysicsAllocator {
public:
    // Routes the library's allocations here; once per process, before it allocates anything (the first
    // PhysicsWorld does it, first of all).
    static void Install();
    static bool installed();

    static void* Allocate(std::size_t size);
    static void Free(void* block);

    // Blocks taken from the heap since the process started: small ones on first use of a free-list
    // place, large ones every time.
    static long long heapBlocks();

    static constexpr std::size_t kLargestPooled = 1024; // bytes
};

} // namespace engine
