/*
 * Returns the version text that SHIPGUARD_VERSION supplies at build time.
 */
#include "app/core/Version.h"

namespace app {

const char* programVersion() {
    return SHIPGUARD_VERSION;
}

}  // namespace app
