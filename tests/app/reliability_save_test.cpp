// The real program started on every kind of bad save: it plays (exit 0), keeps a broken file
// aside untouched, writes one warning line, and its menu's notice panel shows the player why.
// A read-only save is read and the run kept in memory.
#include <grp.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "engine/SaveLock.h"
#include "engine/Settings.h"
#include "tests/app/program_support.h"

namespace {

using app_tests::Outcome;
using app_tests::ProgramTest;
using app_tests::readText;
using app_tests::writeText;
using nlohmann::json;
namespace fs = std::filesystem;

const std::string kFreshNotice =
    "Your saved progress could not be read. It was kept aside and a new game started.";
const std::string kInMemoryNotice =
    "Progress cannot be saved on this device; this run is kept in memory.";
// The user and group number that Linux systems commonly give to "nobody".
constexpr uid_t kNobody = 65534;
/// The child could not become "nobody" (no CAP_SETUID in this container).
constexpr int kCannotDropRoot = 125;

// The result points into `dump`, so the caller must keep that document alive while using it. Null
// means that no object has this path.
const json* objectAt(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// A missing object or component comes back as a text in angle brackets, so a failed comparison
// says what was not found. The returned string is a copy, so passing a temporary dump() is fine.
std::string textOf(const json& dump, const std::string& path) {
    const json* o = objectAt(dump, path);
    if (!o) return "<no " + path + ">";
    for (const json& c : (*o)["components"])
        if (c["type"] == "Text") return c["fields"]["text"];
    return "<no Text on " + path + ">";
}

// Just lines that begin with "warning" count; the word further along a line does not.
std::vector<std::string> warningLines(const std::string& log) {
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("warning")) found.push_back(line);
    return found;
}

// Keeps the save in one folder and the run's log, dump and analytics in another, so a test can
// make the save's folder read-only and still read what the run wrote.
class SaveFileRun : public ProgramTest {
  protected:
    fs::path saveDir() const { return dir / "save"; }
    fs::path save() const { return saveDir() / "progress.db"; }
    fs::path out() const { return dir / "out"; }

    // The output folder must exist before the run, because the program refuses a --log or --dump
    // path whose folder is missing.
    SaveFileRun() {
        fs::create_directories(saveDir());
        fs::create_directories(out());
    }
    // Some tests take the write permission off this folder. It has to be back before the base
    // destructor runs, which deletes the whole tree.
    ~SaveFileRun() override {
        fs::permissions(saveDir(), fs::perms::owner_all, fs::perm_options::add);
    }

    // The order matters to TheGamesOwnMenuShowsTheNotice, which cuts out the elements at 1 and 2,
    // the --scene pair.
    std::vector<std::string> args(const fs::path& savePath) const {
        return {"--headless",
                "--scene",
                source("tests/scenes/reliability_menu.json"),
                "--save",
                savePath.string(),
                "--run-for",
                "0.5",
                "--seed",
                "7",
                "--log",
                (out() / "log.txt").string(),
                "--dump",
                (out() / "dump.json").string(),
                "--analytics",
                (out() / "analytics.jsonl").string()};
    }
    /// The save as the game leaves it: coins, and no statistics yet (the run seeds them).
    void writeSaveWithCoins(int coins) {
        // The store is a local, so it is closed again before the program is started on the file.
        engine::SqliteStore store(save().string());
        store.setInt("Coins", coins);
        store.flush();
    }
    // Parsing throws when the dump is missing or empty, so a test should check the exit status
    // first.
    json dump() const { return json::parse(readText(out() / "dump.json")); }
    std::string log() const { return readText(out() / "log.txt"); }
    // Finds the files set aside by the ".corrupt-" in their names, in no particular order.
    std::vector<fs::path> aside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(saveDir()))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                found.push_back(e.path());
        return found;
    }
    /// The notice panel's state in the dump: its text when shown, "" when hidden.
    std::string shownNotice() const {
        // The document is held in a local because `panel` points into it.
        const json state = dump();
        const json* panel = objectAt(state, "Canvas/Notice");
        if (!panel) return "<no panel>";
        return (*panel)["active"] ? textOf(state, "Canvas/Notice/Text") : "";
    }

    /// Runs the program so that permission bits hold: as "nobody" when the tests run as root,
    /// which owns the save folder and the output for the run. kCannotDropRoot when it cannot.
    Outcome runUnprivileged(const std::vector<std::string>& arguments) {
        // Root passes over permission bits, so a read-only save would still be writable to it.
        const bool root = ::geteuid() == 0;
        if (root)
            for (const fs::path& p : {saveDir(), out()}) {
                // The contents are handed over as well as the folder, since the child must be able
                // to read the save and write its log and dump as their owner.
                for (const auto& e : fs::recursive_directory_iterator(p))
                    if (::chown(e.path().c_str(), kNobody, kNobody) != 0)
                        return {kCannotDropRoot, "", ""};
                if (::chown(p.c_str(), kNobody, kNobody) != 0) return {kCannotDropRoot, "", ""};
            }
        std::vector<std::string> argStore{SHIPGUARD_BINARY};
        argStore.insert(argStore.end(), arguments.begin(), arguments.end());
        // The argument list is built before the fork, which leaves the child little more than
        // system calls to make.
        std::vector<char*> argv;
        for (auto& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
        // A plain fork, unlike start(), leaves room to change the user before the program is
        // loaded. execv passes on the test's own environment and not `env`, so the arguments have
        // to name the paths to use.
        const pid_t pid = fork();
        if (pid == 0) {
            // Opened while the child still has its first user, because the test's folder itself is
            // not handed over to nobody.
            const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(kCannotDropRoot);
            // Groups and group id go first: once setuid has given up root, the process may no
            // longer change them.
            if (root &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                _exit(kCannotDropRoot);
            ::execv(SHIPGUARD_BINARY, argv.data());
            // Reached just when execv fails. _exit ends the copy without running the test
            // program's exit handlers or flushing its buffered output a second time.
            _exit(127);
        }
        // The child wrote to the same two files that wait() reads.
        return wait(pid);
    }
};

// --- files that are broken -----------------------------------------------------------------

struct BrokenSave {
    const char* name;
    // Takes the base fixture, as BrokenSaveRun is declared after this struct; a maker that needs
    // more casts it down.
    std::function<void(SaveFileRun&, const fs::path&)> make;
};

class BrokenSaveRun : public SaveFileRun, public ::testing::WithParamInterface<BrokenSave> {
  public:
    // Public because the makers are lambdas outside the class and cannot reach the protected
    // writeSaveWithCoins.
    void writeGood() { writeSaveWithCoins(40); }
};

TEST_P(BrokenSaveRun, PlaysOnAFreshStoreWithTheFileKeptAsideOneWarningAndTheNoticeShown) {
    GetParam().make(*this, save());
    // Read after the maker and before the run, to compare with the file set aside.
    const std::string original = readText(save());

    const Outcome o = run(args(save()));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");

    const auto kept = aside();
    // An assertion that stops the test, because kept[0] is used next.
    ASSERT_EQ(kept.size(), 1u) << "the broken file is kept, never deleted";
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
    EXPECT_TRUE(readText(kept[0]) == original) << "and kept as it was";
    const auto warnings = warningLines(log());
    ASSERT_EQ(warnings.size(), 1u) << log();
    EXPECT_NE(warnings[0].find("was moved to " + kept[0].string()), std::string::npos)
        << warnings[0];

    EXPECT_EQ(shownNotice(), kFreshNotice);
    // The truncated save once held 40 coins; none of them may reach the fresh game.
    EXPECT_EQ(textOf(dump(), "Canvas/Wallet/Count"), "0");
    // The run played on a real, fresh store: the statistics it seeded were flushed there.
    engine::SqliteStore fresh(save().string());
    // The fallback is 0, so reading 1 shows that the key was really stored.
    EXPECT_EQ(fresh.getInt("shooter_damage", 0), 1);
    EXPECT_FALSE(fresh.hasKey("Coins"));
}

// Unlike writeText it makes no folder, so it relies on the one the fixture made.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSaveRun,
    ::testing::Values(BrokenSave{"empty_file",
                                 [](SaveFileRun&, const fs::path& p) { writeBytes(p, ""); }},
                      BrokenSave{"random_bytes",
                                 [](SaveFileRun&, const fs::path& p) {
                                     std::string bytes(6000, '\0');
                                     // The bytes come from the index alone, so each run gets the
                                     // same file. For i = 1, 2654435761 >> 13 is 324027, whose low
                                     // byte is 187.
                                     for (std::size_t i = 0; i < bytes.size(); ++i)
                                         bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
                                     writeBytes(p, bytes);
                                 }},
                      BrokenSave{"truncated",
                                 [](SaveFileRun& f, const fs::path& p) {
                                     static_cast<BrokenSaveRun&>(f).writeGood();
                                     // SQLite files consist of whole pages of at least 512 bytes,
                                     // so the extra 100 bytes end the file inside a page. A file
                                     // of 8192 bytes would be cut to 4196, with its header still
                                     // intact.
                                     fs::resize_file(p, fs::file_size(p) / 2 + 100);
                                 }},
                      BrokenSave{"another_shape",
                                 [](SaveFileRun&, const fs::path& p) {
                                     // A file that SQLite opens without complaint but whose table
                                     // is not the game's, so the contents must be checked and not
                                     // just the file format.
                                     sqlite3* db = nullptr;
                                     sqlite3_open(p.c_str(), &db);
                                     sqlite3_exec(
                                         db, "CREATE TABLE progress(player TEXT, score INTEGER)",
                                         nullptr, nullptr, nullptr);
                                     sqlite3_close(db);
                                 }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveFileRun, TheGamesOwnMenuShowsTheNotice) {
    writeText(save(), "not a database");
    std::vector<std::string> own = args(save());
    // The end of the range is exclusive: "--scene" and its path go, and "--headless" stays in
    // front.
    own.erase(own.begin() + 1, own.begin() + 3);  // no --scene: the game's own
    const Outcome o = run(own);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(warningLines(log()).size(), 1u) << log();
    // Wherever the scene puts it: the panel and label its PlayerNotice names.
    const json state = dump();
    const json* fields = nullptr;
    // The component is searched for by type, so the scene may move or rename the object that
    // carries it. `fields` points into `state`, which lives to the end of the test.
    for (const json& object : state["objects"])
        for (const json& c : object["components"])
            if (c["type"] == "PlayerNotice") fields = &c["fields"];
    ASSERT_NE(fields, nullptr) << "the game's scene has no PlayerNotice";
    const json* panel = objectAt(state, (*fields)["panel"].get<std::string>());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE((*panel)["activeInScene"].get<bool>());
    EXPECT_EQ(textOf(state, (*fields)["label"].get<std::string>()), kFreshNotice);
}

// --- saves that are fine, or cannot be written ------------------------------------------------

TEST_F(SaveFileRun, AMissingFolderIsMadeAndNothingIsSaid) {
    // Neither "a" nor "b" exists, so more than one level has to be made.
    const fs::path nested = saveDir() / "a" / "b" / "progress.db";
    const Outcome o = run(args(nested));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(warningLines(log()), std::vector<std::string>{});
    EXPECT_EQ(shownNotice(), "");
    EXPECT_EQ(engine::SqliteStore(nested.string()).getInt("shooter_damage", 0), 1);
}

TEST_F(SaveFileRun, ASecondGameOnTheSaveIsToldItsRunIsNotSaved) {
    writeSaveWithCoins(40);
    const std::string before = readText(save());
    // The lock is held until the test ends, so it covers the whole run of the second program.
    const engine::SaveLock firstGame(save().string());  // this process plays on it meanwhile
    ASSERT_TRUE(firstGame.taken());
    const Outcome o = run(args(save()));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(shownNotice(),
              "Another game is playing on this save; this run's progress is not saved.");
    // The second game may read the save: it starts from the 40 coins even though it stores
    // nothing.
    EXPECT_EQ(textOf(dump(), "Canvas/Wallet/Count"), "40") << "it plays on what it found";
    EXPECT_EQ(warningLines(log()).size(), 1u) << log();
    EXPECT_TRUE(readText(save()) == before) << "the statistics it seeded stayed in memory";
}

TEST_F(SaveFileRun, AFolderThatCannotBeMadePlaysInMemory) {
    // A regular file has the name the folder would need, so creating the folder must fail,
    // whatever the user's rights.
    writeText(saveDir() / "taken", "a file where the save's folder should be");
    const Outcome o = run(args(saveDir() / "taken" / "progress.db"));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(warningLines(log()).size(), 1u) << log();
    EXPECT_EQ(shownNotice(), kInMemoryNotice);
    // The file in the way must not be replaced to make room for the folder.
    EXPECT_EQ(readText(saveDir() / "taken"), "a file where the save's folder should be");
}

/// A save that reads but cannot be written: the wallet shows its coins, the file stays as it
/// was, the player is told once.
class ReadOnlySaveRun : public SaveFileRun {
  protected:
    // A skip or failed assertion returns from this function and not from the test, so callers make
    // it their last statement.
    void runAndExpectReadButKeptInMemory(const std::string& coins = "40") {
        // Taken before the run, as the comparison at the end must show that not one byte changed.
        const std::string before = readText(save());
        const Outcome o = runUnprivileged(args(save()));
        // The run could not be set up as an unprivileged user, which says nothing about the
        // program, so the test is skipped and not failed.
        if (o.status == kCannotDropRoot) GTEST_SKIP() << "cannot run as nobody here";
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_TRUE(aside().empty()) << "a save that reads is not broken";
        const auto warnings = warningLines(log());
        ASSERT_EQ(warnings.size(), 1u) << log();
        EXPECT_NE(warnings[0].find("kept in memory"), std::string::npos) << warnings[0];
        EXPECT_EQ(shownNotice(), kInMemoryNotice);
        EXPECT_EQ(textOf(dump(), "Canvas/Wallet/Count"), coins) << "its progress is played on";
        EXPECT_TRUE(readText(save()) == before) << "the statistics seeded stayed in memory";
    }
};

TEST_F(ReadOnlySaveRun, AReadOnlyFileIsReadAndTheRunKeptInMemory) {
    writeSaveWithCoins(40);
    // Just the file loses its write permission; the folder still allows new files beside it.
    fs::permissions(save(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    runAndExpectReadButKeptInMemory();
}

TEST_F(ReadOnlySaveRun, AReadOnlyFolderWithALiveWalAndNoSharedMemoryShowsTheWalsProgress) {
    {
        // The copies are made while this store is open, because SQLite folds the -wal into the
        // main file and removes it when the last connection closes.
        engine::SqliteStore writer(save().string());
        writer.setInt("Coins", 40);
        writer.flush();
        writer.setInt("Coins", 55);  // only in the -wal
        // As a crash leaves them: the -wal stays, the -shm is gone after a reboot.
        fs::copy_file(save(), saveDir() / "kept");
        fs::copy_file(save().string() + "-wal", saveDir() / "kept-wal");
    }
    // fs::remove does not mind if closing the store has already taken this file away.
    fs::remove(save().string() + "-shm");
    // Replaces the main file, which the closing store had brought up to date, with the copy made
    // earlier. The 55 coins are then to be found through the -wal.
    fs::rename(saveDir() / "kept", save());
    fs::rename(saveDir() / "kept-wal", save().string() + "-wal");
    // Permissions come last, since the renames above need a writable folder. From here on no new
    // -shm can be created in it.
    fs::permissions(saveDir(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    // A result of 40 would mean that the main file was read without its -wal.
    runAndExpectReadButKeptInMemory("55");
}

TEST_F(ReadOnlySaveRun, AReadOnlyFolderIsReadAndTheRunKeptInMemory) {
    writeSaveWithCoins(40);
    // The file keeps its own write permission here, but nothing can be created beside it, such as
    // the extra files SQLite needs for writing.
    fs::permissions(saveDir(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    runAndExpectReadButKeptInMemory();
}

}  // namespace
