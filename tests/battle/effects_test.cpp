// The short-lived effect (ClearVFX) and the spinning decoration (RotateObject).
#include <gtest/gtest.h>

#include <cmath>

#include "battle/ClearVFX.h"
#include "battle/RotateObject.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "tests/support/WorldFixture.h"

namespace {

// Steps two time-driven components in fixed frames and checks when an effect object disappears and
// how far a wheel turns. A frame of 1/32 s is exact in binary, so sums of frames meet limits such
// as 2 s without drift. Rotation is compared between two moments after the first frame, so the
// starting angle does not matter.
constexpr float kDt = 1.0f / 32;

class Effects : public testing_support::WorldFixture {};

TEST_F(Effects, AnEffectIsGoneTwoSecondsAfterItsFirstFrame) {
    buildScene([](engine::Scene& s) { s.create("Sparks").add<battle::ClearVFX>(); });
    // A ref can still be asked whether its object exists after the removal, which a plain
    // reference could not.
    const engine::ObjectRef effect = scene().require("Sparks").ref();
    step(64, kDt);  // the first frame at 1/32 s, so 2 s later is 65/32 s
    EXPECT_TRUE(effect.valid());
    step(1, kDt);
    EXPECT_FALSE(effect.valid());
}

/// The z angle turned between two moments, in [0, 360).
float turned(float fromDeg, float toDeg) {
    // fmod keeps the sign of the difference: from 350 to 80 it gives -270, and adding 360 yields
    // the 90 degrees really turned.
    float d = std::fmod(toDeg - fromDeg, 360.0f);
    return d < 0 ? d + 360 : d;
}

struct SpinCase {
    const char* name;
    float period;
    int frames;
    float degrees;
};

// Expected degrees are frames / 32 / period * 360, less whole turns. For 24 frames at period 1
// that is 0.75 * 360 = 270.
const SpinCase kSpins[] = {
    {"PeriodTwoQuarterTurn", 2, 16, 90},
    {"PeriodTwoPastOneLoop", 2, 80, 90},  // 2.5 s: one loop and a quarter
    {"PeriodHalfHalfTurn", 0.5f, 8, 180},
    {"PeriodHalfQuarterTurn", 0.5f, 4, 90},
    {"PeriodOneThreeQuarters", 1, 24, 270},
};

class Spin : public Effects, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spin, TurnsAtAFullTurnPerPeriod) {
    const SpinCase& c = GetParam();
    buildScene([&c](engine::Scene& s) {
        engine::GameObject& o = s.create("Wheel");
        o.setLocalRotation(engine::Quat::aroundZ(30));
        // Despite its name, rotationSpeed is used as seconds per full turn: a smaller value spins
        // faster.
        o.add<battle::RotateObject>().rotationSpeed = c.period;
    });
    step(1, kDt);
    const float before = scene().require("Wheel").eulerAngles().z;
    step(c.frames, kDt);
    const float after = scene().require("Wheel").eulerAngles().z;
    EXPECT_NEAR(turned(before, after), c.degrees, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(RotateObject, Spin, ::testing::ValuesIn(kSpins),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Effects, SpinningHaltsAtTimeScaleZero) {
    buildScene([](engine::Scene& s) { s.create("Wheel").add<battle::RotateObject>(); });
    // The wheel is already spinning before the scale drops to 0, so the test covers halting and
    // not merely failing to start.
    step(5, kDt);
    world->time().setTimeScale(0);
    const float before = scene().require("Wheel").eulerAngles().z;
    step(20, kDt);
    EXPECT_FLOAT_EQ(scene().require("Wheel").eulerAngles().z, before);
}

}  // namespace
