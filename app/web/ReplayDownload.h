#pragma once
// "Save replay" in a browser: the page has no folder the player can open, so the kept replay
// is handed to the browser as a download under its own name.
#include <string>

namespace app {

/// Offers the file at `path` (in the page's file system) as a download named after it; false
/// when it could not be read.
bool downloadFile(const std::string& path);

}  // namespace app
