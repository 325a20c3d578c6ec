/*
 * Converts between rotations, directions and angles, and steps values towards targets. Angles go
 * in and out in degrees and become radians just around the trigonometric calls. Near-zero vectors
 * get a fixed answer instead of a division by zero, and cosines are clamped because rounding can
 * push them just past 1, where acos gives NaN.
 */
#include "engine/core/Math.h"

namespace engine::math {

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q); // m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    // The matrix is Ry * Rx * Rz, whose row 1, column 2 is -sin(x), so x is found first and
    // decides how y and z can be read.
    float sx = std::clamp(-at(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: roll and yaw are the same axis; put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    // asin and atan2 give signed angles, so a pitch of -30 comes out as 330.
    return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (glm::length(f) < 1e-6f) return Identity();
    Vector3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to forward, so the x axis replaces up, or the
    // y axis when forward is exactly x.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0) == f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 a = Normalized(axis);
    if (glm::length(a) < 1e-6f) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, a);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 1e-4f) return to;
    // With 90 degrees to go and maxDegrees 30 the fraction is 1/3; the cap at 1 prevents
    // overshoot.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    float d = WrapDegrees(target - current);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way round.
    if (d > 180.f) d -= 360.f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-7f) return target;
    return current + d / len * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of exp(-x), the decay of a critically damped spring over this step.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    float t = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = t + (change + temp) * e;
    // True when the step has passed the target: going from 0 to 10, an out of 10.2 is cut back to
    // 10 and the velocity ends at 0.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = deltaTime > 0 ? (out - target) / deltaTime : 0;
    }
    return out;
}

float AngleBetween(const Vector3& a, const Vector3& b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.f, 1.f)) * Rad2Deg;
}

} // namespace engine::math
