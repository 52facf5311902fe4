// A crash never eats a save: a writer killed with SIGKILL at random moments leaves a store that
// opens as the game opens it (no notice, nothing moved aside), passes its integrity check, holds
// only values that were written, and holds every value it flushed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/ProgressStore.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;

namespace {

/// What the writer tells the parent, each record sent before (Attempt) or after (Flushed) the
/// store call it names; one record is one atomic pipe write.
struct Record {
    enum Kind : int { AttemptCoins, AttemptCooldown, Flushed } kind;
    int coins;
    int upgrades;  // "shooter_cooldown" holds -upgrades: each upgrade lowers it by one
};

void send(int fd, Record r) {
    if (write(fd, &r, sizeof r) != sizeof r) _exit(3);
}

/// The child, writing as the game does: "Coins" after every gain and never flushed, and now and
/// then a permanent upgrade (one statistic written, then flushed at once). It starts from what
/// the store holds, as the game does after a restart.
[[noreturn]] void playUntilKilled(const std::string& path, int reportFd) {
    engine::Log log;
    log.setQuiet(true);
    engine::OpenedStore opened = engine::openProgressStore(path, log);
    engine::SettingsStore& store = *opened.store;
    int coins = store.getInt("Coins", 0);
    int upgrades = -static_cast<int>(store.getFloat("shooter_cooldown", 0));
    for (;;) {
        send(reportFd, {Record::AttemptCoins, ++coins, upgrades});
        store.setInt("Coins", coins);
        if (coins % 7 == 0) {
            send(reportFd, {Record::AttemptCooldown, coins, ++upgrades});
            store.setFloat("shooter_cooldown", static_cast<float>(-upgrades));
            store.flush();
            send(reportFd, {Record::Flushed, coins, upgrades});
        }
    }
}

std::string quickCheck(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string result = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

TEST(StoreCrash, SigkillAtRandomMomentsLosesNoFlushedWrite) {
    const fs::path dir =
        fs::temp_directory_path() / ("shipguard-crash-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "progress.db").string();
    std::mt19937 rng(20261222);
    // From inside the first open (creation, recovery of the last kill's -wal) to well into the
    // write loop.
    std::uniform_int_distribution<int> delayUs(100, 20000);

    // What the store held after the previous round: the floor of the next one.
    int coinsBefore = 0, upgradesBefore = 0;
    int kills = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            playUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        kills += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

        int flushedCoins = coinsBefore, flushedUpgrades = upgradesBefore;
        int triedCoins = coinsBefore, triedUpgrades = upgradesBefore;
        Record r{};
        while (read(fds[0], &r, sizeof r) == sizeof r) {
            if (r.kind == Record::Flushed) {
                flushedCoins = r.coins;
                flushedUpgrades = r.upgrades;
            }
            triedCoins = std::max(triedCoins, r.coins);
            triedUpgrades = std::max(triedUpgrades, r.upgrades);
        }
        close(fds[0]);

        if (!fs::exists(path)) {
            // Killed while the first save was being made: none exists, and none was lost.
            ASSERT_EQ(flushedCoins, 0);
            ASSERT_EQ(coinsBefore, 0);
            continue;
        }
        ASSERT_EQ(quickCheck(path), "ok");
        engine::Log log;
        log.setQuiet(true);
        log.setCapture(true);
        engine::OpenedStore opened = engine::openProgressStore(path, log);
        ASSERT_EQ(opened.notice, "") << (log.captured().empty() ? "" : log.captured()[0].text);
        for (const auto& entry : fs::directory_iterator(dir))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);

        const int coins = opened.store->getInt("Coins", 0);
        const int upgrades = -static_cast<int>(opened.store->getFloat("shooter_cooldown", 0));
        // Every flushed write is there; nothing newer than the last write begun.
        ASSERT_GE(coins, flushedCoins) << "a flushed coin total was lost";
        ASSERT_GE(upgrades, flushedUpgrades) << "a flushed upgrade was lost";
        ASSERT_LE(coins, triedCoins) << "a value that was never written";
        ASSERT_LE(upgrades, triedUpgrades) << "a value that was never written";
        coinsBefore = coins;
        upgradesBefore = upgrades;
    }
    EXPECT_EQ(kills, 200) << "every round ended by SIGKILL";
    EXPECT_GT(upgradesBefore, 0) << "the kills came late enough for flushes to happen";
    fs::remove_all(dir);
}

}  // namespace
