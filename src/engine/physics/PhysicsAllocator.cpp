#include "engine/physics/PhysicsAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// Every block starts with this header, which keeps the block behind it at malloc's 16-byte alignment.
struct alignas(16) Header {
    std::uint64_t magic;
    std::uint32_t sizeClass; // kLarge for blocks straight from the heap
    std::uint32_t unused;
};
static_assert(sizeof(Header) == 16);

constexpr std::uint64_t kMagic = 0x74726e7770687973ull; // tells our blocks from the heap's own
constexpr std::size_t kGranule = 16;
constexpr std::uint32_t kClasses = PhysicsAllocator::kLargestPooled / kGranule;
constexpr std::uint32_t kLarge = 0xffffffffu;

// A freed small block holds the link to the next free one of its size.
struct FreeBlock {
    FreeBlock* next;
};

std::mutex gLock; // the library is used from one thread, but nothing here relies on that
std::array<FreeBlock*, kClasses> gFree{};
std::atomic<long long> gHeapBlocks{0};
std::atomic<bool> gInstalled{false};

std::uint32_t ClassOf(std::size_t size) { return static_cast<std::uint32_t>((size + kGranule - 1) / kGranule) - 1; }

void* BulletAlloc(std::size_t size) { return PhysicsAllocator::Allocate(size); }
void BulletFree(void* block) { PhysicsAllocator::Free(block); }

} // namespace

void PhysicsAllocator::Install() {
    if (gInstalled.exchange(true)) return;
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
}

bool PhysicsAllocator::installed() { return gInstalled.load(); }

void* PhysicsAllocator::Allocate(std::size_t size) {
    const std::size_t wanted = size == 0 ? 1 : size;
    const bool pooled = wanted <= kLargestPooled;
    const std::uint32_t sizeClass = pooled ? ClassOf(wanted) : kLarge;
    if (pooled) {
        std::lock_guard<std::mutex> lock(gLock);
        if (FreeBlock* block = gFree[sizeClass]) {
            gFree[sizeClass] = block->next;
            return block;
        }
    }
    const std::size_t bytes = pooled ? (sizeClass + 1) * kGranule : wanted;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    if (!header) return nullptr; // the library's own allocator reports failure the same way
    header->magic = kMagic;
    header->sizeClass = sizeClass;
    header->unused = 0;
    ++gHeapBlocks;
    return header + 1;
}

void PhysicsAllocator::Free(void* block) {
    if (!block) return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->magic != kMagic) std::abort(); // not ours: freed twice, or made before Install
    if (header->sizeClass == kLarge) {
        header->magic = 0;
        std::free(header);
        return;
    }
    std::lock_guard<std::mutex> lock(gLock);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = gFree[header->sizeClass];
    gFree[header->sizeClass] = freed;
}

long long PhysicsAllocator::heapBlocks() { return gHeapBlocks.load(); }

} // namespace engine
