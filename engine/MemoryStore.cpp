/*
 * Keeps settings in a map in memory, each value tagged as int or float, so either getter can read
 * what either setter wrote.
 */
#include "engine/Settings.h"

namespace engine {

bool MemoryStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

int MemoryStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The cast drops the fraction: a stored 2.9 reads as 2, -2.9 as -2.
    return it->second.isFloat ? static_cast<int>(it->second.f) : it->second.i;
}

float MemoryStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    return it->second.isFloat ? it->second.f : static_cast<float>(it->second.i);
}

void MemoryStore::setInt(const std::string& key, int value) {
    values_[key] = {false, value, 0};
    // Appended on every write, so a key set twice is listed twice.
    writeOrder_.push_back(key);
}

void MemoryStore::setFloat(const std::string& key, float value) {
    values_[key] = {true, 0, value};
    writeOrder_.push_back(key);
}

void MemoryStore::erase(const std::string& key) {
    // Leaves the key's entries in writeOrder_; an absent key is no error.
    values_.erase(key);
}

}  // namespace engine
