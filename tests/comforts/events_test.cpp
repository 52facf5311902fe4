// The wheel ticks once per segment that passes the marker; reduced flashes tone down punches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comforts/ComfortEvents.h"
#include "engine/Tween.h"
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
    testing_support::Heard<comforts::WheelTicked> ticks(world->events());
    // Two whole turns and a quarter: 18 segments go by.
    scene().tweens().rotateByZ(scene().require("Wheel/Disc"), -(720 + 90), 3, engine::Ease::Linear);
    runFor(3.5f);
    EXPECT_EQ(ticks.count(), 18u);
}

}  // namespace
