#pragma once
// How a button's state shows, kept apart from the drawing so the scene checks can reason about
// it. A disabled button darkens its pictures but keeps its texts at their own colours: the
// text is what says why (the wheel's orange price), and it must stay readable on the darkened
// button (contrast 4.5:1 or more).
#include "engine/Math.h"

namespace app {

inline constexpr engine::Color kPressedTint{0.85f, 0.85f, 0.85f, 1};
inline constexpr engine::Color kDisabledImageTint{0.3f, 0.3f, 0.32f, 0.9f};

}  // namespace app
