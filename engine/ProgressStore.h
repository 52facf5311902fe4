#pragma once
// Opening the player's progress so that a bad file never stops the game and never loses data:
// a file that does not open or fails its integrity check is moved aside (never deleted) and a
// fresh store is used; a store that cannot be written keeps progress in memory for the run.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/SaveLock.h"
#include "engine/Settings.h"

namespace engine {

/// Forwards to another store. A failing write or flush (a full disk) becomes one warning line
/// and one word for the player; the values are still read back for the rest of the run, later
/// writes keep trying, and the first that works writes again what failed meanwhile, logs it
/// and tells the player that progress is saved again.
class ForgivingStore final : public SettingsStore {
  public:
    ForgivingStore(std::unique_ptr<SettingsStore> inner, Log& log)
        : inner_(std::move(inner)), log_(log) {}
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
    /// Where the words for the player go when saving stops and when it works again.
    void setTeller(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }
    /// Keeps this run's hold on the save file for as long as the store lives.
    void holdLock(SaveLock lock) { lock_ = std::move(lock); }

  private:
    template <class F>
    bool attempt(F&& op);
    void write(const std::string& key, bool isFloat, const std::function<void()>& op);
    void resume();

    SaveLock lock_;  // first member: released after the inner store has closed the file
    std::unique_ptr<SettingsStore> inner_;
    MemoryStore shadow_;
    Log& log_;
    std::function<void(const std::string&)> tell_;
    std::map<std::string, bool> unsaved_;  // keys whose write failed, and whether a float
    bool failed_ = false;
    bool memoryOnly_ = false;
};

struct OpenedStore {
    std::unique_ptr<ForgivingStore> store;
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
/// - a save (or a companion file) that is there but is no regular file, such as a named pipe,
///   is never opened (an open could block for ever): the run plays on a store in memory;
/// - a save that another game holds (SaveLock) is read, and this run's writes stay in memory.
/// `access` is for tests: ReadOnly opens the file as a read-only file would open.
OpenedStore openProgressStore(const std::string& path, Log& log,
                              SqliteStore::Access access = SqliteStore::Access::ReadWrite);

}  // namespace engine
