// The four-tank test scene run by the real program, headless: every lane's walkers are all
// killed by that lane's tank, effects clear themselves, the flag sits on a slot and the wheel
// has turned. Needs the `shipguard` target built beside this test program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TanksSceneRun : public ::testing::Test {
  protected:
    fs::path dir;
    nlohmann::json dump;
    std::string log;

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("tanks_all_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// 31 s: the last walkers (spawned until about 16 s) are dead well before the end, and the
    /// 4 s wheel stands three quarters round.
    int run() {
        const fs::path binary = SHIPGUARD_BINARY;
        if (!fs::exists(binary)) ADD_FAILURE() << "build the shipguard target first: " << binary;
        const fs::path scene = fs::path(SHIPGUARD_SOURCE_DIR) / "tests/scenes/tanks_all.json";
        const std::string command =
            "'" + binary.string() + "' --headless --seed 3 --run-for 31 --scene '" +
            scene.string() + "' --save '" + (dir / "progress.db").string() + "' --analytics '" +
            (dir / "analytics.jsonl").string() + "' --log '" + (dir / "debug.log").string() +
            "' --dump '" + (dir / "dump.json").string() + "'";
        const int status = std::system(command.c_str());
        log = readFile(dir / "debug.log");
        if (fs::exists(dir / "dump.json"))
            dump = nlohmann::json::parse(readFile(dir / "dump.json"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::map<std::string, int> countsByName() const {
        std::map<std::string, int> counts;
        for (const auto& object : dump.at("objects"))
            ++counts[object.at("name").get<std::string>()];
        return counts;
    }
    const nlohmann::json& object(const std::string& path) const {
        for (const auto& o : dump.at("objects"))
            if (o.at("path") == path) return o;
        throw std::runtime_error("no " + path + " in the dump");
    }
};

TEST_F(TanksSceneRun, EachKindKillsItsLaneAndTheSmallBehavioursRun) {
    ASSERT_EQ(run(), 0) << log;
    const auto counts = countsByName();
    auto count = [&counts](const std::string& name) {
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    };
    for (const char* kind : {"Shooter", "Laser", "Gun", "Splinter"}) {
        SCOPED_TRACE(kind);
        EXPECT_GE(count(std::string("Boom") + kind + "(Clone)"), 10) << "kills in its lane";
        EXPECT_EQ(count(std::string("Walker") + kind + "(Clone)"), 0) << "none got through";
    }
    EXPECT_EQ(count("HitSpark(Clone)"), 0) << "hit sparks clear themselves";
    EXPECT_EQ(count("MuzzleFlash(Clone)"), 0);

    const auto& flag = object("Flag").at("position");
    bool onASlot = false;
    for (int i = 1; i <= 4; ++i)
        onASlot = onASlot || object("Slot" + std::to_string(i)).at("position") == flag;
    EXPECT_TRUE(onASlot) << flag;
    EXPECT_NEAR(object("Wheel").at("angle").get<float>(), 270, 1);

    // The tanks', projectiles' and small behaviours' operations never failed.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        for (const char* type :
             {"Turret", "TurretLaser", "TurretGun", "TurretSplinter", "SplinterBullet", "Bullet",
              "BulletGun", "BulletSmall", "DragAndDrop", "ClearVFX", "RotateObject"})
            EXPECT_NE(line.rfind(std::string("warning: ") + type + " on ", 0), 0u) << line;
    }
}

}  // namespace
