#pragma once
// Aiming arithmetic shared by every projectile that chases a target.
#include "engine/Math.h"

namespace battle {

/// The unit direction n from `from` to `to`, measured in x, y and z; (0, 0, 0) when the two
/// points are 0.00001 or less apart. Callers use only n.x and n.y.
engine::Vec3 unitDirection(engine::Vec3 from, engine::Vec3 to);

/// The z angle in degrees that turns the local +x axis along n (0 for n = (0, 0, 0)).
float facingDegrees(engine::Vec3 n);

}  // namespace battle
