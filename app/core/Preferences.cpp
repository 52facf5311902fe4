/*
 * Holds integer and float settings in a map and mirrors them to a JSON file. Loading happens once,
 * in the constructor that takes a path; after that the getters and setters work on the map alone.
 * A set that changes something marks the map dirty and tells the listener, and flush() hands the
 * whole map to write(). The dirty mark is cleared only when that succeeds, which is what makes a
 * later flush try again.
 */
#include "app/core/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace app {

namespace fs = std::filesystem;

namespace {

// Reads errno, so it must be called right after the failed call, before another one can overwrite
// it.
std::string systemProblem(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

/// Writes all of `text` to `fd` and makes it durable.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal that interrupts the write is no failure; the same piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure, or the loop could turn forever without progress.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    // The contents must be on disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    return ::fsync(fd) == 0;
}

}  // namespace

Preferences::Preferences(std::string path, engine::Log& log) : path_(std::move(path)), log_(log) {
    read();
}

// `path_` stays empty here, and that is what makes flush() do nothing.
Preferences::Preferences(std::map<std::string, engine::StoredValue> values, engine::Log& log)
    : log_(log), values_(std::move(values)) {}

std::string Preferences::pathBeside(const std::string& savePath) {
    return (fs::path(savePath).parent_path() / kFileName).string();
}

void Preferences::read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    // Text that does not parse gives a discarded value instead of an exception; it is not an
    // object, so it ends up here just like a valid list or number.
    if (!file.is_object()) {
        log_.warn(path_ +
                  ": not a preferences file; the defaults are used and it will be "
                  "replaced");
        return;
    }
    // Values of another kind (a text, a list) are skipped one by one: the rest still counts.
    for (const auto& [key, value] : file.items()) {
        if (value.is_number_integer())
            values_[key] = {false, value.get<int>(), 0};
        else if (value.is_number_float() && std::isfinite(value.get<double>()))
            values_[key] = {true, 0, value.get<float>()};
    }
}

bool Preferences::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

// A value stored as a float is cut toward zero, so 2.9 reads as 2.
int Preferences::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    return it->second.isFloat ? static_cast<int>(it->second.f) : it->second.i;
}

float Preferences::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    return it->second.isFloat ? it->second.f : static_cast<float>(it->second.i);
}

void Preferences::setInt(const std::string& key, int value) {
    set(key, {false, value, 0});
}

void Preferences::setFloat(const std::string& key, float value) {
    // JSON has no way to write infinity or NaN, so such a value is dropped and the old one stays.
    if (!std::isfinite(value)) return;
    set(key, {true, 0, value});
}

// The kind is compared too, so going from integer 1 to float 1.0 is a change. The listener comes
// last and can already read the new value.
void Preferences::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.isFloat == value.isFloat && it->second.i == value.i &&
        it->second.f == value.f)
        return;
    values_[key] = value;
    dirty_ = true;
    if (listener_) listener_(key);
}

void Preferences::flush() {
    if (!dirty_ || path_.empty()) return;
    std::string problem = write();
    if (problem.empty()) {
        dirty_ = false;
        lastProblem_.clear();
        return;
    }
    // A repeated failure with the same text is logged once; a success clears the memory, so a
    // later failure is logged again.
    if (problem != lastProblem_) log_.warn("preferences not saved: " + problem);
    lastProblem_ = problem;
}

std::string Preferences::write() const {
    nlohmann::json file = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (value.isFloat)
            file[key] = value.f;
        else
            file[key] = value.i;
    }
    const std::string text = file.dump(2) + "\n";

    std::error_code ec;
    const fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) return target.parent_path().string() + ": " + ec.message();
    // The temporary file lies in the target's folder because rename cannot cross file systems; the
    // process id keeps two running programs off each other's file.
    const std::string temporary = path_ + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return systemProblem(temporary);
    const bool written = writeAll(fd, text);
    // The error text is taken before close(), which may change errno.
    std::string problem = written ? "" : systemProblem(temporary);
    if (::close(fd) != 0 && problem.empty()) problem = systemProblem(temporary);
    if (problem.empty() && ::rename(temporary.c_str(), path_.c_str()) != 0)
        problem = systemProblem(path_);
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return problem;
    }
    // The rename itself lives in the folder: without this a power cut may undo it.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    // A folder that cannot be opened or synced is not reported, since the new file is already in
    // place.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace app
