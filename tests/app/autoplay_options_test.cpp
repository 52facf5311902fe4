// The built-in player's pictures on the command line: --capture DIR asks for the window and
// the player.
#include <gtest/gtest.h>

#include "app/core/Options.h"

namespace {

// Gives the parser's error text alone; a command line it accepts leaves that empty.
std::string problem(const std::vector<std::string>& args) {
    return app::parseOptions(args, {"", "/home/ann"}).error;
}

TEST(AutoplayOptions, CaptureTakesAFolderInEitherForm) {
    for (const auto& args : {std::vector<std::string>{"--autoplay", "--capture", "shots"},
                             std::vector<std::string>{"--autoplay", "--capture=shots"}}) {
        const app::ParsedOptions parsed = app::parseOptions(args, {"", "/home/ann"});
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.captureFolder, "shots");
    }
    // With no --capture the folder stays empty, which is how no pictures are asked for.
    EXPECT_EQ(app::parseOptions({}, {"", "/home/ann"}).options.captureFolder, "");
}

// Each refusal has its own wording, compared whole, so changing a message in the parser means
// changing it here too.
TEST(AutoplayOptions, CaptureNeedsThePlayerAndTheWindow) {
    EXPECT_EQ(problem({"--capture", "shots"}), "--capture works with --autoplay only");
    EXPECT_EQ(problem({"--headless", "--autoplay", "--capture", "shots"}),
              "--capture needs the window: leave out --headless");
    // The option stands last, so no argument follows to serve as its value.
    EXPECT_EQ(problem({"--autoplay", "--capture"}), "--capture needs a value (DIR)");
}

TEST(AutoplayOptions, TheHelpListsCapture) {
    EXPECT_NE(app::usageText().find("--capture DIR"), std::string::npos);
}

}  // namespace
