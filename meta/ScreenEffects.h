#pragma once
// How strong the game's own flashes and punches are: full, or toned down when the player asked
// for reduced flashes in the settings (meta::kPrefReducedFlashes). Presentation only: what a
// hit does to the game is the same either way.
#include "engine/Math.h"

namespace engine {
class World;
}

namespace meta {

/// The share of a punch's size kept with reduced flashes.
inline constexpr float kCalmPunch = 0.3f;
/// How far from white toward its full colour a flash goes with reduced flashes.
inline constexpr float kCalmFlash = 0.3f;

bool reducedFlashes(engine::World& world);
/// `full`, or kCalmPunch of it with reduced flashes.
engine::Vec3 punchSize(engine::World& world, engine::Vec3 full);
/// `full`, or a colour kCalmFlash of the way from white to it with reduced flashes.
engine::Color flashColor(engine::World& world, engine::Color full);

}  // namespace meta
