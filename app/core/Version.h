#pragma once

namespace app {

/// The program's version ("0.1.0"), as --version says it and a replay records it.
const char* programVersion();

}  // namespace app
