// The SQLite store: what the game relies on across restarts (bad files: store_files_test.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/Settings.h"

namespace fs = std::filesystem;

namespace {

// Writes values through engine::SqliteStore and reads them back through a second store opened on
// the same database path, which plays the part of the game's next start. Each test gets its own
// folder under the temp directory, named after the process id and the test, so parallel runs don't
// share a database. The folder is emptied before the test and removed after it.
class StoreFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("shipguard-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};

// The inner block destroys the first store before the file is opened again. CurrentLevel is set
// after the last flush, so its check shows that an ordinary close is enough to keep a value.
TEST_F(StoreFolder, ValuesSurviveReopenWithTheirTypes) {
    {
        engine::SqliteStore store(path);
        EXPECT_FALSE(store.hasKey("Coins"));
        EXPECT_EQ(store.getInt("Coins", 7), 7);
        store.setInt("Coins", 250);
        store.setFloat("shooter_cooldown", 4.9f);
        // A read right after a write sees it, flushed or not.
        EXPECT_EQ(store.getInt("Coins", 0), 250);
        store.flush();
        store.setInt("CurrentLevel", 3);  // never flushed by the game
    }
    engine::SqliteStore reopened(path);
    EXPECT_EQ(reopened.getInt("Coins", 0), 250);
    EXPECT_FLOAT_EQ(reopened.getFloat("shooter_cooldown", 0), 4.9f);
    EXPECT_EQ(reopened.getInt("CurrentLevel", 1), 3);
    EXPECT_TRUE(reopened.hasKey("shooter_cooldown"));
    // In each StoredValue the flag is true for a float, followed by the int and the float, with
    // the unused one left at 0.
    const std::map<std::string, engine::StoredValue> all{{"Coins", {false, 250, 0}},
                                                         {"CurrentLevel", {false, 3, 0}},
                                                         {"shooter_cooldown", {true, 0, 4.9f}}};
    EXPECT_EQ(reopened.entries(), all) << "every key with its type, as a replay records them";
}

TEST_F(StoreFolder, KeysAreDataNeverSql) {
    engine::SqliteStore store(path);
    const std::string hostile = "x'); DROP TABLE progress; --";
    // If the key were pasted into the statement text, its quote would end the literal and the rest
    // would run as SQL; "Coins" is there to show the table is still intact.
    store.setInt(hostile, 1);
    store.setInt("Coins", 5);
    engine::SqliteStore reopened(path);
    EXPECT_EQ(reopened.getInt(hostile, 0), 1);
    EXPECT_EQ(reopened.getInt("Coins", 0), 5);
}

TEST_F(StoreFolder, AReadOnlyStoreReadsEverythingAndRefusesWrites) {
    engine::SqliteStore writer(path);
    writer.setInt("Coins", 40);
    writer.setFloat("gun_firerate", 1.5f);  // not flushed: still in the -wal file
    // The writer must still be open here: closing the last connection would normally fold the -wal
    // file back into the database, and the case would no longer be tested.
    engine::SqliteStore reading(path, engine::SqliteStore::Access::ReadOnly);
    EXPECT_TRUE(reading.readOnly());
    EXPECT_EQ(reading.getInt("Coins", 0), 40);
    EXPECT_FLOAT_EQ(reading.getFloat("gun_firerate", 0), 1.5f);
    EXPECT_THROW(reading.setInt("Coins", 41), engine::EngineError);
    EXPECT_THROW(reading.flush(), engine::EngineError);
    // Read-only belongs to the one handle, not to the file, so opening the path with the default
    // access gives a writable store.
    EXPECT_FALSE(engine::SqliteStore(path).readOnly());
}

}  // namespace
