#pragma once
// Stored settings: a persistent key-value store of 32-bit ints and floats.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Errors.h"

namespace engine {

/// One stored value as it was written: an int, or a float.
struct StoredValue {
    bool isFloat = false;
    int i = 0;
    float f = 0;
    bool operator==(const StoredValue&) const = default;
};

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual int getInt(const std::string& key, int fallback) const = 0;
    virtual float getFloat(const std::string& key, float fallback) const = 0;
    /// Seen by every later read at once, flushed or not.
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    /// Makes every write so far durable.
    virtual void flush() = 0;
    /// Every key with its value as written (a replay starts from them).
    virtual std::map<std::string, StoredValue> entries() const = 0;
};

/// For tests: nothing reaches a disk; flush() only counts.
class MemoryStore final : public SettingsStore {
  public:
    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key, int fallback) const override;
    float getFloat(const std::string& key, float fallback) const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void flush() override { ++flushes_; }
    std::map<std::string, StoredValue> entries() const override { return values_; }
    int flushCount() const { return flushes_; }
    /// Removes a key (tests only; the game never deletes).
    void erase(const std::string& key);
    /// Every key written so far, in the order of the writes (tests read the order back).
    const std::vector<std::string>& writeOrder() const { return writeOrder_; }

  private:
    std::map<std::string, StoredValue> values_;
    std::vector<std::string> writeOrder_;
    int flushes_ = 0;
};

/// Thrown by SqliteStore when the file is damaged or is not a progress database (empty, not
/// SQLite, failing its integrity check, another shape). A file that cannot be reached or
/// written throws a plain EngineError instead: it is not broken and must not be moved aside.
class BrokenStoreFile : public EngineError {
  public:
    using EngineError::EngineError;
};

/// The game's store: one SQLite file in WAL mode; every write is one transaction with a
/// prepared, parameterised statement; flush() checkpoints so everything is on disk.
class SqliteStore final : public SettingsStore {
  public:
    enum class Access {
        ReadWrite,
        /// Reads the file and refuses every write; also how tests stand for a read-only file.
        ReadOnly,
    };
    /// Opens the database at `path`; ReadWrite creates it (its folder included) when absent,
    /// built aside and renamed into place so that a crash never leaves a half-made save.
    /// Throws BrokenStoreFile or EngineError (see above).
    explicit SqliteStore(const std::string& path, Access access = Access::ReadWrite);
    ~SqliteStore() override;
    /// True when writes cannot reach the file: opened ReadOnly, or the file is not writable
    /// for this process. Every write and flush then throws EngineError.
    bool readOnly() const;
    /// Keys whose stored row holds no number (a text in a number column): they read as absent.
    const std::vector<std::string>& keysNotNumbers() const;
    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key, int fallback) const override;
    float getFloat(const std::string& key, float fallback) const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void flush() override;
    std::map<std::string, StoredValue> entries() const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
