// The browser copies the save folder out after every flush: the wrapper must report each
// flush once, after it, and pass every read and write through unchanged.
#include <gtest/gtest.h>

#include <memory>

#include "app/core/FlushNotifyingStore.h"

namespace {

TEST(FlushNotifyingStore, ReportsEachFlushAfterTheInnerStoreHasFlushed) {
    auto inner = std::make_unique<engine::MemoryStore>();
    engine::MemoryStore& memory = *inner;
    std::vector<int> flushesSeen;
    app::FlushNotifyingStore store(std::move(inner),
                                   [&] { flushesSeen.push_back(memory.flushCount()); });
    store.setInt("Coins", 40);
    store.setFloat("Volume", 0.5f);
    EXPECT_TRUE(flushesSeen.empty());
    store.flush();
    store.flush();
    EXPECT_EQ(flushesSeen, (std::vector<int>{1, 2}));
    EXPECT_EQ(memory.getInt("Coins", 0), 40);
    EXPECT_TRUE(store.hasKey("Volume"));
    EXPECT_FLOAT_EQ(store.getFloat("Volume", 0), 0.5f);
    EXPECT_EQ(store.getInt("Missing", 7), 7);
}

}  // namespace
