// Replays as a player and a developer use them: a recorded run of the built-in player plays
// back headless to the very same state, a recording cut off by a killed program plays up to
// where it stopped, a replay from other files or another version is refused, and a replay
// never touches the save it is played beside.
#include <signal.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/core/Options.h"
#include "app/core/ReplayFile.h"
#include "app/core/ReplayFolder.h"
#include "app/core/ReplayPlayer.h"
#include "engine/Log.h"
#include "engine/scene/Dump.h"
#include "tests/app/program_support.h"

namespace {

using app_tests::Outcome;
using app_tests::ProgramTest;
using app_tests::readText;
using app_tests::writeText;
namespace fs = std::filesystem;

// Each row goes through parseOptions alone, with no program started. The rows pair --replay with
// one conflicting option at a time, so each message is tied to its own conflict, and the accepted
// rows show that neither --replay nor --record needs more than its path and a way to play.
TEST(ReplayOptions, AReplayPlaysAloneWithItsOwnSeedAndInput) {
    const struct {
        std::vector<std::string> args;
        // Empty when the arguments are accepted, otherwise the whole message, compared word for
        // word.
        const char* error;
    } cases[] = {
        {{"--replay", "r"}, ""},
        {{"--headless", "--replay", "r", "--autoplay"},
         "--replay plays the recorded input: leave out --autoplay"},
        {{"--headless", "--replay", "r", "--seed", "2"},
         "--replay takes its seed from the replay: leave out --seed"},
        {{"--headless", "--replay", "r", "--record", "s"},
         "--record and --replay exclude each other"},
        {{"--headless", "--replay", "r"}, ""},
        {{"--autoplay", "--record", "s"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::parseOptions(c.args, {"", "/home/ann"}).error, c.error) << c.args.back();
}

class ReplayFolderTest : public ProgramTest {};

// One frame holding all the listed keys goes through a real file: a default header line, then the
// frame's line, as readReplay expects them. A key that either direction doesn't know would make
// the two lists differ.
TEST(ReplayLines, EveryKeyTheEngineKnowsIsWrittenAndReadBack) {
    // A focus loss pauses the game through its own key: a recording that dropped it would
    // replay a run that never paused.
    const std::vector<engine::Key> keys{engine::Key::Space, engine::Key::Escape, engine::Key::Enter,
                                        engine::Key::Left,  engine::Key::Right,  engine::Key::Up,
                                        engine::Key::Down,  engine::Key::F1,     engine::Key::F2,
                                        engine::Key::F3,    engine::Key::Pause};
    app::FrameInput frame;
    frame.dt = 1.0f / 60;
    frame.keys = keys;
    // The process id in the name keeps test processes running side by side from writing the same
    // file.
    const fs::path file = fs::temp_directory_path() /
                          ("replay_keys_" + std::to_string(::getpid()) + ".shipguard-replay");
    writeText(file, app::headerLine(app::ReplayHeader{}) + "\n" +
                        app::frameLine(frame, app::FrameInput{}) + "\n");
    const app::Replay replay = app::readReplay(file.string());
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    fs::remove(file);
    // Must stop the test on failure: the next line indexes frame 0.
    ASSERT_EQ(replay.frames.size(), 1u);
    EXPECT_EQ(replay.frames[0].keys, keys);
}

TEST_F(ReplayFolderTest, TheLastRunIsKeptBesideTheSaveAndTheOneBeforeStaysUntilTheNext) {
    const std::string save = (dir / "save" / "progress.db").string();
    std::string problem;
    // The first call finds no earlier run and only names the path. The second one, below, finds
    // "first run" there and moves it to previous, so a run's recording survives exactly until the
    // next run has been prepared.
    const std::string last = app::lastRunReplay(save, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(last, (dir / "save" / "replays" / "last.shipguard-replay").string());
    writeText(last, "first run");
    EXPECT_EQ(app::lastRunReplay(save, problem), last);
    EXPECT_EQ(readText(dir / "save" / "replays" / "previous.shipguard-replay"), "first run");
    EXPECT_FALSE(fs::exists(last)) << "the new run writes its own";

    writeText(last, "this run");
    engine::Log log;
    log.setQuiet(true);
    const std::string kept = app::keepReplay(last, save, 3, log);
    const std::string again = app::keepReplay(last, save, 3, log);
    EXPECT_TRUE(kept.ends_with(" battle 3.shipguard-replay")) << kept;
    // Either ending is right, because the minute can turn between the two calls. The second name
    // then differs in its time and needs no number; the check that follows demands two different
    // paths in both cases.
    EXPECT_TRUE(again.ends_with(" battle 3 (2).shipguard-replay") ||
                again.ends_with(" battle 3.shipguard-replay"))
        << again << ": a second copy the same minute takes a number";
    EXPECT_NE(kept, again);
    EXPECT_EQ(readText(kept), "this run");
}

// Runs the real program as a child process, once to record and once to replay. Both runs are given
// the same save in the folder "player", so comparing that folder before and after a replay shows
// whether the replay wrote to it.
class ReplayProgram : public ProgramTest {
  protected:
    /// The options of a headless run of the built-in player in `folder` (made here).
    std::vector<std::string> autoplayIn(const fs::path& folder) const {
        fs::create_directories(folder);
        // Keep --headless first: the window test drops the first element to get the same run with
        // a window. The fixed seed is what lets a second run from a fresh folder repeat the first.
        return {"--headless",  "--autoplay",
                "--seed",      "4",
                "--save",      (folder / "progress.db").string(),
                "--log",       (folder / "debug.log").string(),
                "--analytics", (folder / "analytics.jsonl").string()};
    }
    Outcome replay(const fs::path& file, const fs::path& dump) {
        // The log goes beside the "player" folder and not into it, otherwise the replay's own log
        // would count as a change to the player's files.
        return run({"--headless", "--replay", file.string(), "--dump", dump.string(), "--log",
                    (dir / "replay.log").string(), "--save",
                    (dir / "player" / "progress.db").string()});
    }
    /// The files of a folder with their bytes.
    static std::map<std::string, std::string> filesIn(const fs::path& folder) {
        // A directory is listed in no fixed order; the map sorts by name, so two snapshots compare
        // equal whenever names and bytes do.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = readText(entry.path());
        return files;
    }
};

TEST_F(ReplayProgram, ABattleOfTheBuiltInPlayerReplaysToTheSameStateAndLeavesTheSaveAsItWas) {
    std::vector<std::string> args = autoplayIn(dir / "player");
    args.insert(args.end(), {"--battles", "1", "--record", (dir / "battle.replay").string(),
                             "--dump", (dir / "recorded.json").string()});
    const Outcome recorded = run(args);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    // Proof that the recording holds a finished battle; a run that stayed in the menu would replay
    // equally well and show little.
    ASSERT_NE(recorded.out.find("\"battle\":1"), std::string::npos) << recorded.out;
    // Taken after the recording run has ended and before the replay starts, so any difference
    // found later comes from the replay.
    const auto save = filesIn(dir / "player");

    const Outcome replayed = replay(dir / "battle.replay", dir / "replayed.json");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("the end matches the recording"), std::string::npos)
        << replayed.out;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole scene dumps.
    EXPECT_TRUE(readText(dir / "replayed.json") == readText(dir / "recorded.json"))
        << "the dumps differ";
    EXPECT_TRUE(filesIn(dir / "player") == save) << "the replay touched the player's files";
}

TEST_F(ReplayProgram, ARecordingCutOffByAKillReplaysToTheStateAtItsLastFrame) {
    std::vector<std::string> args = autoplayIn(dir / "player");
    args.insert(args.end(), {"--record", (dir / "cut.replay").string()});
    // Started without waiting, so that the loop below can watch the recording grow. It gives up
    // after 3000 rounds of 5 ms, about 15 seconds.
    const pid_t pid = start(args);
    // Well into the first battle: the card picks and the enemies have made input lines.
    for (int i = 0; i < 3000 && readText(dir / "cut.replay").size() < 1500; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // SIGKILL can't be caught, so the program gets no chance to finish the recording.
    kill(pid, SIGKILL);
    // Waiting also makes sure the process is gone before its file is read. A run that ended by
    // itself before the signal has another status and stops the test here.
    ASSERT_EQ(wait(pid).status, 128 + SIGKILL);

    const Outcome replayed = replay(dir / "cut.replay", dir / "replayed.json");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    // Taken from the replay's own report, this count sets the length of the uninterrupted run it
    // is compared with.
    long long frames = 0;
    ASSERT_EQ(std::sscanf(replayed.out.c_str(), "replay: %lld frames; the recording was cut off",
                          &frames),
              1)
        << replayed.out;
    // 600 frames are ten seconds at 60 frames a second.
    ASSERT_GT(frames, 600);

    // The same run again from the same fresh save, stopped after as many frames.
    fs::remove_all(dir / "player");
    char runFor[32];
    // --run-for takes seconds: 601 frames become 10.0166666667. Ten decimals keep the rounding
    // error far below the length of one frame, so the run stops after the same number of frames.
    std::snprintf(runFor, sizeof runFor, "%.10f", static_cast<double>(frames) / 60);
    args = autoplayIn(dir / "player");
    args.insert(args.end(), {"--run-for", runFor, "--dump", (dir / "straight.json").string()});
    const Outcome straight = run(args);
    ASSERT_EQ(straight.status, 0) << straight.err;
    EXPECT_TRUE(readText(dir / "replayed.json") == readText(dir / "straight.json"))
        << "the state after " << frames << " frames differs";
}

TEST_F(ReplayProgram, AReplayOfOtherFilesOrAnotherVersionIsRefusedWithWhatDiffers) {
    std::vector<std::string> args = autoplayIn(dir / "player");
    // Two seconds are enough, since the cases below change only the header and expect a refusal
    // before the first frame.
    args.insert(args.end(), {"--run-for", "2", "--record", (dir / "menu.replay").string()});
    ASSERT_EQ(run(args).status, 0);
    const std::string good = readText(dir / "menu.replay");
    const struct {
        std::string from, to;  // an edit of the header
        // Text that must appear in the error output.
        std::string said;
    } cases[] = {
        {"\"scenes/battles/battle03.json\":\"", "\"scenes/battles/battle03.json\":\"0",
         "recorded with other scene files (scenes/battles/battle03.json differs)"},
        {"\"scenes/main.json\"", "\"scenes/old.json\"",
         "recorded with other scene files (scenes/old.json is not here, scenes/main.json is new "
         "here)"},
        {"\"program\":\"", "\"program\":\"0.0.1-", "recorded by shipguard 0.0.1-"},
        {"\"settings\":\"", "\"settings\":\"0", "recorded with another assets/settings.json"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so exactly one thing differs from the good recording.
        // Putting "0" in front of a scene's value makes that one file differ, while renaming the
        // main.json key gives two findings: the old name is absent here and the real one is new.
        std::string edited = good;
        const std::size_t at = edited.find(c.from);
        // Without this a changed header format would leave the replay unedited, and the case would
        // test nothing.
        ASSERT_NE(at, std::string::npos) << c.from;
        edited.replace(at, c.from.size(), c.to);
        writeText(dir / "edited.replay", edited);
        const Outcome o = replay(dir / "edited.replay", dir / "dump.json");
        EXPECT_EQ(o.status, 2) << c.said;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        // No case may create the dump, so one leftover from an earlier case can't confuse this
        // check.
        EXPECT_FALSE(fs::exists(dir / "dump.json")) << "nothing was played";
    }
}

TEST_F(ReplayProgram, ARunAtTripleSpeedInTheWindowReplaysHeadlessAsRecorded) {
#ifndef SHIPGUARD_TEST_FRONTEND
    GTEST_SKIP() << "this build has no window";
#endif
    // SDL's dummy drivers let the windowed program run on a machine with neither display nor
    // sound.
    env["SDL_VIDEODRIVER"] = "dummy";
    env["SDL_AUDIODRIVER"] = "dummy";
    // The player's speed control on 3x: three engine frames to every paced step of a battle.
    writeText(dir / "player" / "preferences.json", R"({"gameSpeed": 3})");
    std::vector<std::string> args = autoplayIn(dir / "player");
    args.erase(args.begin());  // the window
    args.insert(args.end(), {"--run-for", "24", "--record", (dir / "fast.replay").string(),
                             "--dump", (dir / "recorded.json").string()});
    const Outcome recorded = run(args);
    ASSERT_EQ(recorded.status, 0) << recorded.err;

    const Outcome replayed = replay(dir / "fast.replay", dir / "replayed.json");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("the end matches the recording"), std::string::npos)
        << replayed.out;
    EXPECT_TRUE(readText(dir / "replayed.json") == readText(dir / "recorded.json"))
        << "the dumps differ";
}

}  // namespace

/// The state a replay player is in: its scene's dump and its run's hash.
std::string stateOf(app::ReplayPlayer& player) {
    // Joined into one string, so a single comparison covers both the scene and the run's hash.
    return engine::dumpScene(player.world().scene()).dump() + app::stateHash(player.world());
}

TEST_F(ReplayProgram, AJumpToAFrameGivesTheStatePlayingToItGives) {
    std::vector<std::string> args = autoplayIn(dir / "player");
    args.insert(args.end(), {"--battles", "1", "--record", (dir / "battle.replay").string()});
    const Outcome recorded = run(args);
    ASSERT_EQ(recorded.status, 0) << recorded.err;

    const app::Options options =
        app::parseOptions({"--replay", (dir / "battle.replay").string(), "--save",
                           (dir / "viewer" / "progress.db").string(), "--log",
                           (dir / "viewer" / "debug.log").string()},
                          {(dir / "data").string(), (dir / "home").string()})
            .options;
    // One run at a time: the game's singletons are class-wide, as in the window, where a
    // jump ends the old run before it builds the new one.
    long long middle = 0;
    std::string atMiddle;
    {
        app::ReplayPlayer played(options);
        // The reference state is reached by plain steps from frame 0, with no jump involved.
        middle = played.frames() / 2;
        while (played.frame() < middle)
            played.step();
        atMiddle = stateOf(played);
    }
    ASSERT_GT(middle, 60) << "the battle is too short to jump into";

    app::ReplayPlayer jumped(options);
    // The targets make the player jump forward, back and forward again. With 1200 frames the
    // middle is 600 and the targets are 690, 200 and 600, so the last jump lands on the frame
    // whose state was kept.
    for (long long target : {middle + 90, middle / 3, middle}) {
        jumped.askJump(target);
        jumped.jump();
        EXPECT_EQ(jumped.frame(), target);
    }
    EXPECT_TRUE(stateOf(jumped) == atMiddle) << "the jump ended elsewhere";

    // Playing on to the end shows that the jumps left nothing behind that would make the rest
    // drift from the recording.
    while (!jumped.atEnd())
        jumped.step();
    // The verdict is a pointer, so it is checked before the next line reads through it.
    ASSERT_NE(jumped.verdict(), nullptr);
    EXPECT_EQ(jumped.verdict()->status, 0) << jumped.verdict()->line;
    EXPECT_FALSE(fs::exists(dir / "viewer" / "progress.db")) << "the viewer's save was written";
}
