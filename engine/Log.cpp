#include "engine/Log.h"

#include <chrono>

#include "engine/Format.h"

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
    forgetRepeats();
    if (ownsFile_) std::fclose(out_);
}

namespace {

// Far more kinds than a run has; past it the oldest counts are said and forgotten.
constexpr std::size_t kMaxKinds = 4096;

}  // namespace

double Log::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Log::setClock(std::function<double()> clock) {
    clock_ = std::move(clock);
    const double t = now();
    for (auto& [kind, repeats] : seen_)
        repeats.lastSaid = t;
}

void Log::write(LogLevel level, const std::string& line) {
    sayDueRepeats();
    // Information lines are the run's own account (a volley's damage, a battle's result):
    // each is said, however alike.
    if (level != LogLevel::Warning) return emit(level, line);
    const double t = now();
    auto [it, first] = seen_.try_emplace(line, Repeats{t, 0});
    if (first) {
        if (seen_.size() > kMaxKinds) forgetRepeats();
        emit(level, line);
        return;
    }
    if (it->second.count++ == 0) pending_.push_back(it);
    sayDueRepeats();
}

void Log::sayDueRepeats() {
    if (pending_.empty()) return;
    const double t = now();
    std::erase_if(pending_, [&](const auto& it) {
        if (t - it->second.lastSaid < 1.0) return false;
        sayRepeats(it->first, it->second);
        it->second.lastSaid = t;
        return true;
    });
}

void Log::forgetRepeats() {
    for (const auto& it : pending_)
        sayRepeats(it->first, it->second);
    pending_.clear();
    seen_.clear();
}

void Log::sayRepeats(const std::string& line, Repeats& r) {
    emit(LogLevel::Warning,
         "repeated " + std::to_string(r.count) + (r.count == 1 ? " time: " : " times: ") + line);
    r.count = 0;
}

void Log::emit(LogLevel level, const std::string& raw) {
    const std::string line = escapeControlCharacters(raw);
    if (capture_) lines_.push_back({level, line});
    if (quiet_) return;
    const bool warning = level == LogLevel::Warning;
    const std::string note = warning && warningNote_ ? warningNote_() : std::string();
    // Written by length: a NUL in a line would end it early.
    std::fprintf(out_, "%s", warning ? "warning: " : "");
    std::fwrite(line.data(), 1, line.size(), out_);
    if (!note.empty()) std::fprintf(out_, " %s", note.c_str());
    std::fputc('\n', out_);
    // A crash must not lose the lines that explain it.
    std::fflush(out_);
    if (warning && warningsToStderr_ && out_ != stderr)
        std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace engine
