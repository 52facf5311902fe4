// The game's events for the front end's sounds: the channel keeps a bounded tail when nobody
// drains it, and the wheel ticks once per segment that passes the marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Tween.h"
#include "meta/PreferenceKeys.h"
#include "meta/ScreenEffects.h"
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

class ScreenEffectsTest : public testing_support::WorldFixture {};

TEST_F(ScreenEffectsTest, ReducedFlashesToneDownPunchesAndFlashesOnly) {
    const engine::Vec3 punch{-0.1f, -0.1f, -0.1f};
    const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    EXPECT_EQ(meta::punchSize(*world, punch), punch);
    EXPECT_EQ(meta::flashColor(*world, yellow), yellow);

    world->preferences().setInt(meta::kPrefReducedFlashes, 1);
    EXPECT_FLOAT_EQ(meta::punchSize(*world, punch).x, -0.03f);
    const engine::Color calm = meta::flashColor(*world, yellow);
    EXPECT_FLOAT_EQ(calm.r, 1);
    EXPECT_NEAR(calm.b, 1 - 0.3f * (1 - 0.015686275f), 1e-6);
    EXPECT_GT(calm.b, 0.6f);  // still a visible tint, far from the full yellow
}

}  // namespace
