#include "app/frontend/FrameClock.h"

#include <algorithm>

namespace app {

int FrameClock::advance(double seconds) {
    accumulated_ += std::max(0.0, seconds);
    int steps = 0;
    while (accumulated_ >= kStep && steps < kMaxStepsPerDraw) {
        accumulated_ -= kStep;
        ++steps;
    }
    // Time we could not catch up on is dropped rather than owed to later frames.
    if (steps == kMaxStepsPerDraw) accumulated_ = std::min(accumulated_, kStep);
    return steps;
}

}  // namespace app
