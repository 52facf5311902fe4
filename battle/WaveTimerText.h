#pragma once
// The wave timer's text.
#include <string>

namespace battle {

/// Remaining seconds as "MM:SS": whole minutes, then whole seconds of the remainder, each at
/// least two digits, zero-padded (65.5 -> "01:05", 6000 -> "100:00"). Zero or less, or any
/// non-positive value, gives "00:00".
std::string formatWaveTimer(float secondsLeft);

}  // namespace battle
