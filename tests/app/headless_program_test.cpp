// The `shipguard` program as a user runs it: options, the headless run and its dump, and
// broken scene files refused with their message and status 2.
#include <nlohmann/json.hpp>

#include <thread>

#include "tests/app/program_support.h"

namespace {

using app_tests::Outcome;
using app_tests::ProgramTest;
using app_tests::readText;
using app_tests::writeText;
using nlohmann::json;
namespace fs = std::filesystem;

// Runs the built program as a separate process and judges it by what a user can see: exit status,
// standard output, standard error and the files it leaves. Successful runs are checked through the
// JSON state dump, where objects are looked up by their full path. Refused runs must end with
// status 2 and an exact message, and two parameterised suites hold the tables of bad command lines
// and broken scene files. Each test works under the fixture's own folder and changes the program's
// environment through the fixture before starting it.
const json* objectAt(const json& dump, const std::string& path) {
    // The result points into the dump that was passed in, so it is valid only while that dump
    // lives and is unchanged.
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

class HeadlessProgram : public ProgramTest {};

TEST_F(HeadlessProgram, HelpListsEveryOption) {
    const Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    // Options that take a value are searched together with its placeholder, so the help must show
    // both, with one space between.
    for (const char* option : {"--headless", "--scene PATH", "--save PATH", "--seed N",
                               "--run-for S", "--autoplay", "--battles N", "--dump PATH",
                               "--log PATH", "--analytics PATH", "--screenshot PATH", "--help"})
        EXPECT_NE(o.out.find(option), std::string::npos) << option;
}

TEST_F(HeadlessProgram, RunsTheSceneForTheGivenTimeAndDumpsItsState) {
    const auto dump = dir / "out.json";
    const Outcome o = run({"--headless", "--scene", source("tests/scenes/headless.json"),
                           "--run-for", "5", "--dump", dump.string(), "--seed", "3", "--save",
                           (dir / "save" / "progress.db").string()});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(fs::exists(dir / "save" / "progress.db"));

    const json state = json::parse(readText(dump));
    EXPECT_EQ(state["scene"], "headless");
    // Five seconds at 60 engine frames a second make 300 frames.
    EXPECT_EQ(state["frames"], 300);
    const json& enemy = *objectAt(state, "Enemy");
    EXPECT_NEAR(enemy["position"][1].get<double>(), 0.0, 0.05);  // 5 s at 1 unit per second
    EXPECT_EQ(enemy["tag"], "Enemy");
    EXPECT_EQ(enemy["layer"], "Enemy");
    const json& victory = *objectAt(state, "Canvas/Victory");
    // An inactive object is still expected in the dump, marked as such rather than left out.
    EXPECT_EQ(victory["active"], false);
    // Components are addressed by position, so reordering them in the scene file breaks this line
    // and the next. The Cyrillic text also shows that non-ASCII characters survive loading and
    // dumping.
    EXPECT_EQ(victory["components"][1]["fields"]["text"], "Победа");
    EXPECT_EQ(objectAt(state, "Canvas/Hp")->at("components")[1]["fields"]["fill"],
              "Canvas/Hp/Fill");
    EXPECT_EQ(state["templates"][0]["path"], "@Coin");
}

TEST_F(HeadlessProgram, LoadsNoneOfTheWindowsLibraries) {
    env["LD_DEBUG"] = "libs";  // the loader names every library it opens, on standard error
    const Outcome o = run({"--headless", "--scene", source("tests/scenes/headless.json"),
                           "--run-for", "1", "--seed", "1", "--log", (dir / "log").string(),
                           "--save", (dir / "save" / "progress.db").string()});
    ASSERT_EQ(o.status, 0) << o.err;
    // Without this check the loop below would pass on empty output; seeing a library the program
    // does load proves that the loader's report was captured.
    ASSERT_NE(o.err.find("libbox2d"), std::string::npos) << "the loader said nothing: " << o.err;
    for (const char* library : {"libSDL2", "libSDL2_ttf", "libSDL2_image", "libSDL2_mixer"})
        EXPECT_EQ(o.err.find(library), std::string::npos) << library;
}

TEST_F(HeadlessProgram, KeepsTheSaveInTheDataHomeByDefault) {
    // No --save is given, so the program picks the place itself. A run of 0 seconds is enough for
    // the file to be made.
    const Outcome first = run({"--headless", "--scene", source("tests/scenes/headless.json"),
                               "--run-for", "0", "--seed", "1"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "shipguard" / "progress.db"));

    // With the variable gone, the second run must fall back to .local/share under the home folder.
    unset = {"XDG_DATA_HOME"};
    const Outcome second = run({"--headless", "--scene", source("tests/scenes/headless.json"),
                                "--run-for", "0", "--seed", "1"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(fs::exists(dir / "home" / ".local" / "share" / "shipguard" / "progress.db"));
}

TEST_F(HeadlessProgram, AStopSignalEndsTheRunWithItsDump) {
    const auto dump = dir / "out.json";
    const auto log = dir / "debug.log";
    // There is no --run-for, so the run has no end of its own and only the signal stops it.
    const pid_t pid = start({"--headless", "--scene", source("tests/scenes/headless.json"),
                             "--dump", dump.string(), "--log", log.string()});
    // The seed line (no --seed given) is written once the program is ready for the signal.
    for (int i = 0; i < 1000 && readText(log).find("seed ") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Reached once the seed line has appeared, or after 1000 waits of 10 ms, about ten seconds, if
    // it never does.
    kill(pid, SIGTERM);
    const Outcome o = wait(pid);
    // 128 plus the signal number is the shell's way of reporting a signal; SIGTERM is 15 on Linux,
    // which gives 143.
    EXPECT_EQ(o.status, 128 + SIGTERM) << o.err;
    // Parsing throws on a missing or half-written dump, so this also shows that the file was
    // completed before the program ended.
    EXPECT_EQ(json::parse(readText(dump))["scene"], "headless");
}

TEST_F(HeadlessProgram, TheMissingDefaultSceneIsNamed) {
    // The folder exists but is empty, so the missing scene file is the only thing the program can
    // complain about.
    fs::create_directories(dir / "assets");
    env["SHIPGUARD_ASSETS"] = (dir / "assets").string();
    const Outcome o = run({"--headless", "--run-for", "1", "--seed", "1"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err,
              (dir / "assets").string() +
                  "/scenes/main.json: the game's own scene is missing (give --scene PATH)\n");
}

// One refused command line. The problem is the first line of standard error without its
// "shipguard: " prefix.
struct BadCommandLine {
    std::vector<std::string> args;
    std::string problem;
};

class BadCommandLineTest : public ProgramTest,
                           public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(BadCommandLineTest, GivesTheUsageAndStatus2) {
    const Outcome o = run(GetParam().args);
    EXPECT_EQ(o.status, 2);
    // Only the first line is compared exactly, because the usage text follows it.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "shipguard: " + GetParam().problem);
    EXPECT_NE(o.err.find("usage: shipguard [options]"), std::string::npos);
    EXPECT_EQ(o.out, "");
}

// The number cases sit at the edges of the ranges: 18446744073709551616 is one more than the
// largest 64-bit unsigned value, 0 is one below the least number of battles, and 3000000000 is
// beyond a signed 32-bit integer. "--scene --headless" counts as a missing value, while "-1" and
// "-5" are read as values and refused for their range.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    ::testing::Values(
        BadCommandLine{{"--bogus"}, "unknown option --bogus"},
        BadCommandLine{{"main.json"}, "unexpected argument \"main.json\""},
        BadCommandLine{{"--headless", "--seed"}, "--seed needs a value (N)"},
        BadCommandLine{{"--scene", "--headless"}, "--scene needs a value (PATH)"},
        BadCommandLine{{"--dump="}, "--dump needs a value (PATH)"},
        BadCommandLine{{"--headless=yes"}, "--headless takes no value"},
        BadCommandLine{{"--seed", "abc"},
                       "--seed expects a whole number from 0 to 18446744073709551615, not \"abc\""},
        BadCommandLine{{"--seed", "-1"},
                       "--seed expects a whole number from 0 to 18446744073709551615, not \"-1\""},
        BadCommandLine{{"--seed", "18446744073709551616"},
                       "--seed expects a whole number from 0 to 18446744073709551615, not "
                       "\"18446744073709551616\""},
        BadCommandLine{{"--run-for", "-5"},
                       "--run-for expects seconds from 0 to 1000000000, like 5 or 2.5, not \"-5\""},
        BadCommandLine{
            {"--run-for=1e3"},
            "--run-for expects seconds from 0 to 1000000000, like 5 or 2.5, not \"1e3\""},
        BadCommandLine{
            {"--run-for", "nan"},
            "--run-for expects seconds from 0 to 1000000000, like 5 or 2.5, not \"nan\""},
        BadCommandLine{{"--autoplay", "--battles", "0"},
                       "--battles expects a whole number from 1 to 2147483647, not \"0\""},
        BadCommandLine{{"--autoplay", "--battles", "3000000000"},
                       "--battles expects a whole number from 1 to 2147483647, not \"3000000000\""},
        BadCommandLine{{"--battles", "3"}, "--battles works with --autoplay only"},
        BadCommandLine{{"--headless", "--screenshot", "a.png"},
                       "--screenshot needs the window: leave out --headless"}));

/// A broken scene file as the program meets it: the file's text, and the message after
/// "PATH:" that it must print on standard error.
struct BrokenFile {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string text;
    // Starts with the line and column of the fault, both counted from 1.
    std::string message;
};

class BrokenSceneFileTest : public ProgramTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenSceneFileTest, PrintsItsErrorAndExitsWith2MakingNothing) {
    const auto scene = dir / "scenes" / "broken.json";
    writeText(scene, GetParam().text);
    // Gives the "include_outside" case a real file to point at: "../outside.json" seen from the
    // scenes folder. The refusal is then for leaving the folder, not for a missing file.
    writeText(dir / "outside.json", "{}");
    const Outcome o = run({"--headless", "--scene", scene.string(), "--run-for", "1", "--seed", "1",
                           "--dump", (dir / "out.json").string()});
    EXPECT_EQ(o.status, 2);
    // All of standard error is compared, so a broken file gives its one message without the usage
    // text that a bad command line brings.
    EXPECT_EQ(o.err, scene.string() + ":" + GetParam().message + "\n");
    EXPECT_FALSE(fs::exists(dir / "out.json"));
    // No --save is given, so a save would have landed under this folder, as in the
    // default-location test above.
    EXPECT_FALSE(fs::exists(dir / "data")) << "no save was made";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneFileTest,
    ::testing::Values(
        BrokenFile{"syntax", "{\n  \"objects\": [\n    { \"name\": \"A\" }\n  \n",
                   "5:1: syntax error while parsing array - unexpected end of input; expected ']'"},
        BrokenFile{
            "unknown_type",
            "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Turet\" } ] } ] }",
            "1:57: A: components[0].type: unknown component type \"Turet\""},
        BrokenFile{"reference",
                   "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Slider\", "
                   "\"fill\": \"Canvas/Fill\" } ] } ] }",
                   "1:75: A: Slider.fill: \"Canvas/Fill\" finds no object"},
        BrokenFile{"include_outside", "{ \"include\": [\"../outside.json\"] }",
                   "1:15: include[0]: \"../outside.json\" leaves the assets folder"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(HeadlessProgram, AMissingSceneFileIsRefused) {
    const std::string missing = (dir / "nothing.json").string();
    const Outcome o = run({"--headless", "--scene", missing, "--seed", "1"});
    EXPECT_EQ(o.status, 2);
    // A scene path that does not exist is treated as a mistake on the command line, with the
    // "shipguard: " prefix and the usage text, unlike a file that exists but is broken.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')),
              "shipguard: --scene " + missing + ": no such file");
    EXPECT_NE(o.err.find("usage: shipguard [options]"), std::string::npos);
}

}  // namespace
