// The debug log stays readable whatever the game writes into it: a line repeated every frame
// is said once and then counted once a second, and control characters from scene data never
// reach the file raw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

class LogTest : public ::testing::Test {
  protected:
    LogTest() {
        log->setQuiet(true);
        log->setCapture(true);
        log->setClock([this] { return clock; });
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& l : log->captured())
            out.push_back(l.text);
        return out;
    }
    double clock = 0;
    std::unique_ptr<engine::Log> log = std::make_unique<engine::Log>();
};

TEST_F(LogTest, AWarningEveryFrameIsSaidOnceThenCountedOnceASecond) {
    const std::string broken = "WheelOfFortune on Wheel: onFrame: no CoinMaster";
    for (int frame = 0; frame < 600; ++frame) {  // 10 s at 60 frames a second
        log->warn(broken);
        clock += 1.0 / 60;
    }
    clock += 1;
    log->sayDueRepeats();  // a second later, what was counted since the last line is said
    std::vector<std::string> said = lines();
    ASSERT_GE(said.size(), 11u);
    ASSERT_LE(said.size(), 12u);
    EXPECT_EQ(said[0], broken) << "the first stands as it was";
    int counted = 1;
    for (std::size_t i = 1; i < said.size(); ++i) {
        const std::string tail = " times: " + broken;
        ASSERT_TRUE(said[i].starts_with("repeated ") && said[i].ends_with(tail)) << said[i];
        counted += std::stoi(said[i].substr(9));
    }
    EXPECT_EQ(counted, 600);
}

TEST_F(LogTest, EachWarningKeepsItsOwnFirstLineAndCountAndInformationIsAllSaid) {
    for (int i = 0; i < 3; ++i) {
        log->warn("A");
        log->info("A");
        log->warn("B");
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"A", "A", "B", "A", "A"}));
    clock = 2;
    log->sayDueRepeats();
    EXPECT_EQ(lines().back(), "repeated 2 times: B");
}

TEST_F(LogTest, ControlCharactersAreWrittenAsEscapes) {
    log->warn(std::string("sprite \"x.svg\0/../y\"\n\x1b[2J", 25));
    EXPECT_EQ(lines(), (std::vector<std::string>{"sprite \"x.svg\\x00/../y\"\\n\\x1B[2J"}));
}

}  // namespace
