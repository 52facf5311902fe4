// Rotation arithmetic, number texts and colour texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Format.h"
#include "engine/Math.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Checks rotations, number texts and colour texts against known results, partly through
// parameterised suites that run one body for each table row. Rotations are compared here by the
// absolute dot product, which is 1 for equal unit quaternions; the absolute value is needed
// because a quaternion and its negative are the same rotation.
void expectSameRotation(Quat a, Quat b) {
    EXPECT_NEAR(std::fabs(engine::dot(a, b)), 1, 1e-5)
        << a.x << " " << a.y << " " << a.z << " " << a.w;
}

TEST(RotationTest, EulerAnglesApplyAboutZThenXThenY) {
    Quat q = Quat::fromEuler(90, 90, 0);
    // z first (nothing), then x: +y turns to +z; then y: +z turns to +x.
    Vec3 v = q.rotate({0, 1, 0});
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    // In a product the rightmost rotation applies first, so z by 30, then x by 10, then y by 20.
    expectSameRotation(Quat::fromEuler(10, 20, 30), Quat::angleAxis(20, {0, 1, 0}) *
                                                        Quat::angleAxis(10, {1, 0, 0}) *
                                                        Quat::angleAxis(30, {0, 0, 1}));
}

class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, EulerAnglesGiveBackTheRotation) {
    Vec3 in = GetParam();
    Vec3 out = Quat::fromEuler(in).eulerAngles();
    // Angles read back lie from 0 up to but not including 360, so -45 returns as 315.
    for (float a : {out.x, out.y, out.z}) {
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
    }
    // Compares rotations and not angles, since different triples can describe the same turn.
    expectSameRotation(Quat::fromEuler(out), Quat::fromEuler(in));
}

// With x at 90 or 270 the y and z turns share one axis, so only their combination can be
// recovered.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{0, 0, 90}, Vec3{0, 0, -45},
                                           Vec3{0, 0, 359.5f}, Vec3{30, 40, 50}, Vec3{-60, 200, 10},
                                           Vec3{90, 30, 0}, Vec3{270, 10, 20}, Vec3{0, 180, 0}));

TEST(RotationTest, APlanarTurnReadsBackAsItsZAngle) {
    EXPECT_NEAR(Quat::aroundZ(-90).eulerAngles().z, 270, 1e-3);
    // Two full turns drop out: 725 - 720 = 5.
    EXPECT_NEAR(Quat::aroundZ(725).eulerAngles().z, 5, 1e-3);
    Vec3 e = Quat::fromEuler(0, 0, 135).eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-4);
    EXPECT_NEAR(e.y, 0, 1e-4);
    EXPECT_NEAR(e.z, 135, 1e-3);
}

TEST(RotationTest, SlerpUnclampedExtrapolatesAlongTheArc) {
    Quat a = Quat::aroundZ(0), b = Quat::aroundZ(40);
    EXPECT_NEAR(engine::slerpUnclamped(a, b, 0.5f).eulerAngles().z, 20, 1e-3);
    EXPECT_NEAR(engine::slerpUnclamped(a, b, 1.5f).eulerAngles().z, 60, 1e-3);
    // Half the arc backwards from 0 is -20, which reads back as 340.
    EXPECT_NEAR(engine::slerpUnclamped(a, b, -0.5f).eulerAngles().z, 340, 1e-3);
    // The shorter way, even when the two are given as opposite signs.
    Quat far = Quat::aroundZ(350);
    // From 10 to 350 the short way is 20 degrees through 0, so halfway is 0. The dot product of
    // the two is negative, about -0.98, so one must be negated first or the path would take the
    // long way round.
    EXPECT_NEAR(engine::slerpUnclamped(Quat::aroundZ(10), far, 0.5f).eulerAngles().z, 0, 1e-3);
}

TEST(RotationTest, DotOfRotations) {
    EXPECT_NEAR(engine::dot(Quat::identity(), Quat::identity()), 1, 1e-6);
    // The dot product is the cosine of half the angle between the rotations: half of 180 is 90,
    // which gives 0.
    EXPECT_NEAR(engine::dot(Quat::identity(), Quat::aroundZ(180)), 0, 1e-6);
    EXPECT_NEAR(engine::kRad2Deg, 57.29578f, 0);
}

struct FloatText {
    float value;
    const char* text;
};

class FormatFloatTest : public ::testing::TestWithParam<FloatText> {};

TEST_P(FormatFloatTest, FloatsShowAtMostSevenSignificantDigits) {
    EXPECT_EQ(engine::formatFloat(GetParam().value), GetParam().text);
}

// 0.1f + 0.2f carries a rounding error that seven digits hide. 1234567 uses all seven, and neither
// it nor 0.0001 may turn into exponent form.
INSTANTIATE_TEST_SUITE_P(
    Labels, FormatFloatTest,
    ::testing::Values(FloatText{65.5f, "65.5"}, FloatText{4.9f, "4.9"}, FloatText{1.1f, "1.1"},
                      FloatText{5, "5"}, FloatText{0.1f + 0.2f, "0.3"}, FloatText{-2.25f, "-2.25"},
                      FloatText{1234567, "1234567"}, FloatText{0.0001f, "0.0001"}));

TEST(FormatTest, IntsArePlainDecimal) {
    EXPECT_EQ(engine::formatInt(85), "85");
    EXPECT_EQ(engine::formatInt(-3), "-3");
    EXPECT_EQ(engine::formatInt(1000000), "1000000");
}

struct ColourText {
    const char* text;
    bool valid;
    engine::Color colour;
};

class HtmlColourTest : public ::testing::TestWithParam<ColourText> {};

TEST_P(HtmlColourTest, OnlyHashWithSixOrEightHexDigitsIsAColour) {
    auto parsed = engine::parseHtmlColor(GetParam().text);
    // Rows marked invalid end with this check; their colour field is left empty and is not
    // compared.
    ASSERT_EQ(parsed.has_value(), GetParam().valid);
    if (parsed) {
        EXPECT_EQ(*parsed, GetParam().colour);
    }
}

// The last two of eight digits are the alpha: 80 in hex is 128. "#EB DA8" has the right length, so
// only the digit check can refuse it, while "#EBDA8" and "#EBDA83F" fail by having five and seven
// digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, HtmlColourTest,
    ::testing::Values(ColourText{"#EBDA83", true, engine::Color::fromBytes(0xEB, 0xDA, 0x83)},
                      ColourText{"#ebda83", true, engine::Color::fromBytes(0xEB, 0xDA, 0x83)},
                      ColourText{"#FF000080", true, engine::Color::fromBytes(255, 0, 0, 128)},
                      ColourText{"EBDA83", false, {}}, ColourText{"#EBDA8", false, {}},
                      ColourText{"#EBDA83F", false, {}}, ColourText{"#GGDA83", false, {}},
                      ColourText{"#FFF", false, {}}, ColourText{"red", false, {}},
                      ColourText{"", false, {}}, ColourText{"#EB DA8", false, {}}));

}  // namespace
