// The game's events for the front end's sounds: the channel keeps a bounded tail when nobody
// drains it, and the wheel ticks once per segment that passes the marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Tween.h"
#include "tests/support/WorldFixture.h"

namespace {

TEST(EventsChannel, DrainsInOrderAndKeepsOnlyTheNewestWhenNobodyListens) {
    engine::Events events;
    events.post("coin");
    events.post("levelup");
    EXPECT_EQ(events.drain(), (std::vector<std::string>{"coin", "levelup"}));
    EXPECT_TRUE(events.drain().empty());
    for (std::size_t i = 0; i < engine::Events::kCapacity + 10; ++i)
        events.post(std::to_string(i));
    std::vector<std::string> kept = events.drain();
    ASSERT_EQ(kept.size(), engine::Events::kCapacity);
    EXPECT_EQ(kept.front(), "10");
    EXPECT_EQ(kept.back(), std::to_string(engine::Events::kCapacity + 9));
}

class WheelTicksTest : public testing_support::WorldFixture {};

TEST_F(WheelTicksTest, OneTickPerSegmentThatPassesTheMarker) {
    loadSceneText(R"({
      "objects": [
        { "name": "Wheel", "components": [{ "type": "WheelTicks", "disc": "./Disc" }],
          "children": [{ "name": "Disc" }] }
      ]
    })");
    step();
    world->events().drain();
    // Two whole turns and a quarter: 18 segments go by.
    scene().tweens().rotateByZ(scene().require("Wheel/Disc"), -(720 + 90), 3, engine::Ease::Linear);
    runFor(3.5f);
    EXPECT_EQ(world->events().drain(), std::vector<std::string>(18, "wheel.tick"));
}

}  // namespace
