// The wheel ticks once per segment that passes the marker; reduced flashes tone down punches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Tween.h"
#include "meta/MetaEvents.h"
#include "meta/PreferenceKeys.h"
#include "meta/ScreenEffects.h"
#include "tests/support/Heard.h"
#include "tests/support/WorldFixture.h"

namespace {

class WheelTicksTest : public testing_support::WorldFixture {};

TEST_F(WheelTicksTest, OneTickPerSegmentThatPassesTheMarker) {
    loadSceneText(R"({
      "objects": [
        { "name": "Wheel", "components": [{ "type": "WheelTicks", "disc": "./Disc" }],
          "children": [{ "name": "Disc" }] }
      ]
    })");
    step();
    testing_support::Heard<meta::WheelTicked> ticks(world->events());
    // Two whole turns and a quarter: 18 segments go by.
    scene().tweens().rotateByZ(scene().require("Wheel/Disc"), -(720 + 90), 3, engine::Ease::Linear);
    runFor(3.5f);
    EXPECT_EQ(ticks.count(), 18u);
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
