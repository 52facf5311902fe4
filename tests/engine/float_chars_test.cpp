// The C-library forms of floating-point <charconv> that the browser build uses must give what
// the standard ones give here: every float back exactly, and the same numbers read.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/FloatChars.h"

namespace {

TEST(FloatChars, TheFallbackWritesAShortestTextThatReadsBackAsTheFloat) {
    // The list takes in both zeros, the largest float, the smallest normal and the smallest
    // subnormal one. 16777217 is 2^24 + 1, which a float can't hold, so it is stored as 16777216.
    for (const float f : {0.0f, -0.0f, 0.1f, 1.0f / 3, -2.5f, 100.0f, 1e-7f, 123456.789f, FLT_MAX,
                          FLT_MIN, FLT_TRUE_MIN, 0.3f, 16777217.0f}) {
        char ours[32];
        char standard[32];
        // Both writers return the end of the text and add no terminator, so the string is built
        // from a pointer pair.
        const std::string fallback(ours, engine::cfallback::floatToChars(ours, ours + 32, f));
        const std::string expected(standard, std::to_chars(standard, standard + 32, f).ptr);
        // Read as double on purpose: a needlessly long decimal such as 0.100000001 rounds to the
        // same float as 0.1 but is a different double, so comparing doubles exposes it.
        double read = 0, readExpected = 0;
        std::from_chars(fallback.data(), fallback.data() + fallback.size(), read);
        std::from_chars(expected.data(), expected.data() + expected.size(), readExpected);
        EXPECT_EQ(static_cast<float>(read), f) << fallback;
        // The same shortest decimal, however it is spelled ("100" or "1e+02").
        EXPECT_EQ(read, readExpected) << fallback << " against " << expected;
    }
}

TEST(FloatChars, TheFallbackReadsWhatFromCharsReadsAndRefusesTheSame) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // A plain `strtod` would skip the leading space, take the plus sign and read "0x10" as 16.
    // `from_chars` refuses the first two and reads only the 0 of the last, stopping at the x.
    for (const Case& c : {Case{"5", true}, Case{"0.25", true}, Case{"12.5xyz", true},
                          Case{"-3", true}, Case{"1e3", true}, Case{"", false}, Case{" 5", false},
                          Case{"+5", false}, Case{"x", false}, Case{"0x10", true}}) {
        double ours = -1, standard = -1;
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        const auto fallback = engine::cfallback::doubleFromChars(first, last, ours);
        const auto expected = std::from_chars(first, last, standard);
        EXPECT_EQ(fallback.ec == std::errc(), c.accepted) << c.text;
        // The standard function is held to the table too, so a wrong expectation in a case shows
        // up here.
        EXPECT_EQ(expected.ec == std::errc(), c.accepted) << c.text;
        if (!c.accepted) continue;
        EXPECT_EQ(ours, standard) << c.text;
        EXPECT_EQ(fallback.ptr, expected.ptr) << c.text;
    }
}

}  // namespace
