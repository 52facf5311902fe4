// A crash never eats a save: a writer killed with SIGKILL at random moments leaves a store
// that opens, passes its integrity check and holds every value it flushed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/Settings.h"

namespace fs = std::filesystem;

namespace {

/// The child: writes "Coins" and a statistic in a loop, flushing every few writes as the game
/// flushes after an upgrade, and tells the parent each value once its flush has returned.
[[noreturn]] void writeUntilKilled(const std::string& path, int start, int reportFd) {
    engine::SqliteStore store(path);
    for (int value = start;; ++value) {
        store.setInt("Coins", value);
        store.setFloat("shooter_cooldown", static_cast<float>(value) * 0.5f);
        if (value % 5 == 0) {
            store.flush();
            if (write(reportFd, &value, sizeof value) != sizeof value) _exit(3);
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
    const fs::path dir = fs::temp_directory_path() / ("shipguard-crash-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "progress.db").string();
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> delayUs(200, 20000);

    int lastWritten = 0;
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(path, lastWritten + 1, fds[1]);
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        int flushed = 0, value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) flushed = value;
        close(fds[0]);

        ASSERT_EQ(quickCheck(path), "ok") << "round " << round;
        engine::SqliteStore store(path);
        const int coins = store.getInt("Coins", 0);
        ASSERT_GE(coins, flushed) << "a flushed write was lost in round " << round;
        ASSERT_GE(coins, lastWritten) << "the store went back in time in round " << round;
        // The statistic is written right after "Coins": it is that value or the one before.
        const float cooldown = store.getFloat("shooter_cooldown", 0);
        ASSERT_TRUE(cooldown == coins * 0.5f || cooldown == (coins - 1) * 0.5f || coins == 0)
            << "round " << round;
        lastWritten = coins;
    }
    fs::remove_all(dir);
}

}  // namespace
