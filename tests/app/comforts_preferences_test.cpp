// Preferences: the player's comfort settings in preferences.json beside the save, apart from
// the progress; written whole and atomically, read back by the next run, and never a reason to
// stop the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core/Game.h"
#include "app/core/Preferences.h"
#include "comforts/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder under the temporary directory and a capturing log, then exercises
// Preferences through its file. Most tests prepare or break preferences.json, open an instance on
// it, change values, flush, and look at the file or at what another instance reads from it. A
// value is visible at once in the instance that took it but reaches the disk only with flush().
// Trouble is measured by counting warnings in log_. The last test opens a whole Game on such a
// folder to see a preference act on the world's effects.
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("shipguard-prefs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Cleared but not created: a first flush has to make the folder itself, and writeFile
        // makes it for tests that start from a file.
        fs::remove_all(folder_);
        log_.setCapture(true);
        log_.setQuiet(true);
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes away the right to write here, and without it the folder's contents could
        // not be deleted. The error_code overloads keep teardown from throwing when the folder was
        // never made.
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
    }
    std::string path() const { return (folder_ / "preferences.json").string(); }
    std::string fileText() const {
        std::ifstream in(path());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& text) {
        fs::create_directories(folder_);
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a Preferences opens it.
        std::ofstream(path()) << text;
    }
    int warnings() const {
        int n = 0;
        for (const auto& line : log_.captured())
            n += line.level == engine::LogLevel::Warning;
        return n;
    }

    fs::path folder_;
    engine::Log log_;
};

TEST_F(PreferencesTest, LivesBesideTheSave) {
    EXPECT_EQ(app::Preferences::pathBeside("/home/p/.local/share/shipguard/progress.db"),
              "/home/p/.local/share/shipguard/preferences.json");
}

TEST_F(PreferencesTest, AFlushWritesTheFileInItsFolderAndTheNextRunReadsItBack) {
    {
        app::Preferences prefs(path(), log_);
        EXPECT_FALSE(prefs.hasKey("soundOn"));
        prefs.setInt("soundOn", 0);
        prefs.setFloat("soundVolume", 0.3f);
        EXPECT_EQ(prefs.getInt("soundOn", 1), 0);  // seen at once
        EXPECT_FALSE(fs::exists(path()));          // not before the flush
        prefs.flush();
    }
    app::Preferences again(path(), log_);
    EXPECT_EQ(again.getInt("soundOn", 1), 0);
    EXPECT_FLOAT_EQ(again.getFloat("soundVolume", 1), 0.3f);
    EXPECT_EQ(warnings(), 0);
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(PreferencesTest, AFlushWithNothingChangedLeavesTheFileAlone) {
    app::Preferences prefs(path(), log_);
    prefs.flush();
    EXPECT_FALSE(fs::exists(path()));
    prefs.setInt("gameSpeed", 2);
    prefs.flush();
    writeFile("{\"gameSpeed\": 3}");  // someone else's edit
    prefs.setInt("gameSpeed", 2);     // the same value: nothing to write
    prefs.flush();
    // The file still says 3: setting 2 over a remembered 2 left nothing to write, whereas a flush
    // that wrote regardless would have put 2 back.
    EXPECT_EQ(app::Preferences(path(), log_).getInt("gameSpeed", 0), 3);
}

TEST_F(PreferencesTest, BrokenOrForeignFilesGiveTheDefaultsWithOneWarningAndAreReplaced) {
    // An empty file counts as broken and warns, unlike a missing one, which an earlier test opens
    // without a warning.
    const char* const broken[] = {"", "{\"soundOn\": ", "[1, 2]", "\"text\"", "\xff\xfe"};
    for (const char* text : broken) {
        writeFile(text);
        // The log outlives the loop's rounds, so it is emptied to make the count below belong to
        // this text alone.
        log_.clearCaptured();
        app::Preferences prefs(path(), log_);
        EXPECT_FALSE(prefs.hasKey("soundOn")) << text;
        EXPECT_EQ(warnings(), 1) << text;
        prefs.setInt("soundOn", 1);
        prefs.flush();
        EXPECT_EQ(app::Preferences(path(), log_).getInt("soundOn", 0), 1) << text;
    }
}

TEST_F(PreferencesTest, ValuesOfAnotherKindAreSkippedOneByOne) {
    writeFile(R"({"soundOn": 0, "musicOn": "yes", "frameCap": [30], "soundVolume": 0.5})");
    app::Preferences prefs(path(), log_);
    EXPECT_EQ(prefs.getInt("soundOn", 1), 0);
    EXPECT_FALSE(prefs.hasKey("musicOn"));
    EXPECT_FALSE(prefs.hasKey("frameCap"));
    EXPECT_FLOAT_EQ(prefs.getFloat("soundVolume", 0), 0.5f);
    EXPECT_EQ(warnings(), 0);
}

TEST_F(PreferencesTest, AFolderThatCannotBeWrittenIsSaidOnceAndTheGameGoesOn) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    fs::create_directories(folder_);
    // Read and execute still let the folder be listed and entered, but no file can be created in
    // it.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    app::Preferences prefs(path(), log_);
    prefs.setInt("soundOn", 0);
    prefs.flush();
    prefs.flush();
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(prefs.dirty());  // tried again at the next flush
    EXPECT_EQ(prefs.getInt("soundOn", 1), 0);
}

TEST_F(PreferencesTest, AFileInThePlaceOfTheFolderIsSaidOnce) {
    // Works for root too: nobody can make a folder where a file stands.
    fs::create_directories(folder_);
    std::ofstream(folder_ / "save") << "x";
    app::Preferences prefs((folder_ / "save" / "preferences.json").string(), log_);
    prefs.setInt("soundOn", 0);
    prefs.flush();
    prefs.flush();
    EXPECT_EQ(warnings(), 1);
}

TEST_F(PreferencesTest, TheGamesEffectsFollowTheReducedFlashesPreference) {
    writeFile(R"({"reducedFlashes": 1})");
    app::Options options;
    options.seed = 1;
    // The options set here name no preferences file; the game finds the one beside the save, so
    // the save must lie in the folder writeFile used.
    options.savePath = (folder_ / "progress.db").string();
    options.analyticsPath = (folder_ / "analytics.jsonl").string();
    options.logPath = (folder_ / "log.txt").string();
    app::Game game(options);
    engine::World& world = game.world();
    EXPECT_FLOAT_EQ(world.effectStrength(), comforts::kReducedFlashStrength);
    // Neither a flush nor a frame follows, so the change has to reach both the world and its
    // scene's tweens at once.
    world.preferences().setInt(comforts::kPrefReducedFlashes, 0);
    EXPECT_FLOAT_EQ(world.effectStrength(), 1);
    EXPECT_FLOAT_EQ(world.scene().tweens().strength(), 1);
    world.preferences().setInt(comforts::kPrefReducedFlashes, 1);
    EXPECT_FLOAT_EQ(world.scene().tweens().strength(), comforts::kReducedFlashStrength);
}

}  // namespace
