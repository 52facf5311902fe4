#pragma once
// Number and colour texts as the labels show them.
#include <optional>
#include <string>

#include "engine/Math.h"

namespace engine {

/// Plain decimal: 85, -3.
std::string formatInt(int v);
/// General format with at most 7 significant digits: 1.1, 4.9, 5, 65.5.
std::string formatFloat(float v);
/// At most two decimals, trailing zeros dropped: 1.56, 4, 0.3 (figures for a player to read).
std::string formatShort(float v);
/// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); anything else gives nullopt.
std::optional<Color> parseHtmlColor(const std::string& text);

}  // namespace engine
