#pragma once
// The debug log: plain UTF-8 lines at information or warning level.
#include <cstdio>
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
    void write(LogLevel level, const std::string& line);

    /// Keeps every line in memory as well (tests read them back).
    void setCapture(bool on) { capture_ = on; }
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& captured() const { return lines_; }
    void clearCaptured() { lines_.clear(); }
    /// Silences the output stream (captured lines are still kept).
    void setQuiet(bool on) { quiet_ = on; }
    /// Warnings also go to standard error (for a log kept in a file).
    void setWarningsToStderr(bool on) { warningsToStderr_ = on; }

private:
    std::FILE* out_ = stderr;
    bool ownsFile_ = false;
    bool capture_ = false;
    bool quiet_ = false;
    bool warningsToStderr_ = false;
    std::vector<Line> lines_;
};

}  // namespace engine
