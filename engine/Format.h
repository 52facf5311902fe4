#pragma once
// Number and colour texts as the labels show them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

/// Plain decimal: 85, -3.
std::string formatInt(int v);
/// General format with at most 7 significant digits: 1.1, 4.9, 5, 65.5.
std::string formatFloat(float v);
/// At most two decimals, trailing zeros dropped: 1.56, 4, 0.3 (figures for a player to read).
std::string formatShort(float v);
/// Whether the text holds a control character (below 0x20, or 0x7F).
bool hasControlCharacter(std::string_view text);
/// The text with every control character written as \n, \r, \t or \xNN, so that a line
/// of the log or a message stays one line of plain text whatever a file put into it.
std::string escapeControlCharacters(std::string_view text);
/// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); anything else gives nullopt.
std::optional<Color> parseHtmlColor(const std::string& text);

}  // namespace engine
