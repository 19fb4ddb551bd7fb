#pragma once
// Vector types and the few conversions every module shares. Positions use +Y up, +Z forward, +X right.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
};

// A rectangle in interface pixels: x, y of the top-left corner, y downwards.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

namespace Math {
// Euler angles in degrees, applied Z first, then X, then Y (roll, pitch, yaw).
Quaternion FromEuler(const Vector3& degrees);
// The inverse of FromEuler; each angle brought into 0..360.
Vector3 ToEuler(const Quaternion& q);
// Brings an angle in degrees into [0, 360).
float Repeat360(float degrees);
float Distance(const Vector3& a, const Vector3& b);
}  // namespace Math

}  // namespace engine
