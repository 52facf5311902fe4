// Opening the save whatever state it is in: broken files are kept aside (never deleted) and a
// fresh store plays on; a save that cannot be written is read and the run kept in memory; every
// outcome but a clean one is one warning line and one notice for the player.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "engine/ProgressStore.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;

namespace {

const std::string kFreshNotice =
    "Your saved progress could not be read. It was kept aside and a new game started.";
const std::string kInMemoryNotice =
    "Progress cannot be saved on this device; this run is kept in memory.";
const std::string kSharedNotice =
    "Another game is playing on this save; this run's progress is not saved.";

// A file that cannot be opened gives an empty string, the same as an empty file, so a test that
// must tell the two apart asks fs::exists as well.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the caller opens it. Truncating matters where a longer file already lies there.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same size and seed give the same bytes in every run, so a test can call this again to get
// the expected content instead of keeping a copy.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// Works on a connection of its own and closes it before returning, so the store under test opens
// the file afterwards. A missing file is created. The ASSERT leaves this helper alone: the calling
// test carries on after a failed open.
void sql(const std::string& path, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

class SaveFolder : public ::testing::Test {
  public:
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's folder.
        // A parameterised test's name holds a slash, such as ".../empty_file", so this can be two
        // levels deep and needs create_directories.
        dir = fs::temp_directory_path() /
              ("shipguard-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.db").string();
        log.setQuiet(true);
        // Captured lines are what warnings() and allLines() read. They are not cleared during a
        // test, so both cover every open the test has made with this log.
        log.setCapture(true);
    }
    void TearDown() override {
        // Some tests take the write permission off the folder. Without it back, a user other than
        // root could not remove the entries inside.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    /// A save as the game leaves it: the coins, the battle and a statistic, flushed, closed.
    void writeGoodSave(int coins = 40) {
        // The store is used directly, without the fixture's log, so preparing a save adds no line
        // to the counts the tests make later. It closes when the function returns.
        engine::SqliteStore store(path);
        store.setInt("Coins", coins);
        store.setInt("CurrentLevel", 3);
        store.setFloat("shooter_cooldown", 4.5f);
        store.flush();
    }
    /// The databases moved aside (their companion files not counted).
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // A broken save with journals leaves up to three or more files with ".corrupt-" in
            // their names. Dropping the companion suffixes makes one moved save count as one.
            if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm") && !name.ends_with("-journal"))
                found.push_back(e.path());
        }
        // A directory is listed in no particular order; sorting gives the callers a stable
        // aside[0].
        std::sort(found.begin(), found.end());
        return found;
    }
    int warnings() const {
        int n = 0;
        for (const auto& line : log.captured())
            n += line.level == engine::LogLevel::Warning;
        return n;
    }
    /// What a save that reads but cannot be written gives, however it came to be so.
    void expectReadButKeptInMemory(engine::OpenedStore& opened, int coinsOnDisk) {
        // Expects a log that has seen just the one open, and a save whose "Coins" is coinsOnDisk.
        // The steps go in order: the value on disk is read first, then replaced by one higher, so
        // the second read can be answered from memory alone.
        EXPECT_EQ(opened.notice, kInMemoryNotice);
        EXPECT_TRUE(asideFiles().empty()) << "a save that reads is not broken";
        EXPECT_EQ(opened.store->getInt("Coins", 0), coinsOnDisk) << "its progress is played on";
        opened.store->setInt("Coins", coinsOnDisk + 1);
        opened.store->setFloat("laser_cooldown", 3.5f);
        opened.store->flush();
        EXPECT_EQ(opened.store->getInt("Coins", 0), coinsOnDisk + 1) << "kept in memory";
        EXPECT_FLOAT_EQ(opened.store->getFloat("laser_cooldown", 0), 3.5f);
        // Counted last, so that a warning raised by the writes or the flush above would make it
        // two.
        EXPECT_EQ(warnings(), 1) << allLines();
    }
    // Ends every line with a newline, so a log of one line has its first newline at the very last
    // position. The broken-save test relies on that to prove there is one line.
    std::string allLines() const {
        std::string text;
        for (const auto& line : log.captured())
            text += line.text + "\n";
        return text;
    }

    fs::path dir;
    std::string path;
    engine::Log log;
};

// --- broken files ---------------------------------------------------------------------------

struct BrokenSave {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    /// Writes the broken file at the path (the fixture is there for a real save first).
    std::function<void(SaveFolder&, const std::string&)> make;
};

/// A real save cut short at `size` bytes.
void cutGoodSave(SaveFolder& f, const std::string& path, std::uintmax_t size) {
    f.writeGoodSave();
    // resize_file would lengthen a shorter file with zeros instead of cutting it, and the case
    // would then test something else.
    ASSERT_GT(fs::file_size(path), size);
    fs::resize_file(path, size);
}

// SaveFolder already is a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class BrokenSaveTest : public SaveFolder, public ::testing::WithParamInterface<BrokenSave> {};

TEST_P(BrokenSaveTest, IsKeptAsideWithOneWarningAndAFreshStorePlaysOn) {
    // The broken file must be made and read before the open, which moves it away from this path.
    GetParam().make(*this, path);
    const std::string original = readBytes(path);

    auto opened = engine::openProgressStore(path, log);
    EXPECT_EQ(opened.notice, kFreshNotice);
    EXPECT_EQ(warnings(), 1) << allLines();
    EXPECT_NE(allLines().find(" was moved to " + path + ".corrupt-"), std::string::npos)
        << allLines();
    EXPECT_EQ(allLines().find('\n'), allLines().size() - 1) << "one line: " << allLines();
    const auto aside = asideFiles();
    // An ASSERT, because aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u) << "the broken file is kept, never deleted";
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of binary bytes.
    EXPECT_TRUE(readBytes(aside[0]) == original) << "and kept as it was";

    // Several cases start from a real save with 40 coins, so a found key would mean that old
    // content had leaked into the fresh store.
    EXPECT_FALSE(opened.store->hasKey("Coins"));
    opened.store->setInt("Coins", 9);
    opened.store->flush();
    // The store is closed before another opens the file, so the 9 read back can come from the disk
    // alone.
    opened.store.reset();
    EXPECT_EQ(engine::SqliteStore(path).getInt("Coins", 0), 9) << "the fresh store is real";
    EXPECT_EQ(warnings(), 1);
}

// The cases go from files that are no database, through real saves that were cut or overwritten,
// to sound databases whose tables are not those of a save. Each goes through the same test, so
// each must end in a moved file and an empty store.
INSTANTIATE_TEST_SUITE_P(Files, BrokenSaveTest,
                         ::testing::Values(
                             BrokenSave{
                                 "empty_file",
                                 [](SaveFolder&, const std::string& p) { writeBytes(p, ""); }},
                             BrokenSave{"a_few_random_bytes",
                                        [](SaveFolder&, const std::string& p) {
                                            writeBytes(p, randomBytes(10, 1));
                                        }},
                             BrokenSave{"random_bytes",
                                        [](SaveFolder&, const std::string& p) {
                                            writeBytes(p, randomBytes(8192, 2));
                                        }},
                             BrokenSave{"text",
                                        [](SaveFolder&, const std::string& p) {
                                            writeBytes(p, "{\"Coins\": 40}\n");
                                        }},
                             BrokenSave{"header_then_junk",
                                        [](SaveFolder&, const std::string& p) {
                                            // The length is given because the zero byte ends
                                            // SQLite's 16-byte signature; built from the bare
                                            // literal, the string would stop at 15. With 4080
                                            // bytes of junk the file is 4096 long.
                                            writeBytes(p, std::string("SQLite format 3\0", 16) +
                                                              std::string(4080, '\x01'));
                                        }},
                             BrokenSave{"cut_inside_the_header",
                                        [](SaveFolder& f, const std::string& p) {
                                            // SQLite's file header takes 100 bytes, so half of it
                                            // is left.
                                            cutGoodSave(f, p, 50);
                                        }},
                             BrokenSave{"cut_after_the_first_page",
                                        [](SaveFolder& f, const std::string& p) {
                                            // The first page, which holds the schema, stays whole,
                                            // while the page with the table's rows is gone.
                                            cutGoodSave(f, p, 4096);
                                        }},
                             BrokenSave{"cut_inside_the_table",
                                        [](SaveFolder& f, const std::string& p) {
                                            // With pages of 4096 bytes this keeps 1904 bytes of
                                            // the second one.
                                            cutGoodSave(f, p, 6000);
                                        }},
                             BrokenSave{"junk_in_the_table_page",
                                        [](SaveFolder& f, const std::string& p) {
                                            f.writeGoodSave();
                                            std::string bytes = readBytes(p);
                                            // The loop below writes up to index 4295, so the
                                            // second page has to be there.
                                            ASSERT_GE(bytes.size(), 8192u);
                                            // Overwrites 192 bytes, from 4104 to 4295. The second
                                            // page's first eight bytes, its b-tree header, stay as
                                            // they were, so the page still looks like a table page
                                            // until its cells are followed.
                                            for (std::size_t i = 4096 + 8; i < 4096 + 200; ++i)
                                                bytes[i] = '\x7f';
                                            writeBytes(p, bytes);
                                        }},
                             BrokenSave{"table_of_another_shape",
                                        [](SaveFolder&, const std::string& p) {
                                            // The table has the expected name but other columns,
                                            // so the name alone must not be enough to accept a
                                            // file.
                                            sql(p,
                                                "CREATE TABLE progress(a, b); INSERT INTO progress "
                                                "VALUES(1, 2);");
                                        }},
                             BrokenSave{"another_programs_database",
                                        [](SaveFolder&, const std::string& p) {
                                            // A healthy database without the save's table counts
                                            // as broken when it holds another table; one with no
                                            // tables at all is accepted as an empty save further
                                            // down.
                                            sql(p,
                                                "CREATE TABLE scores(name TEXT, points INTEGER);");
                                        }},
                             BrokenSave{"our_table_beside_another",
                                        [](SaveFolder& f, const std::string& p) {
                                            // The save's own table is intact here, coins included,
                                            // yet one extra table is enough for the whole file to
                                            // be set aside.
                                            f.writeGoodSave();
                                            sql(p, "CREATE TABLE notes(text);");
                                        }},
                             BrokenSave{"our_columns_without_a_key",
                                        [](SaveFolder&, const std::string& p) {
                                            // The four column names are right, but without a
                                            // primary key the table takes a row whose key is NULL,
                                            // which the real NOT NULL key would refuse.
                                            sql(p,
                                                "CREATE TABLE progress(key, is_float, int_value, "
                                                "float_value);"
                                                "INSERT INTO progress VALUES(NULL, 0, 1, 0);");
                                        }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveFolder, ABrokenFileMovesAsideTogetherWithItsJournals) {
    // An empty file is refused before SQLite opens it (SQLite itself discards a journal that
    // does not belong to the file), so the journals here are exactly as they were found.
    writeBytes(path, "");
    writeBytes(path + "-wal", "wal bytes");
    writeBytes(path + "-journal", "journal bytes");
    auto opened = engine::openProgressStore(path, log);
    ASSERT_EQ(opened.notice, kFreshNotice);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The companions take the moved database's new name plus their own suffix. SQLite finds a
    // journal by that name, so the kept files still belong together.
    EXPECT_EQ(readBytes(aside[0].string() + "-journal"), "journal bytes");
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), "wal bytes");
    // The journal must not stay behind, where it would lie beside a fresh database it does not
    // belong to. The -wal cannot be checked this way, since an open store may have one of its own
    // there.
    EXPECT_FALSE(fs::exists(path + "-journal"));
}

TEST_F(SaveFolder, TwoBrokenStartsInOneSecondKeepBothFiles) {
    for (const char* bytes : {"first broken save", "second broken save"}) {
        writeBytes(path, bytes);
        // The opened store is a temporary and is closed at the end of the statement, before the
        // next round writes over the fresh save it left.
        EXPECT_EQ(engine::openProgressStore(path, log).notice, kFreshNotice);
    }
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // The sorted order follows the file names, which need not follow the order of the two starts,
    // so the contents are compared as a set.
    std::set<std::string> kept{readBytes(aside[0]), readBytes(aside[1])};
    EXPECT_EQ(kept, (std::set<std::string>{"first broken save", "second broken save"}));
}

// --- saves that are fine ----------------------------------------------------------------------

TEST_F(SaveFolder, AGoodSaveOpensWithoutAWord) {
    writeGoodSave(40);
    auto opened = engine::openProgressStore(path, log);
    EXPECT_EQ(opened.notice, "");
    // No line of any level is allowed here, which is stricter than counting warnings.
    EXPECT_TRUE(log.captured().empty()) << allLines();
    EXPECT_EQ(opened.store->getInt("Coins", 0), 40);
    // The fallback of 1 differs from the stored 3, so a lost key could not pass unnoticed.
    EXPECT_EQ(opened.store->getInt("CurrentLevel", 1), 3);
    EXPECT_FLOAT_EQ(opened.store->getFloat("shooter_cooldown", 0), 4.5f);
}

TEST_F(SaveFolder, AMissingFolderAndFileMakeAFreshStoreWithoutAWord) {
    const std::string nested = (dir / "a" / "b" / "progress.db").string();
    auto opened = engine::openProgressStore(nested, log);
    EXPECT_EQ(opened.notice, "");
    EXPECT_TRUE(log.captured().empty()) << allLines();
    opened.store->setInt("Coins", 1);
    opened.store->flush();
    opened.store.reset();
    EXPECT_EQ(engine::SqliteStore(nested).getInt("Coins", 0), 1);
    EXPECT_FALSE(fs::exists(nested + ".new")) << "the scratch file is renamed into place";
}

TEST_F(SaveFolder, AnEmptySqliteDatabaseIsAnEmptySave) {
    // Setting the version makes SQLite write its header. Merely opening a new path would leave a
    // file of zero bytes, and that is refused as broken.
    sql(path, "PRAGMA user_version = 1;");  // a valid file with no tables
    auto opened = engine::openProgressStore(path, log);
    EXPECT_EQ(opened.notice, "");
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(SaveFolder, AStaleScratchFileFromACrashedFirstStartIsReplaced) {
    writeBytes(path + ".new", "");
    // SQLite pairs a -wal with a database by name, so this leftover has to go before a new
    // database is made under the scratch name.
    writeBytes(path + ".new-wal", randomBytes(100, 4));
    auto opened = engine::openProgressStore(path, log);
    EXPECT_EQ(opened.notice, "");
    opened.store->setInt("Coins", 2);
    EXPECT_FALSE(fs::exists(path + ".new-wal"));
}

// --- saves that cannot be written --------------------------------------------------------------

TEST_F(SaveFolder, ASaveOpenedReadOnlyIsReadAndTheRunKeptInMemory) {
    writeGoodSave(40);
    // Taken before the open and compared after the block below has closed the store, so a write
    // made while closing would be caught too.
    const std::string before = readBytes(path);
    {
        auto opened = engine::openProgressStore(path, log, engine::SqliteStore::Access::ReadOnly);
        expectReadButKeptInMemory(opened, 40);
        EXPECT_NE(allLines().find(path + ": the file cannot be written"), std::string::npos)
            << allLines();
    }
    EXPECT_TRUE(readBytes(path) == before) << "nothing reached the file";
    // The run set the coins to 41 in memory; 40 here shows that the change stayed there.
    EXPECT_EQ(engine::SqliteStore(path).getInt("Coins", 0), 40);
}

TEST_F(SaveFolder, AMissingSaveOpenedReadOnlyPlaysInMemory) {
    auto opened = engine::openProgressStore(path, log, engine::SqliteStore::Access::ReadOnly);
    EXPECT_EQ(opened.notice, kInMemoryNotice);
    EXPECT_EQ(warnings(), 1) << allLines();
    opened.store->setInt("Coins", 3);
    EXPECT_EQ(opened.store->getInt("Coins", 0), 3);
    // Checked while the store is still open and after a write: neither may have created the file.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SaveFolder, AFolderThatCannotBeMadePlaysInMemory) {
    // A plain file in the folder's place stops every user, root included, so this case needs no
    // permission bits and no skip.
    writeBytes(dir / "taken", "a file where the save's folder should be");
    const std::string inside = (dir / "taken" / "progress.db").string();
    auto opened = engine::openProgressStore(inside, log);
    EXPECT_EQ(opened.notice, kInMemoryNotice);
    EXPECT_EQ(warnings(), 1) << allLines();
    opened.store->setInt("Coins", 5);
    opened.store->flush();
    EXPECT_EQ(opened.store->getInt("Coins", 0), 5);
    EXPECT_EQ(readBytes(dir / "taken"), "a file where the save's folder should be");
}

// Root writes through permission bits, so these run only as another user (the program tests
// in tests/app run them as "nobody" when the suite runs as root).
TEST_F(SaveFolder, AReadOnlyFileIsReadAndTheRunKeptInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through read-only permissions";
    writeGoodSave(40);
    // The folder stays writable, so the refusal comes from the save file itself.
    fs::permissions(path, fs::perms::owner_read);
    auto opened = engine::openProgressStore(path, log);
    expectReadButKeptInMemory(opened, 40);
}

TEST_F(SaveFolder, AReadOnlyFolderIsReadAndTheRunKeptInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through read-only permissions";
    writeGoodSave(40);
    // The save keeps its own write permission, but no -wal or journal can be created beside it.
    // Read permission lets asideFiles() list the folder, and execute permission lets the save be
    // reached.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto opened = engine::openProgressStore(path, log);
    expectReadButKeptInMemory(opened, 40);
}

TEST_F(SaveFolder, ABrokenFileInAReadOnlyFolderStaysAndTheRunPlaysInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through read-only permissions";
    writeBytes(path, randomBytes(4096, 5));
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto opened = engine::openProgressStore(path, log);
    // Moving a file needs write permission on its folder, so the broken save has to stay in place.
    // The notice is checked just for being there, not for its wording.
    EXPECT_NE(opened.notice, "");
    EXPECT_EQ(warnings(), 1) << allLines();
    opened.store->setInt("Coins", 5);
    EXPECT_EQ(opened.store->getInt("Coins", 0), 5);
    // The same size and seed as above rebuild the bytes that were written.
    EXPECT_TRUE(readBytes(path) == randomBytes(4096, 5));
}

// --- writes that start failing during a run ---------------------------------------------------

/// Takes writes until `failing` is set, then throws as a full disk would.
class FailingStore final : public engine::SettingsStore {
  public:
    // The flag belongs to the test and must outlive the store. Through it the test can break and
    // mend the "disk" after the store has been handed over to a ForgivingStore.
    explicit FailingStore(bool* failing) : failing_(failing) {}
    // Reads do not look at the flag, so a test can see what has arrived even while writes fail.
    bool hasKey(const std::string& key) const override { return inner_.hasKey(key); }
    int getInt(const std::string& key, int fallback) const override {
        return inner_.getInt(key, fallback);
    }
    float getFloat(const std::string& key, float fallback) const override {
        return inner_.getFloat(key, fallback);
    }
    void setInt(const std::string& key, int value) override {
        // The check comes before the write, so a refused value leaves inner_ untouched and inner_
        // holds just what was really taken.
        check();
        inner_.setInt(key, value);
    }
    void setFloat(const std::string& key, float value) override {
        check();
        inner_.setFloat(key, value);
    }
    void flush() override { check(); }
    std::map<std::string, engine::StoredValue> entries() const override { return inner_.entries(); }

  private:
    void check() const {
        if (*failing_) throw engine::EngineError("database or disk is full");
    }
    bool* failing_;
    engine::MemoryStore inner_;
};

TEST_F(SaveFolder, WritesThatStartFailingWarnOnceAndKeepTheirValues) {
    bool failing = false;
    engine::ForgivingStore store(std::make_unique<FailingStore>(&failing), log);
    store.setInt("Coins", 10);
    failing = true;
    // Ten coin totals, one float and a flush meet the failing store, twelve calls in all, and
    // together they may give one warning.
    for (int coins = 11; coins <= 20; ++coins)
        store.setInt("Coins", coins);
    store.setFloat("gun_cooldown", 2.5f);
    store.flush();
    EXPECT_TRUE(store.failed());
    // The failing store still holds 10, so the 20 has to come from what ForgivingStore keeps
    // itself.
    EXPECT_EQ(store.getInt("Coins", 0), 20);
    EXPECT_FLOAT_EQ(store.getFloat("gun_cooldown", 0), 2.5f);
    EXPECT_EQ(warnings(), 1) << allLines();
}

TEST_F(SaveFolder, SavingThatStopsAndStartsAgainIsToldOnceEachAndLosesNothing) {
    bool failing = false;
    auto inner = std::make_unique<FailingStore>(&failing);
    // Taken before the pointer is moved. Moving a unique_ptr leaves its object where it is, so the
    // reference stays good as long as the store lives, and shows the disk's side without
    // ForgivingStore in between.
    const FailingStore& disk = *inner;
    engine::ForgivingStore store(std::move(inner), log);
    std::vector<std::string> told;
    store.setTeller([&](const std::string& notice) { told.push_back(notice); });
    store.setInt("Coins", 10);
    failing = true;
    store.setInt("Coins", 11);
    store.setFloat("gun_cooldown", 2.5f);
    store.flush();
    // Two refused writes and a refused flush have given one notice. An ASSERT, because told[0] is
    // read next.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Progress stopped saving"), std::string::npos) << told[0];
    failing = false;
    // No separate retry is called: this ordinary write is the first to succeed, and it brings the
    // earlier values to the disk along with its own.
    store.setInt("Wins", 1);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "Progress is saved again.");
    EXPECT_FALSE(store.failed());
    EXPECT_EQ(disk.getInt("Coins", 0), 11) << "what failed meanwhile is written again";
    EXPECT_FLOAT_EQ(disk.getFloat("gun_cooldown", 0), 2.5f);
    EXPECT_EQ(disk.getInt("Wins", 0), 1);
    failing = true;
    store.setInt("Coins", 12);
    // Recovery resets the telling, so the third notice is for the new stop.
    EXPECT_EQ(told.size(), 3u) << "a second stop is told again";
}

// --- files that are no save, and saves shared --------------------------------------------------

struct IrregularSave {
    const char* name;
    const char* file;  // beside the save: "" for the save itself, or a companion's suffix
    bool folder;       // a folder there, else a named pipe
};

class IrregularSaveTest : public SaveFolder, public ::testing::WithParamInterface<IrregularSave> {};

TEST_P(IrregularSaveTest, IsNeverOpenedAndTheRunPlaysInMemory) {
    const IrregularSave& c = GetParam();
    // With a suffix, a sound save lies beside the odd companion. With none, the odd entry is the
    // save's own path and nothing may be there yet.
    if (*c.file) writeGoodSave(40);
    const std::string odd = path + c.file;
    // Closing the good save may have left a companion of this name, and mkfifo fails on a name
    // that is taken. Removing a missing file is no error.
    if (*c.file) fs::remove(odd);
    if (c.folder)
        fs::create_directory(odd);
    else
        ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
    // A pipe would block this open for ever (SIGTERM included) if it were ever opened.
    auto opened = engine::openProgressStore(path, log);
    // The pipe_wal and pipe_journal cases have a sound save of 40 coins beside them, and even so
    // the run stays in memory, because opening the save would lead SQLite to the pipe.
    EXPECT_EQ(opened.notice, kInMemoryNotice);
    EXPECT_EQ(warnings(), 1) << allLines();
    // The warning names the odd entry itself, so for pipe_wal it is the path ending in "-wal" and
    // not the save.
    EXPECT_NE(allLines().find(odd + " is not a regular file"), std::string::npos) << allLines();
    opened.store->setInt("Coins", 5);
    opened.store->flush();
    EXPECT_EQ(opened.store->getInt("Coins", 0), 5);
    EXPECT_TRUE(asideFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, IrregularSaveTest,
                         ::testing::Values(IrregularSave{"pipe", "", false},
                                           IrregularSave{"folder", "", true},
                                           IrregularSave{"pipe_wal", "-wal", false},
                                           IrregularSave{"pipe_journal", "-journal", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveFolder, ARollbackJournalSaveFlushesWithoutAWriteFirst) {
    // Makes a save of the accepted shape in a database that keeps a rollback journal instead of a
    // -wal. A flush then has to work where there is no -wal and no write has been made yet.
    sql(path,
        "PRAGMA journal_mode=DELETE;"
        "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, is_float INTEGER NOT NULL,"
        " int_value INTEGER NOT NULL, float_value REAL NOT NULL) WITHOUT ROWID;"
        "INSERT INTO progress VALUES ('Coins', 0, 30, 0);");
    {
        auto opened = engine::openProgressStore(path, log);
        EXPECT_EQ(opened.notice, "");
        EXPECT_EQ(opened.store->getInt("Coins", 0), 30);
        opened.store->flush();
        EXPECT_FALSE(opened.store->failed()) << allLines();
        EXPECT_EQ(warnings(), 0) << allLines();
    }
    engine::SqliteStore direct(path);
    // The same flush on the bare store, where a failure would come out as an exception.
    EXPECT_NO_THROW(direct.flush());
}

TEST_F(SaveFolder, ValuesNoGameWritesAreReadSafely) {
    writeGoodSave(40);
    // SQLite's column types are preferences: "many" stays a text in the INTEGER column, the blob
    // stays a blob in the REAL one, and integers may take 64 bits. So the table's shape is right
    // while its values do not fit an int or a float.
    sql(path,
        "INSERT INTO progress VALUES ('Wins', 0, 'many', 0);"
        "INSERT INTO progress VALUES ('Kills', 0, 99999999999, 0);"
        "INSERT INTO progress VALUES ('Losses', 0, -99999999999, 0);"
        "INSERT INTO progress VALUES ('gun_cooldown', 1, 0, x'00ff');");
    auto opened = engine::openProgressStore(path, log);
    EXPECT_EQ(opened.notice, "") << "the save itself is sound";
    EXPECT_FALSE(opened.store->hasKey("Wins"));
    EXPECT_EQ(opened.store->getInt("Wins", 3), 3) << "a text is no 0";
    EXPECT_FLOAT_EQ(opened.store->getFloat("gun_cooldown", 2.5f), 2.5f);
    // 99999999999 is far above 2147483647. Simply cutting it to 32 bits would give an unrelated
    // number, so the limit is returned.
    EXPECT_EQ(opened.store->getInt("Kills", 0), INT_MAX) << "past 32 bits it stops at the limit";
    EXPECT_EQ(opened.store->getInt("Losses", 0), INT_MIN);
    EXPECT_EQ(opened.store->getInt("Coins", 0), 40);
    ASSERT_EQ(warnings(), 1) << allLines();
    // Both rows without a number share one line.
    EXPECT_NE(allLines().find("\"Wins\", \"gun_cooldown\" hold no number"), std::string::npos)
        << allLines();
    opened.store->setInt("Wins", 2);
    opened.store.reset();
    EXPECT_EQ(engine::SqliteStore(path).getInt("Wins", 0), 2) << "written again, it counts";
}

TEST_F(SaveFolder, ASecondGameOnTheSaveIsToldAndWritesNothing) {
    writeGoodSave(40);
    // Held open through the block below; this is what makes the next open find the save in use.
    auto first = engine::openProgressStore(path, log);
    EXPECT_EQ(first.notice, "");
    {
        auto second = engine::openProgressStore(path, log);
        EXPECT_EQ(second.notice, kSharedNotice);
        EXPECT_EQ(second.store->getInt("Coins", 0), 40) << "it plays on the progress it found";
        second.store->setInt("Coins", 1000);
        second.store->flush();
    }
    first.store->setInt("Wins", 6);
    first.store->flush();
    first.store.reset();
    engine::SqliteStore reopened(path);
    // The 1000 set by the second game must not appear, neither from its flush nor from its
    // closing.
    EXPECT_EQ(reopened.getInt("Coins", 0), 40);
    EXPECT_EQ(reopened.getInt("Wins", 0), 6);
    // The variable reopened still has the file open, so a bare SqliteStore does not count as
    // another game; what matters is a store from openProgressStore.
    EXPECT_EQ(engine::openProgressStore(path, log).notice, "") << "free once the first is gone";
}

TEST_F(SaveFolder, AReadOnlyReadOfALiveWalWithoutSharedMemorySeesTheWal) {
    {
        engine::SqliteStore writer(path);
        writer.setInt("Coins", 40);
        writer.flush();
        writer.setInt("Coins", 55);  // left in the -wal below
        // A crash: the file keeps its -wal, and the -shm goes (as a reboot would leave it).
        fs::copy_file(path, dir / "kept.db");
        fs::copy_file(path + "-wal", dir / "kept.db-wal");
    }
    // The clean close may have removed this already, and fs::remove accepts that.
    fs::remove(path + "-shm");
    fs::rename(dir / "kept.db", path);
    // The -wal has to carry the save's name before the reader opens, or SQLite would not find it.
    fs::rename(dir / "kept.db-wal", path + "-wal");
    engine::SqliteStore reader(path, engine::SqliteStore::Access::ReadOnly);
    // 55 was written last and lies in the -wal, so a reader that looked at the main file alone
    // would miss it.
    EXPECT_EQ(reader.getInt("Coins", 0), 55);
}

}  // namespace
