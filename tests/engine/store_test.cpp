// The progress stores: what the game relies on across restarts and bad files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ProgressStore.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;

namespace {

class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("shipguard-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.db").string();
        log.setQuiet(true);
        log.setCapture(true);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    int filesNamed(const std::string& part) const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(part) != std::string::npos) ++n;
        return n;
    }
    fs::path dir;
    std::string path;
    engine::Log log;
};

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
}

TEST_F(StoreFolder, KeysAreDataNeverSql) {
    engine::SqliteStore store(path);
    const std::string hostile = "x'); DROP TABLE progress; --";
    store.setInt(hostile, 1);
    store.setInt("Coins", 5);
    engine::SqliteStore reopened(path);
    EXPECT_EQ(reopened.getInt(hostile, 0), 1);
    EXPECT_EQ(reopened.getInt("Coins", 0), 5);
}

TEST_F(StoreFolder, MissingFolderIsCreated) {
    const std::string nested = (dir / "a" / "b" / "progress.db").string();
    auto opened = engine::openProgressStore(nested, log);
    opened.store->setInt("Coins", 1);
    EXPECT_TRUE(opened.notice.empty());
    EXPECT_TRUE(fs::exists(nested));
}

struct BadFile {
    const char* name;
    std::string bytes;
};

class BrokenStoreFile : public StoreFolder, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BrokenStoreFile, IsMovedAsideAndAFreshStoreStarts) {
    {
        std::ofstream out(path, std::ios::binary);
        out << GetParam().bytes;
    }
    auto opened = engine::openProgressStore(path, log);
    EXPECT_FALSE(opened.notice.empty());
    EXPECT_EQ(filesNamed(".corrupt-"), 1) << "the broken file is kept, never deleted";
    EXPECT_FALSE(opened.store->hasKey("Coins"));
    opened.store->setInt("Coins", 9);
    opened.store->flush();
    engine::SqliteStore fresh(path);
    EXPECT_EQ(fresh.getInt("Coins", 0), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStoreFile,
    ::testing::Values(BadFile{"random", std::string(4096, '\x5a')},
                      BadFile{"header_then_junk", std::string("SQLite format 3\0", 16) +
                                                      std::string(1000, '\x01')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFolder, ZeroByteFileIsAnEmptyStore) {
    std::ofstream(path).close();
    auto opened = engine::openProgressStore(path, log);
    EXPECT_TRUE(opened.notice.empty());
    EXPECT_EQ(opened.store->getInt("Coins", 0), 0);
}

TEST_F(StoreFolder, DatabaseOfAnotherShapeIsMovedAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE progress(a, b); INSERT INTO progress VALUES(1, 2);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    auto opened = engine::openProgressStore(path, log);
    EXPECT_FALSE(opened.notice.empty());
    EXPECT_EQ(filesNamed(".corrupt-"), 1);
}

TEST_F(StoreFolder, ReadOnlyStoreKeepsProgressInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through read-only permissions";
    {
        engine::SqliteStore store(path);
        store.setInt("Coins", 40);
        store.flush();
    }
    fs::permissions(path, fs::perms::owner_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto opened = engine::openProgressStore(path, log);
    opened.store->setInt("Coins", 41);
    EXPECT_EQ(opened.store->getInt("Coins", 0), 41);
}

}  // namespace
