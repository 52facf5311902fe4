#pragma once
// Opening the player's progress so that a bad file never stops the game and never loses data:
// a file that does not open or fails its integrity check is moved aside (never deleted) and a
// fresh store is used; a store that cannot be written keeps progress in memory for the run.
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace engine {

struct OpenedStore {
    std::unique_ptr<SettingsStore> store;
    /// For the player, once; empty when all went well.
    std::string notice;
};

/// Opens the save at `path`; never throws. Whatever went wrong is one warning line in `log`
/// and one notice for the player:
/// - a broken file (BrokenStoreFile) is moved aside with its -wal/-shm/-journal files as
///   `<path>.corrupt-<UTC time>` and a fresh store is made in its place;
/// - a file that reads but cannot be written (a read-only file or folder) keeps its progress
///   for reading, and this run's writes stay in memory;
/// - when neither works (a broken file that cannot be moved, a folder that cannot be made),
///   the run plays on a store in memory.
/// `access` is for tests: ReadOnly opens the file as a read-only file would open.
OpenedStore openProgressStore(const std::string& path, Log& log,
                              SqliteStore::Access access = SqliteStore::Access::ReadWrite);

/// Forwards to another store; a failing write or flush becomes one warning line (the value is
/// still read back for the rest of the run).
class ForgivingStore final : public SettingsStore {
  public:
    ForgivingStore(std::unique_ptr<SettingsStore> inner, Log& log, std::string* notice = nullptr)
        : inner_(std::move(inner)), log_(log), notice_(notice) {}
    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key, int fallback) const override;
    float getFloat(const std::string& key, float fallback) const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void flush() override;
    std::map<std::string, StoredValue> entries() const override;
    bool failed() const { return failed_; }
    /// From now on writes and flushes stay in memory without reaching the inner store or the
    /// log (for a store known to be read-only, already reported by the caller).
    void keepInMemory() { memoryOnly_ = failed_ = true; }

  private:
    template <class F>
    void attempt(F&& op);
    std::unique_ptr<SettingsStore> inner_;
    MemoryStore shadow_;
    Log& log_;
    std::string* notice_;
    bool failed_ = false;
    bool memoryOnly_ = false;
};

}  // namespace engine
