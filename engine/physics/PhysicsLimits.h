#pragma once
// What the physics world accepts from a scene: Box2D asserts (and aborts) on a non-finite
// position, angle or shape, and float arithmetic on values near the float limit overflows to
// infinity inside it. Coordinates, shape extents and speeds stay within these bounds; the
// loader refuses scene values beyond them, and the physics world keeps a body whose values
// leave them at run time out of the world.
#include <cmath>

#include "engine/Math.h"

namespace engine::physics_limits {

/// World units: a million times the size of a battle field.
inline constexpr float kMaxCoordinate = 1e6f;
/// World units per second.
inline constexpr float kMaxSpeed = 1e6f;

inline bool sane(float v, float bound = kMaxCoordinate) {
    return std::isfinite(v) && std::fabs(v) <= bound;
}
inline bool sane(Vec2 v, float bound = kMaxCoordinate) {
    return sane(v.x, bound) && sane(v.y, bound);
}
inline bool sane(Vec3 v, float bound = kMaxCoordinate) {
    return sane(v.x, bound) && sane(v.y, bound) && sane(v.z, bound);
}
inline bool sane(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// Why Box2D cannot take a body at this world position and angle (radians) holding a shape
/// with this centre, box half extents and circle radius (world scale applied, in the body's
/// frame); nullptr when it can.
inline const char* problemWith(Vec2 position, float angle, Vec2 centre, Vec2 half, float radius) {
    if (!sane(position)) return "its world position is not finite or lies too far out";
    if (!std::isfinite(angle)) return "its world rotation is not finite";
    if (!sane(centre) || !sane(half) || !sane(radius))
        return "its collider's size or offset times its world scale is not finite or too large";
    if (!sane(position + centre)) return "its collider lies too far out";
    return nullptr;
}

/// problemWith() for a body that only moved since it last passed: its angle and shapes stand.
/// Ask with centre first for the position itself, then for every shape's centre.
inline const char* problemWithMove(Vec2 position, Vec2 centre) {
    if (!sane(position)) return problemWith(position, 0, {}, {}, 0);
    if (!sane(position + centre)) return problemWith(position, 0, centre, {}, 0);
    return nullptr;
}

}  // namespace engine::physics_limits
