// The slot pool behind the objects every frame walks: each starts a cache line, and a freed
// slot is the next one taken, so that battle after battle reuses the same memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/SlotPool.h"

namespace {

struct alignas(64) Pooled {
    ENGINE_SLOT_POOLED(Pooled)
  public:
    int value = 0;
};

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(SlotPoolTest, EverySlotStartsACacheLineAndHoldsItsObjectApart) {
    std::vector<std::unique_ptr<Pooled>> made;
    // More than a slab, so that a second one is taken.
    const auto count = engine::SlotPool<sizeof(Pooled), 64>::kSlotsPerSlab + 5;
    for (std::size_t i = 0; i < count; ++i) {
        made.push_back(std::make_unique<Pooled>());
        made.back()->value = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(address(made[i].get()) % 64, 0u) << i;
        EXPECT_EQ(made[i]->value, static_cast<int>(i));
    }
}

#ifndef SHIPGUARD_SLOT_POOL_OFF
TEST(SlotPoolTest, AFreedSlotIsTheNextTaken) {
    auto first = std::make_unique<Pooled>();
    auto second = std::make_unique<Pooled>();
    const void* freed = second.get();
    second.reset();
    auto again = std::make_unique<Pooled>();
    EXPECT_EQ(again.get(), freed);
}
#endif

}  // namespace
