/*
 * Lists the places, relative to the running executable, where the window program may sit, and
 * replaces this process with the first one that may be executed. Build macros decide which places
 * are listed, so the list can be empty. The environment is prepared before the exec because the
 * new program inherits it.
 */
#include "app/WindowProgram.h"

#include <unistd.h>

#include <cstdlib>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/core/AssetsFolder.h"

namespace app {

namespace fs = std::filesystem;

namespace {

/// Where the window program may be, nearest first.
std::vector<fs::path> candidates() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    std::vector<fs::path> paths;
#ifdef SHIPGUARD_WINDOW_PROGRAM_NAME
    paths.push_back(self.parent_path() / SHIPGUARD_WINDOW_PROGRAM_NAME);
#endif
#ifdef SHIPGUARD_WINDOW_PROGRAM_INSTALLED
    paths.push_back((self.parent_path() / SHIPGUARD_WINDOW_PROGRAM_INSTALLED).lexically_normal());
#endif
    return paths;
}

}  // namespace

int runWindowProgram(char** argv) {
    for (const fs::path& program : candidates()) {
        if (::access(program.c_str(), X_OK) != 0) continue;
        // The assets are found from this program's place (bin/), not the window program's.
        ::setenv("SHIPGUARD_ASSETS", findAssetsFolder().c_str(), 0);
        std::string name = program.string();
        // The buffer has to outlive the execv call and the message after it, so it is a named
        // local and not a temporary.
        argv[0] = name.data();
        ::execv(name.c_str(), argv);
        std::cerr << "shipguard: cannot start the window program " << name << ": "
                  << std::strerror(errno) << "\n";
        // A failed exec ends the search: a later candidate is not tried.
        return 1;
    }
    std::cerr << "shipguard: this build has no window; run it with --headless\n";
    return 2;
}

}  // namespace app
