// The command line's defaults and forms, without starting the program.
#include <gtest/gtest.h>

#include "app/core/Options.h"

namespace {

// The environment pair is the data home, then the home folder. The default leaves the data home
// empty, so default paths land below /home/ann/.local/share. A parse error is recorded as a
// failure, yet the options are still returned and the test goes on.
app::Options parse(const std::vector<std::string>& args, app::Environment env = {"", "/home/ann"}) {
    const app::ParsedOptions parsed = app::parseOptions(args, env);
    EXPECT_EQ(parsed.error, "");
    return parsed.options;
}

TEST(Options, NothingGivenMeansTheWindowAndTheDefaultSave) {
    const app::Options o = parse({});
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.scenePath, "");
    EXPECT_EQ(o.savePath, "/home/ann/.local/share/shipguard/progress.db");
    EXPECT_EQ(o.analyticsPath, "/home/ann/.local/share/shipguard/analytics.jsonl");
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.runFor);
    // A player's window keeps its log beside the save and shows only the warnings.
    EXPECT_EQ(o.logPath, "/home/ann/.local/share/shipguard/debug.log");
    EXPECT_TRUE(o.logWarningsToTerminal);
    EXPECT_EQ(o.dumpPath, "");
    EXPECT_FALSE(o.cheats);
}

TEST(Options, TheCoinKeyIsADeveloperAidNamedInTheHelp) {
    EXPECT_TRUE(parse({"--cheats"}).cheats);
    EXPECT_NE(app::usageText().find("--cheats"), std::string::npos);
    // This calls parseOptions directly because parse() would itself fail on the error that is
    // wanted here.
    EXPECT_EQ(app::parseOptions({"--cheats=1"}, {"", "/h"}).error, "--cheats takes no value");
}

TEST(Options, TheLogGoesWhereItIsToldAndHeadlessToStandardError) {
    // The last row shows that the log follows the save: with --save /games/s.db it becomes
    // /games/debug.log. Giving --log or --headless also turns the warnings on the terminal off.
    const struct {
        std::vector<std::string> args;
        const char* logPath;
        bool warningsToTerminal;
    } cases[] = {
        {{"--headless"}, "", false},
        {{"--log", "/tmp/run.log"}, "/tmp/run.log", false},
        {{"--headless", "--log", "/tmp/run.log"}, "/tmp/run.log", false},
        {{"--save", "/games/s.db"}, "/games/debug.log", true},
    };
    for (const auto& c : cases) {
        const app::Options o = parse(c.args);
        // The row's last argument is printed on a failure, to tell which row it was.
        EXPECT_EQ(o.logPath, c.logPath) << c.args.back();
        EXPECT_EQ(o.logWarningsToTerminal, c.warningsToTerminal) << c.args.back();
    }
}

TEST(Options, TheDataHomeIsUsedOnlyWhenItIsAnAbsolutePath) {
    EXPECT_EQ(parse({}, {"/data", "/home/ann"}).savePath, "/data/shipguard/progress.db");
    // A relative data home is passed over as if it were unset, and the home folder decides.
    EXPECT_EQ(parse({}, {"relative/data", "/home/ann"}).savePath,
              "/home/ann/.local/share/shipguard/progress.db");
}

TEST(Options, WithoutAnyHomeTheSaveMustBeGiven) {
    EXPECT_EQ(app::parseOptions({}, {"", ""}).error,
              "no home folder to keep the progress in: give --save PATH");
    // The analytics file goes into the folder of the given save, so no home is needed at all.
    EXPECT_EQ(parse({"--save", "/tmp/p.db"}, {"", ""}).analyticsPath, "/tmp/analytics.jsonl");
}

TEST(Options, EveryOptionTakesItsValueInEitherForm) {
    // The list mixes "--name value" with "--name=value", and the flags without a value stand
    // between them, so a flag that swallowed its neighbour would show up below.
    const app::Options o = parse({"--headless", "--scene=s.json", "--save", "/s/p.db", "--seed",
                                  "42", "--run-for", "2.5", "--autoplay", "--battles=3", "--dump",
                                  "d.json", "--log", "l.txt", "--analytics", "a.jsonl"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.scenePath, "s.json");
    EXPECT_EQ(o.savePath, "/s/p.db");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.runFor, 2.5);
    EXPECT_EQ(o.battles, 3);
    EXPECT_EQ(o.dumpPath, "d.json");
    EXPECT_EQ(o.logPath, "l.txt");
    EXPECT_EQ(o.analyticsPath, "a.jsonl");
}

TEST(Options, HelpWinsOverWhatFollows) {
    // The unknown --bogus after --help must raise no error.
    const app::ParsedOptions parsed = app::parseOptions({"--help", "--bogus"}, {"", "/h"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.help);
}

}  // namespace
