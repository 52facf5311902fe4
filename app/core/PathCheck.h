#pragma once
// The paths of the command line, checked before anything is opened or made: the scene and the
// replay must be files that can be read, and the recording, the state dump, the debug log and
// the analytics lines must name files that can be written (not folders, not in folders that do
// not exist). A bad path is a command-line error, like a bad number: the usage, status 2, and
// no save made.
#include <string>

#include "app/core/Options.h"

namespace app {

/// Empty when every path is fit; otherwise what is wrong with the first that is not.
std::string checkPaths(const Options& options);

}  // namespace app
