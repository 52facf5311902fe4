/*
 * Loads a JSON object of texts into the config, telling a file that cannot be opened (false) from
 * one with bad content (StartupError).
 */
#include "app/core/SettingsFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/core/StartupError.h"

namespace app {

bool readSettingsFile(const std::string& path, engine::Config& config) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();

    nlohmann::json settings;
    try {
        // The third argument makes parse errors throw, which the catch below relies on.
        settings = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        throw StartupError(2, path + ": " + e.what());
    }
    if (!settings.is_object()) throw StartupError(2, path + ": expected an object of texts");
    // Values are set as they are checked, so keys before a bad one are already in the config when
    // this throws.
    for (const auto& [key, value] : settings.items()) {
        if (!value.is_string()) throw StartupError(2, path + ": " + key + ": expected a text");
        config.set(key, value.get<std::string>());
    }
    return true;
}

}  // namespace app
