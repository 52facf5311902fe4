#include "engine/Math.h"

#include <algorithm>

namespace engine {
namespace {

Quat normalized(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n <= 0) return Quat::identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

/// Wraps degrees into [0, 360); rounding may land exactly on 360, which is 0 as well.
float wrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f || r == 0.0f) r = 0.0f;  // also turns -0 into 0
    return r;
}

}  // namespace

Quat Quat::angleAxis(float deg, Vec3 axis) {
    float len = axis.length();
    if (len <= 0) return identity();
    float half = deg * kDeg2Rad * 0.5f;
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::fromEuler(float xDeg, float yDeg, float zDeg) {
    // Applied about z first, then x, then y: the rightmost factor acts first.
    return angleAxis(yDeg, {0, 1, 0}) * angleAxis(xDeg, {1, 0, 0}) * angleAxis(zDeg, {0, 0, 1});
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
    Vec3 u{x, y, z};
    Vec3 t{2 * (u.y * v.z - u.z * v.y), 2 * (u.z * v.x - u.x * v.z), 2 * (u.x * v.y - u.y * v.x)};
    return {v.x + w * t.x + (u.y * t.z - u.z * t.y), v.y + w * t.y + (u.z * t.x - u.x * t.z),
            v.z + w * t.z + (u.x * t.y - u.y * t.x)};
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized(*this);
    // The rotation matrix of R = Ry * Rx * Rz has m12 = -sin(x), m02/m22 = tan(y) and
    // m10/m11 = tan(z).
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999995f) {
        ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {
        // Gimbal lock: y and z turn about the same axis; put all of it in y.
        ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    return {wrapDegrees(ex * kRad2Deg), wrapDegrees(ey * kRad2Deg), wrapDegrees(ez * kRad2Deg)};
}

float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    float cosTheta = dot(a, b);
    // Take the shorter arc: q and -q are the same rotation.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    if (cosTheta > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(cosTheta, 1.0f));
        float sinTheta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return normalized(
        {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

}  // namespace engine
