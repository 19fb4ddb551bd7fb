/*
 * Stores a box as centre and half size, which reduces the containment and overlap tests to
 * comparing centre distances with extents on each axis.
 */
#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size

  Bounds() = default;
  // Takes the full size: (2, 4, 6) gives extents (1, 2, 3).
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const {
    const Vector3 d = p - center;
    return d.x >= -extents.x && d.x <= extents.x && d.y >= -extents.y && d.y <= extents.y &&
           d.z >= -extents.z && d.z <= extents.z;
  }
  // Boxes that only touch count as intersecting.
  bool Intersects(const Bounds& o) const {
    const Vector3 d = o.center - center, e = o.extents + extents;
    return d.x <= e.x && d.x >= -e.x && d.y <= e.y && d.y >= -e.y && d.z <= e.z && d.z >= -e.z;
  }
  // A default box is a point at the origin, so growing one keeps the origin inside; start from the
  // first point instead.
  void Encapsulate(const Vector3& p) {
    const Vector3 mn = glm::min(min(), p), mx = glm::max(max(), p);
    *this = FromMinMax(mn, mx);
  }
};

}  // namespace engine
