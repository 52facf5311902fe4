/*
 * Extends half the scaled size each way from the object's position; fabs keeps min below max under
 * a negative size or scale.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine {

Aabb UiRect::bounds() const {
    Vec3 centre = object().position();
    Vec3 scale = object().lossyScale();
    Vec2 half{std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2};
    return {{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y}};
}

}  // namespace engine
