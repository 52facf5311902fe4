#pragma once
// The command line of `shipguard`. Parsing fills every default, so the headless runner and the
// window both start from a complete set of options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    /// The scene file; empty for the game's own (assets/scenes/main.json).
    std::string scenePath;
    /// The progress database; default $XDG_DATA_HOME/shipguard/progress.db.
    std::string savePath;
    /// The random seed; nullopt for a fresh one each run.
    std::optional<std::uint64_t> seed;
    /// Seconds of unscaled frame time to run; nullopt for no limit.
    std::optional<double> runFor;
    bool autoplay = false;
    /// With autoplay: the number of battles to play; nullopt for no limit.
    std::optional<int> battles;
    /// Where the state dump goes on exit; empty for none.
    std::string dumpPath;
    /// The debug log; empty for standard error. In window mode it defaults to debug.log beside
    /// the save, with logWarningsToTerminal set.
    std::string logPath;
    /// Warnings go to standard error as well as to the log file.
    bool logWarningsToTerminal = false;
    /// The analytics event lines; default analytics.jsonl beside the save.
    std::string analyticsPath;
    /// Window mode: a PNG of the window on exit; empty for none.
    std::string screenshotPath;
    /// Window mode with --autoplay: the folder where the built-in player has the window save a
    /// PNG at each of the game's moments (menu, wheel, prize, card pick, battle, pause,
    /// victory, defeat); empty for none.
    std::string captureFolder;
    bool help = false;
    /// Window mode: start fullscreen (true) or in a window (false) for this run, whatever the
    /// preferences say; nullopt: as the preferences say.
    std::optional<bool> fullscreen;
    /// Print the program's version and exit.
    bool version = false;
    /// Developer aids a player's game does not offer: the space bar's 100 coins.
    bool cheats = false;
    /// Where the run's replay is recorded; empty for none.
    std::string recordPath;
    /// The replay to play instead of a run of one's own; empty for none.
    std::string replayPath;
};

/// What the defaults are made from (the process environment, or a test's).
struct Environment {
    std::string xdgDataHome;
    std::string home;
    /// XDG_DATA_HOME and HOME (the password database when HOME is unset).
    static Environment current();
};

struct ParsedOptions {
    Options options;
    /// Empty when the command line was good; otherwise what was wrong, for the usage message.
    std::string error;
};

/// Parses the arguments after the program name. An unknown option, a missing value, or a value
/// that is not a number in range gives an error.
ParsedOptions parseOptions(const std::vector<std::string>& args, const Environment& env);

/// The option table printed by --help and after a command-line error.
std::string usageText();

}  // namespace app
