// The desktop program's own options (--version, --windowed, --fullscreen) and the window run
// with the player's preferences in force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/Options.h"
#include "tests/app/program_support.h"

namespace {

// Checks the program's own options at two levels. The first tests pass argument lists straight to
// the parser and compare the parsed options or the error text, without starting anything. The
// fixture tests run the built program and look at its exit status, its output and the preferences
// file it leaves behind.
app::ParsedOptions parse(const std::vector<std::string>& args) {
    return app::parseOptions(args, {"", "/home/ann"});
}

TEST(ComfortOptions, WindowModeForThisRunOnly) {
    EXPECT_FALSE(parse({}).options.fullscreen);
    EXPECT_EQ(parse({"--fullscreen"}).options.fullscreen, true);
    EXPECT_EQ(parse({"--windowed"}).options.fullscreen, false);
    EXPECT_EQ(parse({"--windowed", "--windowed"}).options.fullscreen, false);
}

TEST(ComfortOptions, MistakesAreSaid) {
    // The two --headless rows put the options in opposite orders, so the clash must be found
    // whichever comes first, and the message names the window option each time.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        {{"--fullscreen", "--headless"}, "--fullscreen needs the window: leave out --headless"},
        {{"--headless", "--windowed"}, "--windowed needs the window: leave out --headless"},
        {{"--fullscreen=1"}, "--fullscreen takes no value"},
        {{"--version=2"}, "--version takes no value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.args).error, c.error) << c.args.front();
}

TEST(ComfortOptions, VersionAndHelpListTheNewOptions) {
    EXPECT_TRUE(parse({"--version"}).options.version);
    const std::string usage = app::usageText();
    for (const char* option : {"--version", "--windowed", "--fullscreen"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

class ComfortProgram : public app_tests::ProgramTest {};

TEST_F(ComfortProgram, SaysItsVersion) {
    const app_tests::Outcome o = run({"--version"});
    EXPECT_EQ(o.status, 0);
    // The whole of standard output is compared, so one extra line or a missing newline fails.
    EXPECT_EQ(o.out, std::string("shipguard ") + SHIPGUARD_PROJECT_VERSION + "\n");
}

TEST_F(ComfortProgram, TheWindowRunsWithThePlayersPreferencesAndLeavesThemAsTheyWere) {
#ifndef SHIPGUARD_TEST_FRONTEND
    // The skip returns from the test, so nothing below runs in a build without the window.
    GTEST_SKIP() << "this build has no window";
#endif
    // A player who chose fullscreen, 30 frames a second, no sound and the fastest battles.
    const std::string prefs =
        R"({"fullscreen": 1, "frameCap": 30, "soundOn": 0, "musicOn": 0, "gameSpeed": 3})";
    app_tests::writeText(dir / "save" / "preferences.json", prefs);
    env["SDL_VIDEODRIVER"] = "dummy";
    env["SDL_AUDIODRIVER"] = "dummy";
    // The stored preference is fullscreen, so --windowed contradicts it: if the option were saved,
    // the comparison below would find the file changed.
    for (const char* mode : {"--windowed", "--fullscreen"}) {
        const app_tests::Outcome o =
            run({mode, "--run-for", "0.5", "--save", (dir / "save" / "progress.db").string()});
        EXPECT_EQ(o.status, 0) << mode << ": " << o.err;
        // Nothing was changed in the game, so nothing was written.
        EXPECT_EQ(app_tests::readText(dir / "save" / "preferences.json"), prefs) << mode;
    }
}

}  // namespace
