#pragma once
// assets/settings.json: the game's text settings (service identities, the privacy-policy
// address), a JSON object of texts (comments allowed), read into World::config() at start-up.
#include <string>

#include "engine/Config.h"

namespace app {

/// Sets every key of the file in `config`. A missing file returns false (the settings keep
/// their fallbacks); a file that does not parse or holds a value that is not a text throws
/// StartupError with status 2.
bool readSettingsFile(const std::string& path, engine::Config& config);

}  // namespace app
