// The menu test scene run by the real program, headless: the dump shows the filled wheel and the
// battle label. Needs the `shipguard` target built beside this test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// The text of the first Text label on every dumped object, by object path.
std::map<std::string, std::string> labelsByPath(const nlohmann::json& dump) {
    std::map<std::string, std::string> labels;
    for (const auto& object : dump.at("objects")) {
        for (const auto& component : object.at("components")) {
            if (component.at("type") != "Text") continue;
            labels[object.at("path").get<std::string>()] =
                component.at("fields").at("text").get<std::string>();
            break;
        }
    }
    return labels;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MenuSceneRun : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("meta_menu_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs the program on the menu scene for 2 s and returns its exit status.
    int runMenu() {
        const fs::path binary = SHIPGUARD_BINARY;
        if (!fs::exists(binary)) ADD_FAILURE() << "build the shipguard target first: " << binary;
        const fs::path scene = fs::path(SHIPGUARD_SOURCE_DIR) / "tests/scenes/meta_menu.json";
        std::string command =
            "'" + binary.string() + "' --headless --seed 7 --run-for 2" + " --scene '" +
            scene.string() + "'" + " --save '" + (dir / "progress.db").string() + "'" +
            " --analytics '" + (dir / "analytics.jsonl").string() + "'" + " --log '" +
            (dir / "debug.log").string() + "'" + " --dump '" + (dir / "dump.json").string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(MenuSceneRun, TheDumpShowsTheEightPrizesOnTheWheelAndBattleOne) {
    ASSERT_EQ(runMenu(), 0) << readFile(dir / "debug.log");
    nlohmann::json dump = nlohmann::json::parse(readFile(dir / "dump.json"));
    std::map<std::string, std::string> labels = labelsByPath(dump);

    std::multiset<std::string> titles;
    for (int k = 0; k < 8; ++k) {
        const std::string segment = "Canvas/Wheel/Disc/Segment" + std::to_string(k);
        ASSERT_TRUE(labels.count(segment + "/Title")) << segment;
        titles.insert(labels[segment + "/Title"]);
        EXPECT_NE(labels[segment + "/Desc"], "?") << segment;
    }
    // A fresh save is battle 1, whose prize list holds exactly these eight.
    EXPECT_EQ(titles, (std::multiset<std::string>{"100 coins", "200 coins", "300 coins",
                                                  "500 coins", "Shooter damage", "Laser fire rate",
                                                  "Gun magazine", "Splinter cooldown"}));
    EXPECT_EQ(labels["Canvas/LevelText"], "Battle 1");
    EXPECT_EQ(labels["Canvas/Wallet/Count"], "0");
    EXPECT_EQ(labels["Canvas/Wheel/Spin/Price"], "100");
    EXPECT_EQ(readFile(dir / "debug.log").find("warning"), std::string::npos)
        << readFile(dir / "debug.log");
}

}  // namespace
