// The progression battle scene run by the real program, headless, on a save that already holds
// permanent upgrades: the roster loads them and the battle opens with its first card pick.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Settings.h"
#include "progression/ProgressKeys.h"

namespace progression_test {
namespace {

namespace fs = std::filesystem;
using progression::SavedStat;
using progression::TankKind;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The fields of the first behaviour of `type` on the dumped object at `path`, or null.
const nlohmann::json* fieldsOf(const nlohmann::json& dump, const std::string& path,
                               const std::string& type) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path") == path)
            for (const auto& component : object.at("components"))
                if (component.at("type") == type) return &component.at("fields");
    return nullptr;
}

class BattleSceneRun : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("progression_battle_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A save from earlier runs: every kind's damage raised to 4, the Laser's cooldown cut.
        engine::SqliteStore store((dir / "progress.db").string());
        for (TankKind kind : progression::kTankKinds) {
            store.setInt(progression::statisticKey(kind, SavedStat::Damage), 4);
            store.setFloat(progression::statisticKey(kind, SavedStat::Firerate), 1.0f);
            store.setFloat(progression::statisticKey(kind, SavedStat::Cooldown), 5.0f);
            store.setInt(progression::statisticKey(kind, SavedStat::Magazine), 30);
        }
        store.setFloat("laser_cooldown", 4.7f);
        store.flush();
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::string& extra) {
        const fs::path binary = SHIPGUARD_BINARY;
        if (!fs::exists(binary)) ADD_FAILURE() << "build the shipguard target first: " << binary;
        const fs::path scene =
            fs::path(SHIPGUARD_SOURCE_DIR) / "tests/scenes/progression_battle.json";
        const std::string command =
            "'" + binary.string() + "' --headless --seed 11 " + extra + " --scene '" +
            scene.string() + "' --save '" + (dir / "progress.db").string() + "' --analytics '" +
            (dir / "analytics.jsonl").string() + "' --log '" + (dir / "debug.log").string() +
            "' --dump '" + (dir / "dump.json").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(BattleSceneRun, TheRosterLoadsTheSaveAndTheFirstPickWaitsForAClick) {
    ASSERT_EQ(run("--run-for 3"), 0) << readFile(dir / "debug.log");
    const nlohmann::json dump = nlohmann::json::parse(readFile(dir / "dump.json"));

    const nlohmann::json* roster = fieldsOf(dump, "PickManager", "GameSettings");
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->at("shootdamage"), 4);
    EXPECT_EQ(roster->at("shootdamage04"), 4);
    EXPECT_EQ(roster->at("cooldown02"), 4.7);
    EXPECT_EQ(roster->at("bulletrun02"), 5.0);
    EXPECT_EQ(roster->at("spawn_points").size(), 4u);

    // Time stands still with three new-tower offers on show until the player picks.
    EXPECT_EQ(dump.at("timeScale"), 0.0);
    int shown = 0;
    for (const char* kind : {"Shooter", "Laser", "Gun", "Splinter"}) {
        const std::string card = std::string("Canvas/StartPick/Card") + kind;
        const nlohmann::json* description = fieldsOf(dump, card + "/Description", "Text");
        ASSERT_NE(description, nullptr) << card;
        for (const auto& object : dump.at("objects"))
            if (object.at("path") == card && object.at("activeInScene") == true) {
                ++shown;
                EXPECT_EQ(description->at("text"), "new tower") << card;
            }
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(readFile(dir / "debug.log").find("warning"), std::string::npos)
        << readFile(dir / "debug.log");
}

/// Whether `damage` is `saved` raised by the scene's "+50% damage" card zero or more times
/// (each raise rounded down, as the roster applies it).
bool raisedFromTheSave(int damage, int saved) {
    for (int d = saved; d <= damage; d += std::max(1, d / 2))
        if (d == damage) return true;
    return false;
}

TEST_F(BattleSceneRun, TheBuiltInPlayersPickDeploysATankWithTheSaveWhoseKillsBringALevelUp) {
    ASSERT_EQ(run("--run-for 40 --autoplay"), 0) << readFile(dir / "debug.log");
    const std::string log = readFile(dir / "debug.log");
    EXPECT_NE(log.find("Уровень повышен! Текущий уровень: 1"), std::string::npos) << log;

    const nlohmann::json dump = nlohmann::json::parse(readFile(dir / "dump.json"));
    int tanks = 0;
    for (const char* name :
         {"TankShooter(Clone)", "TankLaser(Clone)", "TankGun(Clone)", "TankSplinter(Clone)"})
        for (const char* type : {"Turret", "TurretLaser", "TurretGun", "TurretSplinter"})
            if (const nlohmann::json* turret = fieldsOf(dump, name, type)) {
                ++tanks;
                // Later picks may have taken the damage card for this tank.
                EXPECT_TRUE(raisedFromTheSave(turret->at("gunDMG").get<int>(), 4))
                    << name << " " << turret->at("gunDMG");
                EXPECT_EQ(turret->at("bulletSP"), 5.0) << name;
            }
    EXPECT_GE(tanks, 1);
}

}  // namespace
}  // namespace progression_test
