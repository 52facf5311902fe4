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

OpenedStore openProgressStore(const std::string& path, Log& log);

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
    bool failed() const { return failed_; }

private:
    template <class F>
    void attempt(F&& op);
    std::unique_ptr<SettingsStore> inner_;
    MemoryStore shadow_;
    Log& log_;
    std::string* notice_;
    bool failed_ = false;
};

}  // namespace engine
