#include "engine/ProgressStore.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/Errors.h"
#include "engine/SaveLock.h"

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

constexpr const char* kNoticeShared =
    "Another game is playing on this save; this run's progress is not saved.";
constexpr const char* kNoticeStopped =
    "Progress stopped saving (is the device full?). This run is kept in memory and saved again "
    "once the device takes it.";
constexpr const char* kNoticeResumed = "Progress is saved again.";

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

/// The save or a companion that is there but is no regular file (a named pipe, a device, a
/// folder): opening it could block for ever or read what is no save. Empty when none is.
std::string irregularFile(const std::string& path) {
    std::error_code ec;
    for (const std::string& name : {path, path + "-wal", path + "-shm", path + "-journal"}) {
        const fs::file_status status = fs::status(name, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) return name;
    }
    return {};
}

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

/// Tells the log of the keys whose stored value is no number, once per start.
void reportNotNumbers(const Opening& o, const std::string& path, Log& log) {
    if (!o.store || o.store->keysNotNumbers().empty()) return;
    std::string keys;
    for (const std::string& key : o.store->keysNotNumbers())
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    log.warn("progress store " + path + ": " + keys +
             " hold no number; they count as absent until written again");
}

}  // namespace

OpenedStore openProgressStore(const std::string& path, Log& log, SqliteStore::Access access) {
    if (const std::string odd = irregularFile(path); !odd.empty())
        return inMemory(
            "progress store " + path + ": " + odd + " is not a regular file, so it is not opened",
            kNoticeInMemory, log);
    Opening first = tryOpen(path, access);
    reportNotNumbers(first, path, log);
    if (first.store && !first.store->readOnly()) {
        SaveLock lock(path);
        if (lock.taken()) {
            OpenedStore opened = finish(std::move(first.store), log, {}, nullptr);
            opened.store->holdLock(std::move(lock));
            return opened;
        }
        // SQLite's own locks on the file go with its connection, before the descriptor
        // that found the file taken closes.
        first.store.reset();
        lock = SaveLock();
        Opening reading = tryOpen(path, SqliteStore::Access::ReadOnly);
        const std::string problem = "progress store " + path + ": another game has it open";
        if (reading.store)
            return finish(std::move(reading.store), log,
                          problem + "; its progress is read, and this run's is not saved",
                          kNoticeShared);
        return inMemory(problem, kNoticeShared, log);
    }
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
    opened.store->holdLock(SaveLock(path));
    log.warn(moved + " and a fresh store started");
    opened.notice = kNoticeFresh;
    return opened;
}

template <class F>
bool ForgivingStore::attempt(F&& op) {
    if (memoryOnly_) return false;
    try {
        op();
    } catch (const EngineError& e) {
        if (!failed_) {
            log_.warn(std::string(e.what()) + " (progress is kept in memory until a write works)");
            if (tell_) tell_(kNoticeStopped);
        }
        failed_ = true;
        return false;
    }
    return true;
}

void ForgivingStore::write(const std::string& key, bool isFloat, const std::function<void()>& op) {
    if (attempt(op)) {
        if (failed_) resume();
        return;
    }
    if (!memoryOnly_) unsaved_[key] = isFloat;
}

// The writes that failed meanwhile are made again from what the run holds, so the file ends
// as if none had failed.
void ForgivingStore::resume() {
    failed_ = false;
    while (!unsaved_.empty()) {
        const std::string key = unsaved_.begin()->first;
        const bool isFloat = unsaved_.begin()->second;
        if (!attempt([&] {
                isFloat ? inner_->setFloat(key, shadow_.getFloat(key, 0))
                        : inner_->setInt(key, shadow_.getInt(key, 0));
            }))
            return;
        unsaved_.erase(unsaved_.begin());
    }
    log_.info("progress is saved again");
    if (tell_) tell_(kNoticeResumed);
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
    write(key, false, [&] { inner_->setInt(key, value); });
}

void ForgivingStore::setFloat(const std::string& key, float value) {
    shadow_.setFloat(key, value);
    write(key, true, [&] { inner_->setFloat(key, value); });
}

void ForgivingStore::flush() {
    if (attempt([&] { inner_->flush(); }) && failed_) resume();
}

}  // namespace engine
