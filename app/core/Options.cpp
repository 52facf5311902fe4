/*
 * Turns the argument list into a complete Options value or one line of error text. Parser walks
 * the arguments from left to right, looks each name up in the kOptions table and stores the
 * result; checkCombinations then refuses options that contradict each other, and after that the
 * empty paths get their defaults. The order matters: the combination checks must see what was
 * typed and not a default, and the log and analytics paths are derived from the save path, so that
 * one is settled first. The same table feeds the parser and the usage text.
 */
#include "app/core/Options.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "engine/FloatChars.h"

namespace app {

namespace {

// The error text for --run-for in Parser::take spells this bound out, so the two must change
// together. At 60 frames a second it comes to 6e10 frames, more than a 32-bit count holds.
constexpr double kMaxRunFor = 1e9;

// `value` has two uses: it is the placeholder shown in the help, and being non-null it tells the
// parser that the option takes a value.
struct OptionInfo {
    const char* name;
    const char* value;  // nullptr for a flag
    const char* help;
};

// A new row also needs its own case further down: Parser::run sets autoplay for a flag it does not
// test by name, and pathFor puts the value of an option it does not test by name into
// screenshotPath.
const OptionInfo kOptions[] = {
    {"--headless", nullptr, "no window: fixed 1/60 s frames, as fast as the machine runs"},
    {"--scene", "PATH", "the scene file to load (default: assets/scenes/main.json)"},
    {"--save", "PATH", "the progress database (default: $XDG_DATA_HOME/shipguard/progress.db)"},
    {"--seed", "N", "the random seed (default: a fresh one, written to the log)"},
    {"--run-for", "S", "stop after S seconds of frame time (unscaled)"},
    {"--autoplay", nullptr,
     "the built-in player presses Play, picks cards, goes on after a win or back to the menu "
     "after a loss"},
    {"--battles", "N", "with --autoplay: stop after N battles"},
    {"--dump", "PATH", "on exit, write every object and every behaviour's fields as JSON"},
    {"--log", "PATH",
     "the debug log (default: in the window, debug.log beside the save, with its warnings also "
     "on standard error; headless, standard error)"},
    {"--analytics", "PATH", "the analytics event lines (default: analytics.jsonl beside the save)"},
    {"--screenshot", "PATH", "window mode: save a PNG of the window on exit"},
    {"--capture", "DIR",
     "window mode with --autoplay: save a PNG in DIR at each moment of the game the built-in "
     "player meets"},
    {"--windowed", nullptr, "window mode: start in a window (this run only)"},
    {"--fullscreen", nullptr, "window mode: start fullscreen (this run only)"},
    {"--record", "FILE", "record the run as a replay: its start and every frame's input"},
    {"--replay", "FILE",
     "play a replay (the player's save untouched; in the window: Space pause, 1-3 speed, "
     "click the bar to jump) and say whether it ended as recorded"},
    {"--cheats", nullptr, "developer aids a player's game does not offer (space: +100 coins)"},
    {"--version", nullptr, "show the version"},
    {"--help", nullptr, "show this list"},
};

// Matches whole names only, so --head is unknown and not short for --headless.
const OptionInfo* findOption(const std::string& name) {
    for (const OptionInfo& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// Looks at the characters in [from, to), with `to` cut to the length of the text. An empty range
// is false, which is how "5." and ".5" are refused by seconds().
bool allDigits(const std::string& s, std::size_t from = 0, std::size_t to = std::string::npos) {
    to = std::min(to, s.size());
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

template <class T>
std::optional<T> wholeNumber(const std::string& text, T min, T max) {
    // from_chars accepts a leading minus for a signed T, so the digit check comes first and
    // refuses it.
    if (!allDigits(text)) return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for T comes back as an error in `ec`: 18446744073709551616 fails this way
    // for a 64-bit seed, before the range is looked at.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

/// Plain decimal seconds ("5", "0.25"): no sign, exponent, "inf" or "nan".
std::optional<double> seconds(const std::string& text) {
    const std::size_t dot = text.find('.');
    // Splitting at the first dot is enough: in "1.2.3" the second part is "2.3", and its dot fails
    // the digit check.
    const bool wellFormed = dot == std::string::npos
                                ? allDigits(text)
                                : allDigits(text, 0, dot) && allDigits(text, dot + 1);
    if (!wellFormed) return std::nullopt;
    double value = 0;
    const auto [end, ec] = engine::doubleFromChars(text.data(), text.data() + text.size(), value);
    // Only the upper bound is tested, because text made of digits and a dot cannot be negative.
    if (ec != std::errc() || end != text.data() + text.size() || value > kMaxRunFor)
        return std::nullopt;
    return value;
}

// A relative XDG_DATA_HOME is passed over as if it were unset, so the save does not depend on the
// folder the program was started from.
std::optional<std::string> defaultDataFolder(const Environment& env) {
    if (!env.xdgDataHome.empty() && std::filesystem::path(env.xdgDataHome).is_absolute())
        return env.xdgDataHome;
    if (!env.home.empty()) return env.home + "/.local/share";
    return std::nullopt;
}

// Keeps a reference to the argument list, which must outlive the parser.
class Parser {
  public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    // Returns the first problem found, or an empty string. Options read before the problem stay
    // set in `o`, so the caller must look at the error first.
    std::string run(Options& o) {
        for (i_ = 0; i_ < args_.size(); ++i_) {
            std::string name = args_[i_];
            std::optional<std::string> inlineValue;
            // Splits at the first '=', so --dump=a=b gives the value "a=b". An argument without
            // the leading dashes is not split and is reported whole.
            if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != name.npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
            const OptionInfo* info = findOption(name);
            if (!info)
                return name.starts_with("-") ? "unknown option " + name
                                             : "unexpected argument \"" + name + "\"";
            if (!info->value) {
                // Tests that an '=' was there, not that text followed it, so "--headless=" is
                // refused too.
                if (inlineValue) return name + " takes no value";
                // Help and version end the parsing at once: whatever follows is not checked, while
                // a mistake before them is still reported.
                if (name == "--help") {
                    o.help = true;
                    return {};
                }
                if (name == "--version") {
                    o.version = true;
                    return {};
                }
                if (name == "--windowed" || name == "--fullscreen") {
                    const bool fullscreen = name == "--fullscreen";
                    // Repeating the same choice is fine; only the opposite one is an error.
                    if (o.fullscreen && *o.fullscreen != fullscreen)
                        return "--windowed and --fullscreen exclude each other";
                    o.fullscreen = fullscreen;
                    continue;
                }
                (name == "--headless" ? o.headless
                 : name == "--cheats" ? o.cheats
                                      : o.autoplay) = true;
                continue;
            }
            // The next argument is taken as the value unless it starts with "--"; a value that
            // does must be joined with '='. A single dash passes, so "--seed -5" reaches the
            // number check and gets its more exact message.
            std::string value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i_ + 1 < args_.size() && !args_[i_ + 1].starts_with("--")) {
                value = args_[++i_];
            }
            // Catches both a value that is absent and an empty one as in "--dump=". An empty path
            // therefore keeps its one meaning, that the option was not given.
            if (value.empty()) return name + " needs a value (" + info->value + ")";
            // An option given twice overwrites its earlier value, so the last one counts.
            if (std::string problem = take(o, name, value); !problem.empty()) return problem;
        }
        return {};
    }

  private:
    // Numbers are checked here; paths are stored just as they were typed.
    std::string take(Options& o, const std::string& name, const std::string& value) {
        if (name == "--seed") {
            o.seed = wholeNumber<std::uint64_t>(value, 0, UINT64_MAX);
            if (!o.seed) return bad(name, value, "a whole number from 0 to 18446744073709551615");
        } else if (name == "--run-for") {
            o.runFor = seconds(value);
            if (!o.runFor) return bad(name, value, "seconds from 0 to 1000000000, like 5 or 2.5");
        } else if (name == "--battles") {
            o.battles = wholeNumber<int>(value, 1, INT_MAX);
            if (!o.battles) return bad(name, value, "a whole number from 1 to 2147483647");
        } else {
            pathFor(o, name) = value;
        }
        return {};
    }

    // The last return serves --screenshot, the one path option not tested above it.
    static std::string& pathFor(Options& o, const std::string& name) {
        if (name == "--scene") return o.scenePath;
        if (name == "--save") return o.savePath;
        if (name == "--dump") return o.dumpPath;
        if (name == "--log") return o.logPath;
        if (name == "--analytics") return o.analyticsPath;
        if (name == "--capture") return o.captureFolder;
        if (name == "--record") return o.recordPath;
        if (name == "--replay") return o.replayPath;
        return o.screenshotPath;
    }

    static std::string bad(const std::string& name, const std::string& value,
                           const std::string& expected) {
        return name + " expects " + expected + ", not \"" + value + "\"";
    }

    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
};

// Runs once the whole line has been read, so the order in which options were typed makes no
// difference.
std::string checkCombinations(const Options& o) {
    if (o.battles && !o.autoplay) return "--battles works with --autoplay only";
    if (!o.screenshotPath.empty() && o.headless)
        return "--screenshot needs the window: leave out --headless";
    if (!o.captureFolder.empty() && !o.autoplay) return "--capture works with --autoplay only";
    if (!o.captureFolder.empty() && o.headless)
        return "--capture needs the window: leave out --headless";
    if (!o.replayPath.empty()) {
        if (o.autoplay) return "--replay plays the recorded input: leave out --autoplay";
        if (o.seed) return "--replay takes its seed from the replay: leave out --seed";
        if (!o.recordPath.empty()) return "--record and --replay exclude each other";
    }
    if (o.fullscreen && o.headless)
        return std::string(*o.fullscreen ? "--fullscreen" : "--windowed") +
               " needs the window: leave out --headless";
    return {};
}

}  // namespace

// An empty HOME counts as unset and leads to the password database. If that has no entry either,
// `home` stays empty and defaultDataFolder must manage with XDG_DATA_HOME or give up.
Environment Environment::current() {
    Environment env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) env.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME"); home && *home) {
        env.home = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        env.home = pw->pw_dir;
    }
    return env;
}

ParsedOptions parseOptions(const std::vector<std::string>& args, const Environment& env) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    parsed.error = Parser(args).run(o);
    // With help or version set the paths keep no defaults, so callers must handle those two first.
    // It also lets --help work where no home folder can be found.
    if (!parsed.error.empty() || o.help || o.version) return parsed;
    parsed.error = checkCombinations(o);
    if (!parsed.error.empty()) return parsed;

    if (o.savePath.empty()) {
        const auto folder = defaultDataFolder(env);
        if (!folder) {
            parsed.error = "no home folder to keep the progress in: give --save PATH";
            return parsed;
        }
        o.savePath = *folder + "/shipguard/progress.db";
    }
    // For a save named without a folder, such as "my.db", this is empty, and the files beside it
    // become plain names in the current folder.
    const std::filesystem::path saveFolder = std::filesystem::path(o.savePath).parent_path();
    if (o.analyticsPath.empty()) o.analyticsPath = (saveFolder / "analytics.jsonl").string();
    // A player's run keeps the terminal quiet: the log goes to a file, only warnings show.
    if (o.logPath.empty() && !o.headless) {
        o.logPath = (saveFolder / "debug.log").string();
        o.logWarningsToTerminal = true;
    }
    return parsed;
}

std::string usageText() {
    std::string text = "usage: shipguard [options]\n\n";
    for (const OptionInfo& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads the left column to 22 characters but leaves at least two spaces: "  --seed N" has
        // 10 and gets 12 more, while a left part of 25 would become 27.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + o.help + "\n";
    }
    return text;
}

}  // namespace app
