/*
 * Converts single JSON values to engine types, refusing a wrong type, length or range through
 * fail() and clamping nothing. Code after a fail() relies on it not returning. Floating-point
 * numbers all pass through component(), which keeps the range rule in one place. Layer names are
 * looked up in the table passed in, so it must be filled before they are read.
 */
#include "engine/scene/ValueReader.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/Format.h"
#include "engine/scene/LayerTable.h"

namespace engine {

int ValueReader::toInt(const Json& v) const {
    // Unsigned values also count as integers in this JSON library, so they are handled first:
    // 18446744073709551615 read as a signed 64-bit value would become -1 and pass the range check
    // below.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX))
            fail(v, "integer out of range");
        return static_cast<int>(v.get<std::uint64_t>());
    }
    // A number written as 3.0 is stored as floating point and refused here, not truncated.
    if (!v.is_number_integer()) fail(v, "expected an integer");
    const auto i = v.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) fail(v, "integer out of range");
    return static_cast<int>(i);
}

float ValueReader::toFloat(const Json& v) const {
    return component(v, "expected a number");
}

float ValueReader::component(const Json& v, const char* expected) const {
    if (!v.is_number()) fail(v, expected);
    // Read as a double so that the range is tested before narrowing: 1e39 is a finite double but
    // lies above FLT_MAX, about 3.4e38.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) fail(v, "number out of range");
    return static_cast<float>(d);
}

bool ValueReader::toBool(const Json& v) const {
    if (!v.is_boolean()) fail(v, "expected true or false");
    return v.get<bool>();
}

std::string ValueReader::toText(const Json& v) const {
    if (!v.is_string()) fail(v, "expected a text");
    // The limit counts bytes, not characters: "é" in UTF-8 takes two.
    if (v.get_ref<const std::string&>().size() > kMaxTextBytes)
        fail(v, "a text longer than " + std::to_string(kMaxTextBytes) + " bytes");
    return v.get<std::string>();
}

Color ValueReader::toColor(const Json& v) const {
    static const char* const kExpected =
        "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels 0..1";
    if (v.is_string()) {
        if (auto c = parseHtmlColor(v.get<std::string>())) return *c;
        fail(v, kExpected);
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) fail(v, kExpected);
    // Alpha starts at 1, so [1, 0, 0] is an opaque red.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        channels[i] = component(v[i], kExpected);
        // Fails on the channel itself, so the error points at that number and not at the whole
        // list.
        if (channels[i] < 0 || channels[i] > 1) fail(v[i], kExpected);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Vec2 ValueReader::toVec2(const Json& v) const {
    static const char* const kExpected = "expected [x, y]";
    if (!v.is_array() || v.size() != 2) fail(v, kExpected);
    return {component(v[0], kExpected), component(v[1], kExpected)};
}

Vec3 ValueReader::toVec3(const Json& v) const {
    static const char* const kExpected = "expected [x, y, z] or [x, y]";
    if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(v, kExpected);
    return {component(v[0], kExpected), component(v[1], kExpected),
            v.size() == 3 ? component(v[2], kExpected) : 0.0f};
}

Vec3 ValueReader::toScale(const Json& v) const {
    static const char* const kExpected = "expected a number, [x, y] or [x, y, z]";
    if (v.is_number()) {
        const float s = component(v, kExpected);
        return {s, s, s};
    }
    // A missing z becomes 1 here, not 0 as in toVec3(), since a zero scale would flatten the
    // object: [2, 3] gives (2, 3, 1).
    if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(v, kExpected);
    return {component(v[0], kExpected), component(v[1], kExpected),
            v.size() == 3 ? component(v[2], kExpected) : 1.0f};
}

Quat ValueReader::toRotation(const Json& v) const {
    static const char* const kExpected = "expected degrees about z or [x, y, z] Euler angles";
    // A list has no default for a missing angle: 90 is accepted, [90] and [0, 90] are not.
    if (v.is_number()) return Quat::aroundZ(component(v, kExpected));
    if (!v.is_array() || v.size() != 3) fail(v, kExpected);
    return Quat::fromEuler(component(v[0], kExpected), component(v[1], kExpected),
                           component(v[2], kExpected));
}

int ValueReader::toLayer(const Json& v, const LayerTable& layers) const {
    if (!v.is_string()) fail(v, "expected a layer name");
    const int index = layers.indexOf(v.get<std::string>());
    if (index < 0)
        fail(v, "unknown layer \"" + v.get<std::string>() + "\" (layers: " + layers.listed() + ")");
    return index;
}

LayerMask ValueReader::toLayerMask(const Json& v, const LayerTable& layers) const {
    if (!v.is_array()) fail(v, "expected a list of layer names");
    // Each name sets the bit of its index: layers 0 and 3 give binary 1001. A repeated name
    // changes nothing, and the shift needs indices below 32.
    LayerMask mask;
    for (std::size_t i = 0; i < v.size(); ++i)
        mask.bits |= 1u << static_cast<unsigned>(item(i).toLayer(v[i], layers));
    return mask;
}

std::string ValueReader::toSpritePath(const Json& v) const {
    std::string path = toText(v);
    bool climbs = false;
    // Walks the parts between slashes and looks for one that is exactly "..", so "a..b/c.png"
    // passes. "a/../b.png" is refused although it would stay inside, because the path is judged as
    // text and never resolved.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) climbs = true;
        start = end + 1;
    }
    if (hasControlCharacter(path)) fail(v, "a sprite path cannot hold control characters");
    // The colon test also catches drive prefixes such as "C:", which do not begin with a slash.
    if (climbs || path.starts_with('/') || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
        fail(v, "\"" + path +
                    "\" leaves the assets folder (sprites are named relative to "
                    "assets/sprites)");
    return path;
}

const Json& ValueReader::list(const Json& v) const {
    if (!v.is_array()) fail(v, "expected a list");
    return v;
}

// Indices chain for nested lists: item(2) of "points" reads "points[2]", and item(0) of that
// "points[2][0]".
ValueReader ValueReader::item(std::size_t i) const {
    return ValueReader(doc_, objectPath_, field_ + "[" + std::to_string(i) + "]");
}

}  // namespace engine
