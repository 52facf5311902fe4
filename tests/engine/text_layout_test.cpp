// Text layout with a fixed-pitch measure: every character 0.5 em wide, lines 1.2 em apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace {

using engine::layOutText;
using engine::Vec2;

// Checks how layOutText breaks and shrinks text, using a measure whose widths can be worked out by
// hand. A case gives text, box and font size; the layout's final size, lines and fits flag are
// compared with the expected ones. The measure also counts the characters it is asked about, which
// lets the last test bound the work done on a long text.
class FixedPitch : public engine::TextMeasure {
  public:
    mutable int measured = 0;  // characters measured
    float width(std::string_view text, float fontSize, bool) const override {
        measured += int(text.size());
        return 0.5f * fontSize * float(text.size());
    }
    float lineHeight(float fontSize, bool) const override { return 1.2f * fontSize; }
};

// fontSize is the size asked for and expectedSize the one left after shrinking. The label becomes
// part of the test name, so it must be unique and hold only letters, digits and underscores.
struct LayoutCase {
    const char* label;
    const char* text;
    Vec2 box;
    float fontSize;
    float expectedSize;
    std::vector<std::string> lines;
    bool fits;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, BreaksAtSpacesAndShrinksOnlyWhenItMust) {
    const LayoutCase& c = GetParam();
    FixedPitch measure;
    const engine::TextLayout layout = layOutText(c.text, c.box, c.fontSize, false, measure);
    EXPECT_FLOAT_EQ(layout.fontSize, c.expectedSize);
    EXPECT_EQ(layout.lines, c.lines);
    EXPECT_EQ(layout.fits, c.fits);
}

// In the last case the 11 characters still need 66 px by 14.4 px at size 12, far over the 20 by 10
// box, so the layout keeps that size and reports fits as false.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        // 10 px per character at 20 px.
        LayoutCase{"OneLineFits", "Rapid Fire", {200, 30}, 20, 20, {"Rapid Fire"}, true},
        LayoutCase{"WrapsAtTheSpace", "Rapid Fire", {60, 50}, 20, 20, {"Rapid", "Fire"}, true},
        // "Superconductor" is 140 px at 20 px: never split, shrunk to 0.7 (98 px in 100).
        LayoutCase{
            "ALongWordShrinksWhole", "Superconductor", {100, 30}, 20, 14, {"Superconductor"}, true},
        // Two lines need 44 px at 20 px; the box is 36 high: 0.8 gives 35.2.
        LayoutCase{"TooManyLinesShrink", "Heat Sink", {50, 36}, 20, 16, {"Heat", "Sink"}, true},
        LayoutCase{
            "KeepsExplicitBreaks", "Line one\nTwo", {400, 60}, 20, 20, {"Line one", "Two"}, true},
        LayoutCase{"SpacesCollapse", "  a   b  ", {400, 30}, 20, 20, {"a b"}, true},
        LayoutCase{"NothingFitsSmallestSizeKept",
                   "Unbreakable",
                   {20, 10},
                   20,
                   12,
                   {"Unbreakable"},
                   false}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST(Layout, MeasuresEachCharacterOnceWhateverTheSizesTried) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "word ";
    FixedPitch measure;
    // At size 12 a four-letter word is 24 px wide in a box of 10, so no size tried can succeed.
    const engine::TextLayout layout = layOutText(text, {10, 10}, 20, false, measure);
    EXPECT_FALSE(layout.fits);
    // 2000 words of 4 characters and one space make 8001. Measuring again for each size, or for
    // each space, would go past that.
    EXPECT_EQ(measure.measured, 2000 * 4 + 1) << "the words once, and one space";
}

}  // namespace
