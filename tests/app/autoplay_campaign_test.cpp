// The built-in player run by the real program, headless, on the small test campaign
// (tests/scenes/autoplay_campaign.json): two battles won from a fresh save with a few spins of
// the wheel between them, then battle 3, which nobody survives, lost twice. Its battle lines,
// the analytics events and the save must all tell the same story; and the game's own battle 1
// played twice with one seed must give the same line and state byte for byte.
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Settings.h"
#include "progression/ProgressKeys.h"
#include "tests/app/program_support.h"

namespace {

using app_tests::Outcome;
using app_tests::ProgramTest;
using app_tests::readText;
using nlohmann::json;

// The test campaign's numbers: every enemy pays 3 coins; a spin costs 30 and pays 20.
constexpr int kCoinsPerKill = 3;
constexpr int kLossPerSpin = 10;
constexpr int kBaseHitPoints = 30;

std::vector<json> jsonLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Each run keeps its save in a folder of its own: the preferences beside it (the first-run
// hints already seen) are part of what a fresh start is.
class AutoplayCampaign : public ProgramTest {
  protected:
    Outcome play(int battles, const std::string& seed, const std::string& tag = "run") {
        return run({"--headless", "--autoplay", "--battles", std::to_string(battles), "--seed",
                    seed, "--scene", source("tests/scenes/autoplay_campaign.json"), "--save",
                    (dir / tag / "progress.db").string(), "--analytics",
                    (dir / (tag + ".jsonl")).string(), "--log", (dir / (tag + ".log")).string(),
                    "--dump", (dir / (tag + "-dump.json")).string()});
    }
};

TEST_F(AutoplayCampaign, WinsTwoBattlesFromAFreshSaveThenLosesTheThirdTwice) {
    const Outcome o = play(4, "3");
    ASSERT_EQ(o.status, 0) << o.err << readText(dir / "run.log");
    const std::vector<json> lines = jsonLines(o.out);
    ASSERT_EQ(lines.size(), 4u) << o.out;

    struct Expected {
        int battle, attempt;
        const char* result;
    };
    const Expected expected[] = {
        {1, 1, "victory"}, {2, 1, "victory"}, {3, 1, "defeat"}, {3, 2, "defeat"}};
    int earned = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json& line = lines[i];
        SCOPED_TRACE(line.dump());
        EXPECT_EQ(line.at("run"), static_cast<int>(i) + 1);
        EXPECT_EQ(line.at("battle"), expected[i].battle);
        EXPECT_EQ(line.at("attempt"), expected[i].attempt);
        EXPECT_EQ(line.at("result"), expected[i].result);
        EXPECT_GT(line.at("seconds").get<double>(), 3.0);
        EXPECT_LT(line.at("seconds").get<double>(), 60.0);
        // Kills are what left the field other than by crashing into the ship: each paid.
        EXPECT_GT(line.at("kills").get<int>(), 0);
        EXPECT_EQ(line.at("coins").get<int>(), kCoinsPerKill * line.at("kills").get<int>());
        EXPECT_GE(line.at("tanks").get<int>(), 1);
        EXPECT_GE(line.at("level").get<int>(), 0);
        const int base = line.at("base").get<int>();
        if (line.at("result") == "victory") {
            EXPECT_GT(base, 0);
            EXPECT_LE(base, kBaseHitPoints);
        } else {
            EXPECT_EQ(base, 0);
        }
        earned += line.at("coins").get<int>();
    }
    // The first two battles take their time: the waves, the kills and level-ups with picks.
    EXPECT_GE(lines[0].at("level").get<int>(), 1);

    const std::vector<json> events = jsonLines(readText(dir / "run.jsonl"));
    ASSERT_EQ(events.size(), 4u);
    const std::pair<const char*, const char*> reported[] = {{"level_complete", "Battle 1"},
                                                            {"level_complete", "Battle 2"},
                                                            {"level_failed", "Battle 3"},
                                                            {"level_failed", "Battle 3"}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].at("event"), reported[i].first);
        EXPECT_EQ(events[i].at("parameters").at("level"), reported[i].second);
    }

    // The wallet kept every coin earned, less what the spins lost (the wheel logs each one).
    const std::string log = readText(dir / "run.log");
    const int spins = occurrences(log, "Выбрана ячейка: ");
    EXPECT_GE(spins, 1) << "the coins of battle 1 pay for a spin";
    engine::SqliteStore save((dir / "run" / "progress.db").string(),
                             engine::SqliteStore::Access::ReadOnly);
    EXPECT_EQ(save.getInt(progression::kCurrentLevelKey, 0), 3);
    EXPECT_EQ(save.getInt(progression::kCoinsKey, -1), earned - kLossPerSpin * spins);

    // The run ends as the last battle is left: the scene is reloaded, the menu up again.
    const json dump = json::parse(readText(dir / "run-dump.json"));
    bool menuShown = false;
    for (const json& object : dump.at("objects"))
        if (object.at("path") == "Canvas/Menu") menuShown = object.at("activeInScene") == true;
    EXPECT_TRUE(menuShown);
}

// The game's own battle 1, all four tank kinds and their projectiles in play: the same seed
// and a fresh save give the same line and the same state, byte for byte.
TEST_F(AutoplayCampaign, TheGamesOwnBattleOnePlaysTheSameWayTwiceWithOneSeed) {
    auto battleOne = [this](const std::string& tag) {
        return run({"--headless", "--autoplay", "--battles", "1", "--seed", "17", "--save",
                    (dir / tag / "progress.db").string(), "--analytics",
                    (dir / (tag + ".jsonl")).string(), "--log", (dir / (tag + ".log")).string(),
                    "--dump", (dir / (tag + "-dump.json")).string()});
    };
    const Outcome first = battleOne("first");
    const Outcome second = battleOne("second");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(jsonLines(first.out).size(), 1u) << first.out;
    EXPECT_EQ(jsonLines(first.out)[0].at("battle"), 1);
    EXPECT_EQ(first.out, second.out);
    const std::string firstDump = readText(dir / "first-dump.json");
    EXPECT_FALSE(firstDump.empty());
    EXPECT_TRUE(firstDump == readText(dir / "second-dump.json"))
        << "the state dumps of the two runs differ";
}

TEST_F(AutoplayCampaign, AnotherSeedPlaysADifferentBattle) {
    const Outcome a = play(1, "17", "a");
    const Outcome b = play(1, "18", "b");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_NE(readText(dir / "a-dump.json"), readText(dir / "b-dump.json"));
}

}  // namespace
