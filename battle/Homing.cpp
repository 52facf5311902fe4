/*
 * Turns two points into a direction and a direction into an angle, giving zero for nearly
 * coinciding points instead of dividing by a tiny length.
 */
#include "battle/Homing.h"

#include <cmath>

namespace battle {

engine::Vec3 unitDirection(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 v = to - from;
    const float length = v.length();
    if (length > 0.00001f) return {v.x / length, v.y / length, v.z / length};
    return {};
}

float facingDegrees(engine::Vec3 n) {
    return std::atan2(n.y, n.x) * engine::kRad2Deg;
}

}  // namespace battle
