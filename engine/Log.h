#pragma once
// The debug log: plain UTF-8 lines at information or warning level.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning };

class Log {
  public:
    /// To standard error.
    Log();
    /// Appends to a file; falls back to standard error when it cannot be opened.
    explicit Log(const std::string& path);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(const std::string& line) { write(LogLevel::Info, line); }
    void warn(const std::string& line) { write(LogLevel::Warning, line); }
    /// A warning written again (the same text) is counted instead of written: the first
    /// stands as it was, and at most once a second a line says how often it came since,
    /// "repeated N times: <line>" (the count left at the end is said when the log closes).
    void write(LogLevel level, const std::string& line);

    /// Seconds on the clock that paces the repeat counts (the World's unscaled time, so a
    /// headless run counts as the game plays); a steady wall clock by default.
    void setClock(std::function<double()> clock);
    /// Says the counts of repeats that have waited a second (the World calls it every frame,
    /// so a count is said on time even when nothing else is written).
    void sayDueRepeats();

    /// Keeps every line in memory as well (tests read them back).
    void setCapture(bool on) { capture_ = on; }
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& captured() const { return lines_; }
    /// Forgets the captured lines and the warnings seen, as a log just opened (tests).
    void clearCaptured() {
        lines_.clear();
        pending_.clear();
        seen_.clear();
    }
    /// Silences the output stream (captured lines are still kept).
    void setQuiet(bool on) { quiet_ = on; }
    /// Something to say after every warning line written out from now on ("replay FILE at
    /// frame N"), or an empty function for nothing. Captured lines stay as written.
    void setWarningNote(std::function<std::string()> note) { warningNote_ = std::move(note); }
    /// Warnings also go to standard error (for a log kept in a file).
    void setWarningsToStderr(bool on) { warningsToStderr_ = on; }

  private:
    struct Repeats {
        double lastSaid = 0;
        int count = 0;
    };
    using Seen = std::map<std::string, Repeats>;
    void emit(LogLevel level, const std::string& line);
    void sayRepeats(const std::string& line, Repeats& r);
    /// Says every count left (at the end, or when too many kinds were seen) and starts afresh.
    void forgetRepeats();
    double now() const;

    std::function<double()> clock_;
    Seen seen_;                            // warnings said so far, by text
    std::vector<Seen::iterator> pending_;  // those repeated since they were last said
    std::FILE* out_ = stderr;
    bool ownsFile_ = false;
    bool capture_ = false;
    bool quiet_ = false;
    std::function<std::string()> warningNote_;
    bool warningsToStderr_ = false;
    std::vector<Line> lines_;
};

}  // namespace engine
