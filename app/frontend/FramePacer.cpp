/*
 * An out-of-range speed leaves the previous one in force, so framesDue() multiplies by 1 to 3.
 */
#include "app/frontend/FramePacer.h"

namespace app {

void FramePacer::setSpeed(int speed) {
    if (speed >= 1 && speed <= kMaxSpeed) speed_ = speed;
}

}  // namespace app
