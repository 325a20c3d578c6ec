// The physics library's memory: small blocks come back from free lists, so a world whose objects keep
// moving, meeting and rejoining takes nothing more from the heap once it has run a while.
#include "PhysicsTestSupport.h"

#include "engine/physics/PhysicsAllocator.h"

#include <cstdint>

using namespace engine;
using namespace physics_test;

TEST(PhysicsAllocator, SmallBlocksAreHandedOutAgainByTheirSizeAndLargeOnesGoToTheHeap) {
    PhysicsAllocator::Install();
    ASSERT_TRUE(PhysicsAllocator::installed());
    void* a = PhysicsAllocator::Allocate(40);
    void* b = PhysicsAllocator::Allocate(48); // the same 16-byte size class as 40
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
    PhysicsAllocator::Free(a);
    PhysicsAllocator::Free(b);
    const long long heap = PhysicsAllocator::heapBlocks();
    void* again = PhysicsAllocator::Allocate(33);
    void* other = PhysicsAllocator::Allocate(48);
    EXPECT_EQ(again, b) << "the last block freed of that size comes back first";
    EXPECT_EQ(other, a);
    EXPECT_EQ(PhysicsAllocator::heapBlocks(), heap);
    PhysicsAllocator::Free(again);
    PhysicsAllocator::Free(other);

    void* large = PhysicsAllocator::Allocate(PhysicsAllocator::kLargestPooled + 1);
    ASSERT_NE(large, nullptr);
    static_cast<char*>(large)[PhysicsAllocator::kLargestPooled] = 1; // all of it is there
    PhysicsAllocator::Free(large);
    void* large2 = PhysicsAllocator::Allocate(PhysicsAllocator::kLargestPooled + 1);
    EXPECT_EQ(PhysicsAllocator::heapBlocks(), heap + 2) << "large blocks are never kept";
    PhysicsAllocator::Free(large2);
    PhysicsAllocator::Free(nullptr);
}

class PhysicsMemory : public PhysicsFixture {};

TEST_F(PhysicsMemory, AWorldThatKeepsMovingTakesNothingMoreFromTheHeapOnceWarm) {
    ASSERT_TRUE(PhysicsAllocator::installed()) << "the world routes the library's memory through the pool";
    Ground();
    // Boxes that a sliding body meets one after another, and a kinematic one sweeping past them, as
    // cars pass scenery: pairs begin and end, broadphase nodes move between trees.
    for (int i = 0; i < 12; ++i)
        AddBox(Object("post" + std::to_string(i), Vector3(-9 + 1.6f * i, 0.5f, 2)), Vector3(0.4f, 1, 0.4f));
    GameObject* sweeper = Object("sweeper", Vector3(-10, 0.5f, 2));
    AddBox(sweeper, Vector3(0.8f, 0.8f, 0.8f));
    AddBody(sweeper, 1, true);
    GameObject* gate = Object("gate", Vector3(0, 0.5f, -3));
    AddBox(gate, Vector3(1, 1, 0.2f));
    auto lap = [&] {
        for (int step = 0; step < 100; ++step) {
            const float t = step / 100.f;
            sweeper->transform().setPosition({-10 + 20 * t, 0.5f, 2});
            // A button pressed and let go: its collider's scale follows.
            const float s = 1 + 0.07f * (step % 20 < 10 ? step % 10 : 10 - step % 10) / 10.f;
            gate->transform().setLocalScale({s, s, s});
            // A stretch of road parked behind and placed again ahead.
            if (step == 50) gate->SetActive(false);
            if (step == 60) gate->SetActive(true);
            Run(1);
        }
    };
    lap();
    lap();
    const long long warm = PhysicsAllocator::heapBlocks();
    lap();
    lap();
    lap();
    EXPECT_EQ(PhysicsAllocator::heapBlocks(), warm);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0.5f, -10), Vector3(0, 0, 1), hit));
    EXPECT_EQ(&hit.collider->gameObject(), gate) << "the gate is back where it was";
}
