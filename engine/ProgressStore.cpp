#include "engine/ProgressStore.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/Errors.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoticeFresh =
    "Your saved progress could not be read. It was kept aside and a new game started.";
constexpr const char* kNoticeInMemory =
    "Progress cannot be saved on this device; this run is kept in memory.";
constexpr const char* kNoticeLostInMemory =
    "Your saved progress could not be read, and progress cannot be saved on this device; this "
    "run is kept in memory.";

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool anyExists(const std::string& base) {
    std::error_code ec;
    if (fs::exists(base, ec)) return true;
    for (const char* extra : kCompanions)
        if (fs::exists(base + extra, ec)) return true;
    return false;
}

/// Moves the database and its companion files together under a name no earlier move took; a
/// -wal or -journal file is never separated from its database, and nothing is deleted.
/// nullopt when the database itself cannot be moved (a folder that cannot be written).
std::optional<std::string> moveAside(const std::string& path) {
    const std::string stamped = path + ".corrupt-" + timestamp();
    std::string aside = stamped;
    for (int n = 2; anyExists(aside); ++n)
        aside = stamped + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return std::nullopt;
    for (const char* extra : kCompanions)
        if (fs::exists(path + extra, ec)) fs::rename(path + extra, aside + extra, ec);
    return aside;
}

struct Opening {
    std::unique_ptr<SqliteStore> store;
    std::string problem;
    bool broken = false;
};

Opening tryOpen(const std::string& path, SqliteStore::Access access) {
    Opening o;
    try {
        o.store = std::make_unique<SqliteStore>(path, access);
    } catch (const BrokenStoreFile& e) {
        o.problem = e.what();
        o.broken = true;
    } catch (const std::exception& e) {
        o.problem = e.what();
    }
    return o;
}

/// `notice` null: all went well. Otherwise the one warning line is written, and writes stay
/// in memory.
OpenedStore finish(std::unique_ptr<SettingsStore> store, Log& log, const std::string& warning,
                   const char* notice) {
    OpenedStore opened;
    auto forgiving = std::make_unique<ForgivingStore>(std::move(store), log);
    if (notice) {
        log.warn(warning);
        opened.notice = notice;
        forgiving->keepInMemory();
    }
    opened.store = std::move(forgiving);
    return opened;
}

OpenedStore readingOnly(std::unique_ptr<SqliteStore> store, const std::string& problem, Log& log) {
    return finish(std::move(store), log,
                  problem + "; its progress is read, and this run's is kept in memory",
                  kNoticeInMemory);
}

OpenedStore inMemory(const std::string& problem, const char* notice, Log& log) {
    return finish(std::make_unique<MemoryStore>(), log,
                  problem + "; progress is kept in memory for this run", notice);
}

}  // namespace

OpenedStore openProgressStore(const std::string& path, Log& log, SqliteStore::Access access) {
    Opening first = tryOpen(path, access);
    if (first.store && !first.store->readOnly())
        return finish(std::move(first.store), log, {}, nullptr);
    if (first.store)
        return readingOnly(std::move(first.store),
                           "progress store " + path + ": the file cannot be written", log);
    if (!first.broken) {
        // Not the file's fault (a read-only folder, a folder that cannot be made): keep what
        // it holds, if it can be read at all.
        Opening reading = tryOpen(path, SqliteStore::Access::ReadOnly);
        if (reading.store) return readingOnly(std::move(reading.store), first.problem, log);
        return inMemory(first.problem, reading.broken ? kNoticeLostInMemory : kNoticeInMemory, log);
    }
    const auto aside = moveAside(path);
    if (!aside)
        return inMemory(first.problem + "; the file cannot be moved aside", kNoticeLostInMemory,
                        log);
    const std::string moved = first.problem + "; the file was moved to " + *aside;
    Opening fresh = tryOpen(path, SqliteStore::Access::ReadWrite);
    if (!fresh.store || fresh.store->readOnly())
        return inMemory(moved + ", and no fresh store can be made (" +
                            (fresh.store ? "read-only" : fresh.problem) + ")",
                        kNoticeLostInMemory, log);
    OpenedStore opened = finish(std::move(fresh.store), log, {}, nullptr);
    log.warn(moved + " and a fresh store started");
    opened.notice = kNoticeFresh;
    return opened;
}

template <class F>
void ForgivingStore::attempt(F&& op) {
    if (memoryOnly_) return;
    try {
        op();
    } catch (const EngineError& e) {
        if (!failed_)
            log_.warn(std::string(e.what()) + " (progress is kept in memory for this run)");
        failed_ = true;
        if (notice_ && notice_->empty())
            *notice_ = "Progress cannot be saved on this device; this run is kept in memory.";
    }
}

std::map<std::string, StoredValue> ForgivingStore::entries() const {
    std::map<std::string, StoredValue> all = inner_->entries();
    for (const auto& [key, value] : shadow_.entries())
        all[key] = value;
    return all;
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
