#pragma once
// Forwards to another store and calls back after every flush that returned, so a host whose
// files live in memory until it copies them out (the browser's IndexedDB folder) can copy them
// right after the game has made its writes durable.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Settings.h"

namespace app {

class FlushNotifyingStore final : public engine::SettingsStore {
  public:
    FlushNotifyingStore(std::unique_ptr<engine::SettingsStore> inner,
                        std::function<void()> afterFlush)
        : inner_(std::move(inner)), afterFlush_(std::move(afterFlush)) {}
    bool hasKey(const std::string& key) const override { return inner_->hasKey(key); }
    int getInt(const std::string& key, int fallback) const override {
        return inner_->getInt(key, fallback);
    }
    float getFloat(const std::string& key, float fallback) const override {
        return inner_->getFloat(key, fallback);
    }
    void setInt(const std::string& key, int value) override { inner_->setInt(key, value); }
    void setFloat(const std::string& key, float value) override { inner_->setFloat(key, value); }
    void flush() override {
        inner_->flush();
        afterFlush_();
    }
    std::map<std::string, engine::StoredValue> entries() const override {
        return inner_->entries();
    }

  private:
    std::unique_ptr<engine::SettingsStore> inner_;
    std::function<void()> afterFlush_;
};

}  // namespace app
