/*
 * Converts between Euler angles in degrees and quaternions. ToEuler reads its angles out of the
 * matrix of the very product FromEuler builds, so the order Y * X * Z must change in both or in
 * neither.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::Math {

Quaternion FromEuler(const Vector3& d) {
  const Vector3 r = glm::radians(d);
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

float Repeat360(float a) {
  float r = std::fmod(a, 360.f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (r < 0) r += 360.f;
  // A tiny negative such as -0.000001 rounds to exactly 360 after the addition, which would fall
  // outside the range.
  if (r >= 360.f) r -= 360.f;
  return r == 0 ? 0.f : r;  // no "-0" in printed angles
}

Vector3 ToEuler(const Quaternion& qIn) {
  // R = Ry * Rx * Rz. Column-major glm: m[col][row].
  const Quaternion q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // Row 1, column 2 of Ry*Rx*Rz is -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.9999999f) {
    x = std::asin(std::clamp(sx, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // With z fixed at 0, column 0 is (cos y, 0, -sin y).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vector3(Repeat360(glm::degrees(x)), Repeat360(glm::degrees(y)), Repeat360(glm::degrees(z)));
}

float Distance(const Vector3& a, const Vector3& b) {
  return glm::length(a - b);
}

}  // namespace engine::Math
