// The wave scene run by the real program, headless: after 10 s the dump shows the last wave on
// the wave label, the base's hit points after three rocket crashes and nine enemy shots, and
// the victory screen; the log holds only the two routine endings after the last wave.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class WaveSceneHeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per process: checkouts side by side run this test at the same time.
        dir_ = fs::path(::testing::TempDir()) /
               ("battle_waves_headless_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs the program on the wave scene; returns its exit status.
    int run(double seconds) {
        const fs::path scene = fs::path(SHIPGUARD_SOURCE_DIR) / "tests/scenes/battle_waves.json";
        std::ostringstream command;
        command << '"' << SHIPGUARD_BINARY << "\" --headless --seed 7 --scene \"" << scene.string()
                << "\" --run-for " << seconds << " --dump \"" << path("out.json") << "\" --log \""
                << path("log.txt") << "\" --save \"" << path("progress.db") << "\" --analytics \""
                << path("analytics.jsonl") << '"';
        return std::system(command.str().c_str());
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    json dump() const {
        std::ifstream in(path("out.json"));
        return json::parse(in);
    }
    std::vector<std::string> warningLines() const {
        std::ifstream in(path("log.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("warning", 0) == 0) lines.push_back(line);
        return lines;
    }

  private:
    fs::path dir_;
};

const json& objectAt(const json& dump, const std::string& path) {
    for (const json& o : dump.at("objects"))
        if (o.at("path") == path) return o;
    throw std::runtime_error("no object " + path + " in the dump");
}

const json& fieldsOf(const json& object, const std::string& type) {
    for (const json& c : object.at("components"))
        if (c.at("type") == type) return c.at("fields");
    throw std::runtime_error("no " + type + " on " + object.at("path").get<std::string>());
}

TEST_F(WaveSceneHeadlessTest, TenSecondsOfWavesAgainstTheBase) {
    ASSERT_TRUE(fs::exists(SHIPGUARD_BINARY)) << "build the shipguard program first";
    ASSERT_EQ(run(10), 0);
    const json d = dump();

    EXPECT_EQ(fieldsOf(objectAt(d, "Canvas/WaveNumber"), "Text").at("text"), "Wave 3/3");
    EXPECT_EQ(fieldsOf(objectAt(d, "Canvas/WaveTimer"), "Text").at("text"), "00:00");
    EXPECT_EQ(fieldsOf(objectAt(d, "Spawner"), "EnemySpawner").at("currentWave"), 4);

    // 30 - 3 rockets x 4 - 9 shots x 1; the label follows the hit points.
    const json& base = fieldsOf(objectAt(d, "Base"), "hpBase");
    EXPECT_EQ(base.at("hitBase"), 9);
    EXPECT_EQ(base.at("maxhealth"), 30);
    EXPECT_EQ(fieldsOf(objectAt(d, "Canvas/BaseHp"), "Text").at("text"), "9/30");
    EXPECT_FALSE(objectAt(d, "Canvas/Defeat").at("active").get<bool>());

    // Wave 3 began at 5 s and the circle emptied soon after: the screen came 2 s later.
    EXPECT_TRUE(objectAt(d, "Canvas/Victory").at("active").get<bool>());

    const std::vector<std::string> warnings = warningLines();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("spawnIntervals"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("waveDurations"), std::string::npos) << warnings[1];
}

}  // namespace
