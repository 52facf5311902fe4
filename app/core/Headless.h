#pragma once
#include "app/core/Options.h"

namespace app {

/// The headless program: fixed 1/60 s frames as fast as the machine runs, until --run-for
/// seconds of unscaled frame time have passed, the built-in player has finished, or SIGINT or
/// SIGTERM arrives; then the state dump is written. Returns the exit status: 0 when done, 2 for
/// a broken scene or settings file (its message on standard error), 1 when the run could not
/// start or save its dump, 128 + the signal when stopped by one (the dump is still written).
int runHeadless(const Options& options);

}  // namespace app
