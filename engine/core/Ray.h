#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// A half-line: cameras make these from screen points, the physics queries take them.
struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // kept unit length by the constructor

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d);
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

inline Ray::Ray(const Vector3& o, const Vector3& d) : origin(o) {
  const float len2 = d.x * d.x + d.y * d.y + d.z * d.z;
  direction = len2 > 0 ? d * (1.0f / std::sqrt(len2)) : Vector3(0, 0, 1);
}

}  // namespace engine
