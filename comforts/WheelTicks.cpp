/*
 * Turns the disc's z angle into a segment index each frame and posts one WheelTicked when that
 * index differs from the stored one.
 */
#include "comforts/WheelTicks.h"

#include "comforts/ComfortEvents.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "meta/WheelOfFortune.h"

namespace comforts {

void WheelTicks::reflect(engine::FieldVisitor& f) {
    f.field("disc", disc);
    f.field("anglePerItem", anglePerItem);
    f.field("totalItems", totalItems);
}

int WheelTicks::segmentNow() const {
    return meta::WheelOfFortune::segmentIndexForAngle(disc->eulerAngles().z, anglePerItem,
                                                      totalItems);
}

// Sets the baseline first, so a disc resting away from segment 0 makes no tick on its first frame.
void WheelTicks::onFirstFrame() {
    segment_ = segmentNow();
}

void WheelTicks::onFrame() {
    const int now = segmentNow();
    if (now == segment_) return;
    segment_ = now;
    world().events().post(WheelTicked{});
}

}  // namespace comforts
