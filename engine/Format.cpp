/*
 * Turns numbers into label text, parses hex colours and escapes control characters. formatShort
 * passes non-finite values on to formatFloat, which spells them as words.
 */
#include "engine/Format.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string formatInt(int v) {
    return std::to_string(v);
}

std::string formatShort(float v) {
    if (!std::isfinite(v)) return formatFloat(v);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    std::string text = buffer;
    // The two decimals guarantee a point, which stops the loop before the whole part: 100.00
    // becomes "100." and then "100".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A small negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    return text == "-0" ? "0" : text;
}

std::string formatFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Seven significant digits hide the float's binary tail: 4.9f shows as 4.9.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}

std::optional<Color> parseHtmlColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // i + 1 and i + 2 step over the '#', so i = 4 reads characters 5 and 6 into bytes[2]; with six
    // digits bytes[3] keeps its opaque 255.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]);
        int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

namespace {

bool isControl(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass as below 0x20.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

}  // namespace

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

std::string escapeControlCharacters(std::string_view text) {
    if (!hasControlCharacter(text)) return std::string(text);
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (!isControl(c)) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            const auto u = static_cast<unsigned char>(c);
            out += "\\x";
            // High half first: 0x1B becomes \x1B.
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

}  // namespace engine
