#include "engine/ProgressStore.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/Errors.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

/// Moves the database and its companion files together; a -wal or -journal file is never
/// separated from its database, and nothing is deleted.
std::string moveAside(const std::string& path) {
    const std::string suffix = ".corrupt-" + timestamp();
    for (const char* extra : {"", "-wal", "-shm", "-journal"}) {
        const fs::path from = path + extra;
        std::error_code ec;
        if (fs::exists(from, ec)) fs::rename(from, path + suffix + extra, ec);
    }
    return path + suffix;
}

}  // namespace

OpenedStore openProgressStore(const std::string& path, Log& log) {
    OpenedStore opened;
    try {
        opened.store = std::make_unique<SqliteStore>(path);
    } catch (const EngineError& first) {
        log.warn(std::string(first.what()));
        std::error_code ec;
        if (fs::exists(path, ec)) {
            const std::string aside = moveAside(path);
            log.warn("the unreadable progress file was moved to " + aside);
            opened.notice = "Your saved progress could not be read. It was kept aside and a new game started.";
        }
        try {
            opened.store = std::make_unique<SqliteStore>(path);
        } catch (const EngineError& second) {
            log.warn(std::string(second.what()));
            opened.notice = "Progress cannot be saved on this device; this run is kept in memory.";
            opened.store = std::make_unique<MemoryStore>();
        }
    }
    auto forgiving = std::make_unique<ForgivingStore>(std::move(opened.store), log);
    opened.store = std::move(forgiving);
    return opened;
}

template <class F>
void ForgivingStore::attempt(F&& op) {
    try {
        op();
    } catch (const EngineError& e) {
        if (!failed_) log_.warn(std::string(e.what()) + " (progress is kept in memory for this run)");
        failed_ = true;
        if (notice_ && notice_->empty())
            *notice_ = "Progress cannot be saved on this device; this run is kept in memory.";
    }
}

bool ForgivingStore::hasKey(const std::string& key) const {
    return shadow_.hasKey(key) || inner_->hasKey(key);
}

int ForgivingStore::getInt(const std::string& key, int fallback) const {
    return shadow_.hasKey(key) ? shadow_.getInt(key, fallback) : inner_->getInt(key, fallback);
}

float ForgivingStore::getFloat(const std::string& key, float fallback) const {
    return shadow_.hasKey(key) ? shadow_.getFloat(key, fallback) : inner_->getFloat(key, fallback);
}

void ForgivingStore::setInt(const std::string& key, int value) {
    shadow_.setInt(key, value);
    attempt([&] { inner_->setInt(key, value); });
}

void ForgivingStore::setFloat(const std::string& key, float value) {
    shadow_.setFloat(key, value);
    attempt([&] { inner_->setFloat(key, value); });
}

void ForgivingStore::flush() {
    attempt([&] { inner_->flush(); });
}

}  // namespace engine
