// A tank's comforts: a press shows its range ring and statistics for a moment, and its gauge is
// striped while it cools down. The tank's pointer collider lies on a layer that meets nothing.
#include <gtest/gtest.h>

#include <string>

#include "battle/Turret.h"
#include "comforts/RangeRing.h"
#include "engine/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/comforts/ComfortParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using comfort_test::objectAt;

// A Shooter at the origin under a camera that puts the origin at the screen centre; an enemy
// walker crosses the tank on its way down. "Touch" meets no layer.
const char* const kField = R"({
  "layers": ["Default", "Enemy", "Touch"],
  "layerPairsApart": [["Touch", "Default"], ["Touch", "Enemy"], ["Touch", "Touch"]],
  "objects": [
    { "name": "Main Camera", "position": [0, 0, -10],
      "components": [{ "type": "Camera", "orthographicSize": 5 }] },
    { "name": "Tank", "layer": "Touch", "components": [
      { "type": "Sprite" },
      { "type": "BoxCollider", "size": [1.2, 1.2], "isTrigger": true },
      { "type": "Turret", "turretRotationPoint": "./Turret", "enemyMask": [],
        "cooldownSlider": "./Gauge", "fillImage": "./Gauge/Fill", "spriteToFade": ".",
        "targetingRange": 4.5, "bps": 1.5, "gunDMG": 2, "shotsBeforeCooldown": 30,
        "cooldownTime": 3 },
      { "type": "RangeRing", "turret": ".", "ring": "./Ring", "stats": "./Stats",
        "shownSeconds": 2 },
      { "type": "CoolingStripes", "turret": ".", "stripes": "./Gauge/Stripes" } ],
      "children": [
        { "name": "Turret" },
        { "name": "Gauge", "components": [{ "type": "Slider", "fill": "./Fill" }],
          "children": [
            { "name": "Fill", "components": [{ "type": "Image" }] },
            { "name": "Stripes", "active": false, "components": [{ "type": "Image" }] } ] },
        { "name": "Ring", "active": false,
          "components": [{ "type": "Sprite", "image": "range_ring.svg" }] },
        { "name": "Stats", "active": false, "components": [{ "type": "Text" }] } ] }
  ]
})";

class TankComfortsTest : public testing_support::WorldFixture {
  protected:
    void SetUp() override {
        loadSceneText(kField);
        step();
    }
    engine::GameObject& part(const char* path) { return objectAt(scene(), path); }
    void pressTank() {
        world->input().setPointer({540, 960});
        world->input().pointerPress();
        step();
        world->input().pointerRelease();
        step();
    }
};

TEST_F(TankComfortsTest, APressShowsTheRingAtTheTargetingRangeWithTheStatistics) {
    EXPECT_FALSE(part("Tank/Ring").activeInScene());
    pressTank();
    ASSERT_TRUE(part("Tank/Ring").activeInScene());
    const engine::Vec2 size = part("Tank/Ring").require<engine::Sprite>().size;
    EXPECT_FLOAT_EQ(size.x, 9);
    EXPECT_FLOAT_EQ(size.y, 9);
    EXPECT_TRUE(part("Tank/Stats").activeInScene());
    EXPECT_EQ(part("Tank/Stats").require<engine::Text>().text,
              "Tank\nDamage 2 \u00B7 1.5 shots/s \u00B7 magazine 30 \u00B7 cooldown 3 s");
    EXPECT_TRUE(logLines().empty());
}

TEST_F(TankComfortsTest, TheRingGoesAwayAfterItsMomentEvenWhileTheBattleIsFrozen) {
    world->time().setTimeScale(0);  // a card pick or the pause screen
    pressTank();
    runFor(1.5f);
    EXPECT_TRUE(part("Tank/Ring").activeInScene());
    runFor(0.6f);
    EXPECT_FALSE(part("Tank/Ring").activeInScene());
    EXPECT_FALSE(part("Tank/Stats").activeInScene());
}

TEST_F(TankComfortsTest, AtThreeTimesTheRingStaysThreeTimesAsManyEngineFrames) {
    // The same moment of the player's time: three engine frames per paced step.
    world->preferences().setInt("gameSpeed", 3);
    pressTank();
    runFor(5.5f);
    EXPECT_TRUE(part("Tank/Ring").activeInScene());
    runFor(0.6f);
    EXPECT_FALSE(part("Tank/Ring").activeInScene());
}

TEST_F(TankComfortsTest, AnUpgradeShowsInTheNextRing) {
    auto& turret = part("Tank").require<battle::Turret>();
    turret.targetingRange = 6;
    turret.gunDMG = 5;
    pressTank();
    EXPECT_FLOAT_EQ(part("Tank/Ring").require<engine::Sprite>().size.x, 12);
    EXPECT_EQ(part("Tank/Stats").require<engine::Text>().text.rfind("Tank\nDamage 5 ", 0), 0u);
}

TEST_F(TankComfortsTest, TheGaugeIsStripedWhileTheTankCoolsAndPlainWhenReady) {
    // The first frame starts a cooldown of 3 s.
    EXPECT_TRUE(part("Tank/Gauge/Stripes").activeInScene());
    runFor(2.9f);
    EXPECT_TRUE(part("Tank/Gauge/Stripes").activeInScene());
    runFor(0.2f);
    EXPECT_FALSE(part("Tank/Gauge/Stripes").activeInScene());
}

}  // namespace
