#pragma once
// Stored settings: a persistent key-value store of 32-bit ints and floats.
#include <map>
#include <memory>
#include <string>

namespace engine {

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
    int flushCount() const { return flushes_; }
    /// Removes a key (tests only; the game never deletes).
    void erase(const std::string& key);

private:
    struct Value {
        bool isFloat;
        int i;
        float f;
    };
    std::map<std::string, Value> values_;
    int flushes_ = 0;
};

/// The game's store: one SQLite file in WAL mode; every write is one transaction with a
/// prepared, parameterised statement; flush() checkpoints so everything is on disk.
class SqliteStore final : public SettingsStore {
public:
    /// Opens (creating when absent) the database at `path`, its folder included.
    /// Throws EngineError when it cannot be opened or fails its integrity check.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key, int fallback) const override;
    float getFloat(const std::string& key, float fallback) const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void flush() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
