/*
 * Looks for the assets by trying one place after another and returning the first that fits; the
 * last answer is a relative path that is not checked for existence.
 */
#include "app/core/AssetsFolder.h"

#include <cstdlib>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

std::string findAssetsFolder() {
    // An empty variable counts as unset.
    if (const char* set = std::getenv("SHIPGUARD_ASSETS"); set && *set) return set;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed: <prefix>/bin/shipguard with <prefix>/share/shipguard/assets.
        const fs::path installed =
            program.parent_path().parent_path() / "share" / "shipguard" / "assets";
        if (fs::is_directory(installed / "scenes", ec)) return installed.string();
        for (fs::path at = program.parent_path(); !at.empty(); at = at.parent_path()) {
            if (fs::is_directory(at / "assets" / "scenes", ec)) return (at / "assets").string();
            // The parent of "/" is "/" itself, so without this stop the climb would never end.
            if (at == at.root_path()) break;
        }
    }
    return "assets";
}

}  // namespace app
