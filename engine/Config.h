#pragma once
// Game settings that are not progress: texts read from assets/settings.json at start-up
// (service identities, the privacy-policy address). Keys and secrets live here, never in code.
#include <map>
#include <string>

namespace engine {

class Config {
  public:
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    /// The value, or `fallback` when the key is absent.
    std::string get(const std::string& key, const std::string& fallback = {}) const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::map<std::string, std::string>& values() const { return values_; }
    void erase(const std::string& key) { values_.erase(key); }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
