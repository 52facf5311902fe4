#pragma once
#include <string>

namespace app {

/// The game's assets folder: $SHIPGUARD_ASSETS when set; else, for an installed program
/// (<prefix>/bin/shipguard), <prefix>/share/shipguard/assets; else the first folder named
/// "assets" holding "scenes" found going up from the program's own folder (a build tree inside
/// the source tree finds the sources'); else "assets" in the current folder.
std::string findAssetsFolder();

}  // namespace app
