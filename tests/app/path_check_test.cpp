// The command line's paths on a first start, when the save's folder is yet to be made: what the
// run makes there itself is no fault, a folder the player named that does not exist is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/Options.h"
#include "app/core/PathCheck.h"

namespace {

namespace fs = std::filesystem;

struct FirstStart {
    const char* name;
    std::vector<std::string> args;
    std::string problem;  // after the path; empty: the run starts
};

class FirstStartPaths : public ::testing::TestWithParam<FirstStart> {
  protected:
    FirstStartPaths()
        : home(fs::temp_directory_path() / ("shipguard-paths-" + std::to_string(getpid()))) {
        fs::create_directories(home);
    }
    ~FirstStartPaths() override { fs::remove_all(home); }
    const fs::path home;
};

TEST_P(FirstStartPaths, AreCheckedWithoutTheSavesFolder) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a.starts_with("HOME/")) a = (home / a.substr(5)).string();
    const app::ParsedOptions parsed =
        app::parseOptions(args, {(home / "data").string(), home.string()});
    ASSERT_EQ(parsed.error, "");
    const std::string problem = app::checkPaths(parsed.options);
    if (GetParam().problem.empty())
        EXPECT_EQ(problem, "");
    else
        EXPECT_TRUE(problem.ends_with(GetParam().problem)) << problem;
    EXPECT_FALSE(fs::exists(home / "data")) << "nothing was made";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartPaths,
    ::testing::Values(
        FirstStart{"window", {}, ""}, FirstStart{"headless", {"--headless"}, ""},
        FirstStart{"save_given", {"--save", "HOME/new/progress.db"}, ""},
        FirstStart{"log_elsewhere", {"--log", "HOME/none/debug.log"}, "none does not exist"},
        FirstStart{
            "analytics_elsewhere", {"--analytics", "HOME/none/a.jsonl"}, "none does not exist"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
