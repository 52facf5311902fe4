// Every option of the real program with a missing, malformed or out-of-range value: the usage
// message on standard error and status 2, before anything is opened or written. (The common
// cases are in headless_program_test.cpp; these complete the table option by option.)
#include "tests/app/program_support.h"

namespace {

using app_tests::Outcome;
using app_tests::ProgramTest;
namespace fs = std::filesystem;

// `problem` is the first line expected on standard error, without the leading "shipguard: ".
struct BadValue {
    std::vector<std::string> args;
    std::string problem;
};

// These three texts end in "not " so that each case can append its own value in quotes. The upper
// limit here is 2^64 - 1, the largest unsigned 64-bit number; the one for --battles is 2^31 - 1.
const std::string kSeed = "--seed expects a whole number from 0 to 18446744073709551615, not ";
const std::string kRunFor = "--run-for expects seconds from 0 to 1000000000, like 5 or 2.5, not ";
const std::string kBattles = "--battles expects a whole number from 1 to 2147483647, not ";

// ProgramTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class BadValueTest : public ProgramTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadValueTest, GivesTheUsageAndStatus2AndTouchesNothing) {
    // The test never makes this scene file. Since the expected message is about the bad value, the
    // value has to be refused before the scene is looked for.
    std::vector<std::string> args = {"--headless", "--scene", "scene-not-read.json"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const Outcome o = run(args);
    EXPECT_EQ(o.status, 2);
    // Just the first line is compared whole; the usage text that follows is looked for separately,
    // so it can grow without breaking these cases.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "shipguard: " + GetParam().problem);
    EXPECT_NE(o.err.find("usage: shipguard [options]"), std::string::npos);
    EXPECT_EQ(o.out, "");
    // The data home set by the fixture is where a default save would have gone.
    EXPECT_FALSE(fs::exists(dir / "data")) << "no save was made";
}

// Nine options in three forms each give 27 cases.
std::vector<BadValue> missingValues() {
    // At the end of the line, as "--name=", and followed by another option.
    std::vector<BadValue> cases;
    // The range-based for keeps this temporary vector alive for the whole loop, so the references
    // to its pairs stay valid.
    for (const auto& [name, placeholder] :
         std::vector<std::pair<std::string, std::string>>{{"--scene", "PATH"},
                                                          {"--save", "PATH"},
                                                          {"--seed", "N"},
                                                          {"--run-for", "S"},
                                                          {"--battles", "N"},
                                                          {"--dump", "PATH"},
                                                          {"--log", "PATH"},
                                                          {"--analytics", "PATH"},
                                                          {"--screenshot", "PATH"}}) {
        const std::string problem = name + " needs a value (" + placeholder + ")";
        cases.push_back({{"--autoplay", name}, problem});
        cases.push_back({{"--autoplay", name + "="}, problem});
        // The option after the name must not be taken as its value: "--seed --autoplay" is a seed
        // without a number, not a seed called "--autoplay".
        cases.push_back({{name, "--autoplay"}, problem});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Missing, BadValueTest, ::testing::ValuesIn(missingValues()));

// The message must repeat the value exactly as typed, with its leading space or non-ASCII bytes.
// "--seed=5=6" is split at the first '=', so the value reported is "5=6". Number forms that C's
// own parsers accept, such as "0x10", "+5" or "inf", are refused too.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BadValueTest,
    ::testing::Values(BadValue{{"--seed", "5x"}, kSeed + "\"5x\""},
                      BadValue{{"--seed", "+5"}, kSeed + "\"+5\""},
                      BadValue{{"--seed", " 5"}, kSeed + "\" 5\""},
                      BadValue{{"--seed", "1.5"}, kSeed + "\"1.5\""},
                      BadValue{{"--seed", "0x10"}, kSeed + "\"0x10\""},
                      BadValue{{"--seed=5=6"}, kSeed + "\"5=6\""},
                      BadValue{{"--seed", "\xEF\xBC\x95"}, kSeed + "\"\xEF\xBC\x95\""},
                      BadValue{{"--run-for", "1."}, kRunFor + "\"1.\""},
                      BadValue{{"--run-for", ".5"}, kRunFor + "\".5\""},
                      BadValue{{"--run-for", "5s"}, kRunFor + "\"5s\""},
                      BadValue{{"--run-for", "1,5"}, kRunFor + "\"1,5\""},
                      BadValue{{"--run-for", "inf"}, kRunFor + "\"inf\""},
                      BadValue{{"--run-for", "0x1p3"}, kRunFor + "\"0x1p3\""},
                      BadValue{{"--autoplay", "--battles", "1.0"}, kBattles + "\"1.0\""},
                      BadValue{{"--autoplay", "--battles", "-1"}, kBattles + "\"-1\""},
                      BadValue{{"--autoplay", "--battles", "two"}, kBattles + "\"two\""},
                      BadValue{{"--autoplay=1"}, "--autoplay takes no value"},
                      BadValue{{"--help=all"}, "--help takes no value"},
                      BadValue{{"-seed", "3"}, "unknown option -seed"},
                      BadValue{{"--"}, "unknown option --"}));

// Values past the upper limits: 1000000000.5 is half a second too long and 2147483648 is one
// battle too many, while the rows of many nines are far outside the range.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, BadValueTest,
    ::testing::Values(
        BadValue{{"--run-for", "1000000000.5"}, kRunFor + "\"1000000000.5\""},
        BadValue{{"--run-for", "99999999999999999999"}, kRunFor + "\"99999999999999999999\""},
        BadValue{{"--autoplay", "--battles", "2147483648"}, kBattles + "\"2147483648\""},
        BadValue{{"--seed", "99999999999999999999999"}, kSeed + "\"99999999999999999999999\""}));

// --- paths ------------------------------------------------------------------------------------

struct BadPath {
    // GoogleTest uses it as the end of the test's name, so it must be unique and hold just
    // letters, digits and underscores.
    const char* name;
    std::string option;
    std::string path;     // below the test's folder
    std::string problem;  // after "OPTION FULL-PATH: "
};

// One bad path per case, given to one option; the other arguments are valid, so the message can
// come from that path alone.
class BadPathTest : public ProgramTest, public ::testing::WithParamInterface<BadPath> {};

TEST_P(BadPathTest, GivesTheUsageAndStatus2BeforeTheRunAndMakesNothing) {
    const BadPath& c = GetParam();
    // The cases that expect "a folder, not a file" point at this folder.
    fs::create_directories(dir / "folder");
    const std::string path = (dir / c.path).string();
    std::vector<std::string> args = {"--headless", "--run-for", "0.1", c.option, path};
    // Other options need a scene that exists, or the missing scene could be reported in place of
    // the path under test.
    if (c.option != "--scene")
        args.insert(args.end(), {"--scene", source("tests/scenes/reliability_menu.json")});
    const Outcome o = run(args);
    EXPECT_EQ(o.status, 2);
    std::string problem = c.problem;
    // The table is built before the test's folder is known, so DIR stands in for it. "the folder
    // DIR/none does not exist" gets the real folder's path here, in a copy, because the parameter
    // is const.
    if (const auto at = problem.find("DIR"); at != std::string::npos)
        problem.replace(at, 3, dir.string());
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')),
              "shipguard: " + c.option + " " + path + ": " + problem);
    EXPECT_NE(o.err.find("usage: shipguard [options]"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "data")) << "no save was made";
    // In the folder cases the test itself made what is at the path, so its existence proves
    // nothing there.
    if (c.problem != "a folder, not a file") {
        EXPECT_FALSE(fs::exists(path)) << "nothing was made at the path";
    }
}

// Each file option is tried with a folder in place of a file. The output options are also given a
// file in a folder that does not exist, which the program must refuse and not create.
INSTANTIATE_TEST_SUITE_P(
    Paths, BadPathTest,
    ::testing::Values(BadPath{"scene_missing", "--scene", "missing.json", "no such file"},
                      BadPath{"scene_folder", "--scene", "folder", "a folder, not a file"},
                      BadPath{"dump_folder", "--dump", "folder", "a folder, not a file"},
                      BadPath{"log_folder", "--log", "folder", "a folder, not a file"},
                      BadPath{"analytics_folder", "--analytics", "folder", "a folder, not a file"},
                      BadPath{"dump_in_no_folder", "--dump", "none/dump.json",
                              "the folder DIR/none does not exist"},
                      BadPath{"analytics_in_no_folder", "--analytics", "none/a.jsonl",
                              "the folder DIR/none does not exist"},
                      BadPath{"log_in_no_folder", "--log", "none/log.txt",
                              "the folder DIR/none does not exist"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
