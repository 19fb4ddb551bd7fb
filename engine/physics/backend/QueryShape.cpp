// The exact world-space geometry of colliders: what the queries test, and Collider::bounds.
#include <cmath>

#include "engine/physics/TriangleMesh.h"
#include "engine/physics/backend/Geometry.h"
#include "engine/physics/backend/World.h"

namespace engine::physics_backend {

// Resolves a shape at one pose into world space, so q is a snapshot: it goes stale when the pose,
// offset or size changes. rot must be unit length, because the ray tests below use the transpose
// of R as its inverse. Only the fields the kind needs are written; the rest keep their old values,
// apart from mesh.
void ComputeQueryShape(const ShapeDesc& d, const Vector3& pos, const Quaternion& rot, QueryShape& q) {
  const glm::mat3 R = glm::mat3_cast(rot);
  q.kind = d.kind;
  q.rot = R;
  q.mesh = nullptr;
  // World box around a rotated box: each world axis sums the absolute share of the three half
  // extents. Half extents (1, 1, 1) turned 45 degrees about z give 0.707 + 0.707 = 1.414 in x and
  // y, and 1 in z.
  auto boxBounds = [&](const Vector3& c, const Vector3& h) {
    Vector3 e;
    for (int i = 0; i < 3; ++i)
      e[i] = std::abs(R[0][i]) * h.x + std::abs(R[1][i]) * h.y + std::abs(R[2][i]) * h.z;
    q.bounds.center = c;
    q.bounds.extents = e;
  };
  switch (d.kind) {
    case ShapeKind::Box:
      q.center = pos + R * d.offset;
      q.half = d.half;
      boxBounds(q.center, q.half);
      break;
    case ShapeKind::Sphere:
      q.center = pos + R * d.offset;
      q.radius = d.radius;
      q.bounds.center = q.center;
      q.bounds.extents = Vector3(d.radius);
      break;
    case ShapeKind::Capsule: {
      q.center = pos + R * d.offset;
      q.radius = d.radius;
      const Vector3 axis = R[d.axis];
      q.a = q.center - axis * d.halfSegment;
      q.b = q.center + axis * d.halfSegment;
      q.bounds =
          Bounds::FromMinMax(glm::min(q.a, q.b) - Vector3(d.radius), glm::max(q.a, q.b) + Vector3(d.radius));
      break;
    }
    case ShapeKind::Mesh: {
      q.center = pos;
      q.mesh = d.mesh;
      q.scale = d.scale;
      if (d.mesh && d.mesh->triangleCount() > 0) {
        const Vector3 a = d.mesh->boundsMin() * d.scale, b = d.mesh->boundsMax() * d.scale;
        // A negative scale swaps the corners, so they are sorted again: x from 1 to 3 scaled by -2
        // gives -2 and -6, hence centre -4 and half extent 2.
        const Vector3 mn = glm::min(a, b), mx = glm::max(a, b);
        boxBounds(pos + R * ((mn + mx) * 0.5f), (mx - mn) * 0.5f);
      } else {
        q.bounds = Bounds(pos, Vector3(0));
      }
      break;
    }
    case ShapeKind::None:
      q.center = pos;
      q.bounds = Bounds(pos, Vector3(0));
      break;
  }
}

namespace {
// ToMesh and FromMesh divide by each scale component, so a zero in one rules the mesh out.
inline bool MeshUsable(const QueryShape& q) {
  return q.mesh && q.scale.x != 0 && q.scale.y != 0 && q.scale.z != 0;
}
// The ray in the mesh's own frame; distances along it stay those of the world.
inline void ToMesh(const QueryShape& q, const Vector3& o, const Vector3& d, Vector3& lo, Vector3& ld) {
  const glm::mat3 Rt = glm::transpose(q.rot);
  lo = (Rt * (o - q.center)) / q.scale;
  // Left unnormalized on purpose: lo + ld * t is then the image of o + d * t, so tmax and the
  // hit's t need no conversion.
  ld = (Rt * d) / q.scale;
}
inline void FromMesh(const QueryShape& q, const MeshRayHit& h, RayResult& out) {
  out.t = h.t;
  // Normals divide by the scale where points multiply: under scale (2, 1, 1), (1, 1, 0) becomes
  // (0.5, 1, 0) before normalizing.
  out.normal = glm::normalize(q.rot * (h.normal / q.scale));
  out.triangle = h.triangle;
}
}  // namespace

// Bit i of lanes selects ray i, and the result has a bit for each hit. Entries of out without a
// hit stay untouched.
int RayQueryMesh4(const QueryShape& q, const Vector3* o, const Vector3* d, int lanes, const float* tmax,
                  RayResult* out) {
  if (q.kind != ShapeKind::Mesh || !MeshUsable(q)) return 0;
  Vector3 lo[4], ld[4];
  for (int i = 0; i < 4; ++i)
    if (lanes >> i & 1) ToMesh(q, o[i], d[i], lo[i], ld[i]);
  MeshRayHit h[4];
  const int got = q.mesh->Raycast4(lo, ld, lanes, tmax, h);
  for (int i = 0; i < 4; ++i)
    if (got >> i & 1) FromMesh(q, h[i], out[i]);
  return got;
}

// Leaves out unchanged on a miss and never sets its state, which is the caller's job.
bool RayQueryShape(const QueryShape& q, const Vector3& o, const Vector3& d, float tmax, RayResult& out) {
  float t;
  Vector3 n;
  switch (q.kind) {
    case ShapeKind::Box: {
      const Vector3 lo = glm::transpose(q.rot) * (o - q.center), ld = glm::transpose(q.rot) * d;
      if (!RayBoxLocal(lo, ld, q.half, tmax, t, n)) return false;
      out.t = t;
      out.normal = q.rot * n;
      out.triangle = -1;
      return true;
    }
    case ShapeKind::Sphere:
      if (!RaySphere(o, d, q.center, q.radius, tmax, t, n)) return false;
      out.t = t;
      out.normal = n;
      out.triangle = -1;
      return true;
    case ShapeKind::Capsule:
      if (!RayCapsule(o, d, q.a, q.b, q.radius, tmax, t, n)) return false;
      out.t = t;
      out.normal = n;
      out.triangle = -1;
      return true;
    case ShapeKind::Mesh: {
      if (!MeshUsable(q)) return false;
      Vector3 lo, ld;
      ToMesh(q, o, d, lo, ld);
      MeshRayHit h;
      if (!q.mesh->Raycast(lo, ld, tmax, h)) return false;
      FromMesh(q, h, out);
      return true;
    }
    case ShapeKind::None:
      return false;
  }
  return false;
}

}  // namespace engine::physics_backend
