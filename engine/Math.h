#pragma once
// Vectors, colours and rotations. Angles are degrees unless a name says otherwise.
#include <cmath>
#include <cstdint>

namespace engine {

/// The radians-to-degrees factor the game uses everywhere (single precision on purpose).
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 1.0f / 57.29578f;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3, Vec3) = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec2 xy() const { return {x, y}; }
};

/// Distance in the play plane: x and y only, as every targeting rule measures it.
inline float planarDistance(Vec3 a, Vec3 b) {
    return (a - b).xy().length();
}

/// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                     std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

/// Unit quaternion.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    /// Euler angles in degrees, applied about z, then x, then y.
    static Quat fromEuler(float xDeg, float yDeg, float zDeg);
    static Quat fromEuler(Vec3 deg) { return fromEuler(deg.x, deg.y, deg.z); }
    static Quat angleAxis(float deg, Vec3 axis);
    static Quat aroundZ(float deg) { return angleAxis(deg, {0, 0, 1}); }

    /// Euler angles in degrees, each in [0, 360), the inverse of fromEuler.
    Vec3 eulerAngles() const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    friend Quat operator*(Quat a, Quat b);
    friend bool operator==(Quat, Quat) = default;
};

float dot(Quat a, Quat b);
/// Spherical interpolation without clamping t to [0, 1].
Quat slerpUnclamped(Quat a, Quat b, float t);

/// A set of physics layers, one bit per layer (0..15).
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

struct Aabb {
    Vec2 min, max;
    /// Edges included.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace engine
