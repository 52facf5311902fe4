#include "engine/Log.h"

namespace engine {

Log::Log() = default;

Log::Log(const std::string& path) {
    if (std::FILE* f = std::fopen(path.c_str(), "a")) {
        out_ = f;
        ownsFile_ = true;
    } else {
        std::fprintf(stderr, "warning: cannot open log file %s, logging to standard error\n",
                     path.c_str());
    }
}

Log::~Log() {
    if (ownsFile_) std::fclose(out_);
}

void Log::write(LogLevel level, const std::string& line) {
    if (capture_) lines_.push_back({level, line});
    if (quiet_) return;
    const bool warning = level == LogLevel::Warning;
    std::fprintf(out_, "%s%s\n", warning ? "warning: " : "", line.c_str());
    // A crash must not lose the lines that explain it.
    std::fflush(out_);
    if (warning && warningsToStderr_ && out_ != stderr)
        std::fprintf(stderr, "warning: %s\n", line.c_str());
}

}  // namespace engine
