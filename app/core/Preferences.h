#pragma once
// The player's preferences (sound, music, window, frame cap, reduced flashes, game speed, the
// hints already seen) in a small JSON file beside the save, apart from the progress: a fresh
// save keeps them, and they never travel with one.
//
// Reads see every write at once; flush() writes the file only when something changed, as a
// temporary file renamed over the old one, so a crash leaves the old file or the new one and
// never half of either. A missing file gives the defaults; a broken one gives them too, with
// one warning line, and is replaced at the next flush. Nothing here throws: a file that
// cannot be written is said once in the log and tried again at the next flush.
#include <functional>
#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace app {

class Preferences final : public engine::SettingsStore {
  public:
    /// The file name, in the save's folder.
    static constexpr const char* kFileName = "preferences.json";
    /// `log` must outlive the preferences (the World holds both, the log longer).
    Preferences(std::string path, engine::Log& log);
    /// Preferences that start from `values` and never touch a file (a replay's).
    Preferences(std::map<std::string, engine::StoredValue> values, engine::Log& log);

    /// The preferences file that belongs to the save at `savePath`.
    static std::string pathBeside(const std::string& savePath);

    const std::string& path() const { return path_; }
    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key, int fallback) const override;
    float getFloat(const std::string& key, float fallback) const override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    /// Writes the file when a value changed since the last successful write.
    void flush() override;
    std::map<std::string, engine::StoredValue> entries() const override { return values_; }
    /// Called with the key after every write that changes a value.
    void onChange(std::function<void(const std::string& key)> listener) {
        listener_ = std::move(listener);
    }
    /// Something changed that is not on disk yet.
    bool dirty() const { return dirty_; }

  private:
    using Value = engine::StoredValue;
    void read();
    void set(const std::string& key, Value value);
    /// The whole file, written aside and renamed into place; the problem, or empty.
    std::string write() const;

    std::string path_;
    engine::Log& log_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    std::string lastProblem_;
    std::function<void(const std::string& key)>
        listener_;  // said once until it changes or a write succeeds
};

}  // namespace app
