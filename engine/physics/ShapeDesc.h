#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class TriangleMesh;

enum class ShapeKind : uint8_t { None, Box, Sphere, Capsule, Mesh };

// What a collider tells the world about its shape (Collider::Describe): in the frame of its transform's
// position and rotation, scale already applied.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::None;
  Vector3 offset{0};      // shape centre from the transform's position, in its rotated frame
  Vector3 half{0};        // box
  float radius = 0;       // sphere, capsule
  float halfSegment = 0;  // capsule: from its centre to each cap centre
  int axis = 1;           // capsule: 0 X, 1 Y, 2 Z
  const TriangleMesh* mesh = nullptr;
  uint32_t meshVersion = 0;
  Vector3 scale{1};      // mesh
  bool convex = false;   // mesh on a moving body: simulated as its convex hull
  bool upright = false;  // character controller: ignores the transform's rotation
  bool operator==(const ShapeDesc&) const = default;
};

}  // namespace engine
