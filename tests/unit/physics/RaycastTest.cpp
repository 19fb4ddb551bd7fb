// Ray casts against exact geometry, masks and layers, mesh triangles, and which colliders are in the
// world at all.
#include <cctype>
#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/TriangleMesh.h"

using namespace engine;

namespace {

// Casts rays and overlap boxes into small physics scenes and compares the answers with results
// obtained another way: numbers worked out by hand, double-precision reference intersections, or a
// scan over a triangle list. A table of cases drives one parameterised test, where collider and
// ray are shifted together so that the expected distances still hold. The random tests keep a
// plain description beside each real shape or triangle and search those for the nearest hit, using
// seeded generators. The remaining tests place a few colliders at known positions to check layer
// masks, triggers, submesh lookup and overlap queries.
const Quaternion kIdentity(1, 0, 0, 0);
// About 0.7071: the distance from the centre of a unit square to its corner, and also each
// component of a unit normal at 45 degrees.
const float kRootHalf = std::sqrt(0.5f);

// The order matters: the random test casts i % 3 to this type, so a new value changes which shapes
// it builds.
enum class Kind { Box, Sphere, Capsule };

// The origin is relative to the shape's centre, and the direction need not be unit length.
// Distance is in world units: from (-1, -1, -1) along (1, 1, 1) the box corner lies 0.5 * sqrt(3),
// about 0.866, away.
struct RayCase {
  const char* what;
  Kind kind;
  Quaternion rotation;
  Vector3 origin, direction;
  float maxDistance;
  bool hit;
  // Read only when hit is true. For the capsule cap, a ray at y = 0.8 passes 0.3 above the cap
  // centre at y = 0.5, so it enters sqrt(0.25 - 0.09) = 0.4 before the axis, at 5 - 0.4 = 4.6.
  float distance;
  Vector3 normal;  // zero where an edge or corner makes it ambiguous
};

// Unit box, sphere of radius 1, and capsule (radius 0.5, height 2, upright), all centred at the origin.
const RayCase kCases[] = {
    {"box face", Kind::Box, kIdentity, {-5, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
    {"box along its top edge",
     Kind::Box,
     kIdentity,
     {-5, 0.5f, 0.5f},
     {1, 0, 0},
     100,
     true,
     4.5f,
     {-1, 0, 0}},
    {"box along its top face",
     Kind::Box,
     kIdentity,
     {-5, 0.5f, 0.2f},
     {1, 0, 0},
     100,
     true,
     4.5f,
     {-1, 0, 0}},
    {"box along a side face", Kind::Box, kIdentity, {-5, 0, -0.5f}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
    {"box just above the top", Kind::Box, kIdentity, {-5, 0.5001f, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"box corner on the diagonal",
     Kind::Box,
     kIdentity,
     {-1, -1, -1},
     {1, 1, 1},
     100,
     true,
     0.5f * std::sqrt(3.f),
     {}},
    {"box vertical edge, diagonal",
     Kind::Box,
     kIdentity,
     {-1, 0.3f, -1},
     {1, 0, 1},
     100,
     true,
     0.5f * std::sqrt(2.f),
     {}},
    {"box corner grazed from the side",
     Kind::Box,
     kIdentity,
     {-5, 0.5f, -0.5f},
     {1, 0, 0},
     100,
     true,
     4.5f,
     {-1, 0, 0}},
    {"box from above", Kind::Box, kIdentity, {0.2f, 3, -0.1f}, {0, -1, 0}, 100, true, 2.5f, {0, 1, 0}},
    {"box behind the ray", Kind::Box, kIdentity, {-5, 0, 0}, {-1, 0, 0}, 100, false, 0, {}},
    {"box around the origin", Kind::Box, kIdentity, {0.1f, 0.2f, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"box beyond max distance", Kind::Box, kIdentity, {-5, 0, 0}, {1, 0, 0}, 4.49f, false, 0, {}},
    {"box at exactly max distance",
     Kind::Box,
     kIdentity,
     {-5, 0, 0},
     {1, 0, 0},
     4.5f,
     true,
     4.5f,
     {-1, 0, 0}},
    {"box turned 45, its edge",
     Kind::Box,
     AxisAngle(45, {0, 1, 0}),
     {-5, 0, 0},
     {1, 0, 0},
     100,
     true,
     5 - kRootHalf,
     {}},
    {"box turned 45, a face",
     Kind::Box,
     AxisAngle(45, {0, 1, 0}),
     {-5, 0.1f, 0.3f},
     {1, 0, 0},
     100,
     true,
     5 - (kRootHalf - 0.3f),
     {-kRootHalf, 0, kRootHalf}},
    {"box turned 45, grazing its corner",
     Kind::Box,
     AxisAngle(45, {0, 1, 0}),
     {-5, 0, kRootHalf},
     {1, 0, 0},
     100,
     true,
     5,
     {}},
    {"box turned 45, past its corner",
     Kind::Box,
     AxisAngle(45, {0, 1, 0}),
     {-5, 0, kRootHalf + 1e-3f},
     {1, 0, 0},
     100,
     false,
     0,
     {}},
    {"box turned about x, top edge",
     Kind::Box,
     AxisAngle(45, {1, 0, 0}),
     {-2, kRootHalf, 0},
     {1, 0, 0},
     100,
     true,
     1.5f,
     {}},
    {"sphere centre", Kind::Sphere, kIdentity, {-5, 0, 0}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}},
    {"sphere off centre",
     Kind::Sphere,
     kIdentity,
     {-5, 0.6f, 0},
     {1, 0, 0},
     100,
     true,
     4.2f,
     {-0.8f, 0.6f, 0}},
    {"sphere tangent", Kind::Sphere, kIdentity, {-5, 1, 0}, {1, 0, 0}, 100, true, 5, {0, 1, 0}},
    {"sphere just missed", Kind::Sphere, kIdentity, {-5, 1.0001f, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"sphere from inside", Kind::Sphere, kIdentity, {0.2f, 0, 0}, {0, 1, 0}, 100, false, 0, {}},
    {"capsule side", Kind::Capsule, kIdentity, {-5, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
    {"capsule top", Kind::Capsule, kIdentity, {0, 5, 0}, {0, -1, 0}, 100, true, 4, {0, 1, 0}},
    {"capsule cap", Kind::Capsule, kIdentity, {-5, 0.8f, 0}, {1, 0, 0}, 100, true, 4.6f, {-0.8f, 0.6f, 0}},
    {"capsule side, tangent", Kind::Capsule, kIdentity, {-5, 0, 0.5f}, {1, 0, 0}, 100, true, 5, {0, 0, 1}},
    {"capsule where side meets cap",
     Kind::Capsule,
     kIdentity,
     {-5, 0.5f, 0},
     {1, 0, 0},
     100,
     true,
     4.5f,
     {-1, 0, 0}},
    {"capsule lying along z",
     Kind::Capsule,
     AxisAngle(90, {1, 0, 0}),
     {0, 0, -5},
     {0, 0, 1},
     100,
     true,
     4,
     {0, 0, -1}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RayCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
  *os << c.what;
}

// Test names may hold only letters, digits and underscores and must be unique. Spaces become
// underscores and other characters are dropped: "box turned 45, its edge" gives
// box_turned_45_its_edge. Two descriptions that differ only in punctuation would therefore
// collide.
std::string CaseName(const ::testing::TestParamInfo<RayCase>& info) {
  std::string n;
  for (const char* p = info.param.what; *p; ++p) {
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // can hold.
    if (std::isalnum(static_cast<unsigned char>(*p)))
      n += *p;
    else if (*p == ' ')
      n += '_';
  }
  return n;
}

class RayExact : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

}  // namespace

// Runs once per table row, with a fresh fixture each time.
TEST_P(RayExact, HitEqualsTheAnalyticIntersection) {
  const RayCase& c = GetParam();
  GameObject* go = Object("Shape", {0, 0, 0}, c.rotation);
  switch (c.kind) {
    case Kind::Box:
      // The box and the capsule keep their default dimensions, so the table's distances depend on
      // those defaults. Only the sphere has its size set here.
      go->AddComponent<BoxCollider>();
      break;
    case Kind::Sphere:
      go->AddComponent<SphereCollider>()->SetRadius(1);
      break;
    case Kind::Capsule:
      go->AddComponent<CapsuleCollider>();
      break;
  }
  // Moved after creation: the world must pick the pose up by itself.
  const Vector3 offset(3, -2, 7);
  go->transform()->SetPosition(offset);

  RaycastHit hit;
  const bool got =
      Physics::Raycast(c.origin + offset, c.direction, c.maxDistance, LayerMask::kAllLayers, hit);
  // Stops the case on a mismatch, since the fields of hit mean nothing unless both sides agree
  // that there was one.
  ASSERT_EQ(got, c.hit) << c.what;
  if (!c.hit) return;
  // The table holds directions such as (1, 1, 1), while distances are measured along the unit
  // vector.
  const Vector3 d = glm::normalize(c.direction);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
  const Vector3 wantPoint = c.origin + offset + d * c.distance;
  EXPECT_NEAR(glm::length(hit.point - wantPoint), 0, 1e-4f) << c.what;
  EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4f) << c.what;
  // The tolerance admits tangent rays, whose normal is at right angles to the ray: (0, 1, 0)
  // against (1, 0, 0) gives 0.
  EXPECT_LE(glm::dot(hit.normal, d), 1e-4f) << c.what << ": the normal faces the ray";
  if (glm::length(c.normal) > 0) {
    EXPECT_NEAR(glm::length(hit.normal - glm::normalize(c.normal)), 0, 1e-4f) << c.what;
  }
  EXPECT_EQ(hit.gameObject(), go);
  // A primitive collider has no triangles, so the index must be -1 rather than one left at 0.
  EXPECT_EQ(hit.triangleIndex, -1);
}

INSTANTIATE_TEST_SUITE_P(Table, RayExact, ::testing::ValuesIn(kCases), CaseName);

// ---------------------------------------------------------------------------------------------------
// Many shapes, many rays: the nearest hit must be the one a brute-force, double-precision search finds.

namespace {

using DVec = glm::dvec3;

// Double-precision twin of one collider. A box uses c, r and half, a sphere c and radius, a
// capsule a, b and radius; go ties a reference hit back to the object the engine should report.
struct RefShape {
  Kind kind;
  DVec c;
  glm::dmat3 r;  // box axes
  DVec half;
  double radius;
  // The centres of the two end spheres, not the tips of the capsule.
  DVec a, b;  // capsule
  GameObject* go;
};

// Slab test in the box's frame, boundaries included.
bool RefBox(const RefShape& s, const DVec& o, const DVec& d, double& t) {
  // The columns of r are orthonormal, so its transpose is its inverse. Rotation keeps lengths, so
  // t found in this frame is also the world distance.
  const DVec lo = glm::transpose(s.r) * (o - s.c), ld = glm::transpose(s.r) * d;
  // Starting t0 at 0 rejects a box behind the ray: its exits are negative, which leaves t1 below
  // t0.
  double t0 = 0, t1 = 1e300;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces would divide by almost zero. It misses if it runs
    // outside the slab; otherwise this axis sets no limit, and running exactly in a face still
    // counts.
    if (std::abs(ld[i]) < 1e-12) {
      if (std::abs(lo[i]) > s.half[i]) return false;
      continue;
    }
    double a = (-s.half[i] - lo[i]) / ld[i], b = (s.half[i] - lo[i]) / ld[i];
    // With a negative direction component the far face is computed first; the swap keeps a as the
    // entry and b as the exit.
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  // The ray is inside the box only between the latest entry and the earliest exit. Equality
  // passes, so touching a single edge is a hit.
  if (t0 > t1) return false;
  // Inside at the start: not a hit.
  if (std::abs(lo.x) < s.half.x && std::abs(lo.y) < s.half.y && std::abs(lo.z) < s.half.z) return false;
  t = t0;
  return true;
}

// Solves t * t + 2 * b * t + cc = 0 for the nearer root, which requires d to be unit length. From
// (-5, 0.6, 0) along x with radius 1: b = -5, cc = 24.36, disc = 0.64, so t = 5 - 0.8 = 4.2.
bool RefSphere(const DVec& c, double r, const DVec& o, const DVec& d, double& t) {
  const DVec m = o - c;
  const double b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
  // A negative value puts the origin inside the sphere, which counts as no hit, as for the box.
  if (cc < 0) return false;
  const double disc = b * b - cc;
  // No real root means the line misses; a positive b means the ray is heading away from the
  // centre.
  if (disc < 0 || b > 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

// Capsule by sphere tracing its distance function: a method unlike the one under test.
double CapsuleDistance(const RefShape& s, const DVec& p) {
  const DVec ba = s.b - s.a;
  // Projects p onto the segment and clamps to its ends, which is what makes the caps round. The
  // segment must have some length, or this divides by zero.
  const double h = std::clamp(glm::dot(p - s.a, ba) / glm::dot(ba, ba), 0.0, 1.0);
  return glm::length(p - s.a - ba * h) - s.radius;
}
// The distance to the surface is a step that can never pass through it, so x creeps up to the
// first contact and stops within 1e-9. This holds only for a unit d. A miss ends once x exceeds
// maxT; the iteration cap bounds grazing rays, whose steps become tiny.
bool RefCapsule(const RefShape& s, const DVec& o, const DVec& d, double maxT, double& t) {
  if (CapsuleDistance(s, o) < 0) return false;
  double x = 0;
  for (int i = 0; i < 100000 && x <= maxT; ++i) {
    const double dist = CapsuleDistance(s, o + d * x);
    if (dist < 1e-9) {
      t = x;
      return true;
    }
    x += dist;
  }
  return false;
}

}  // namespace

TEST_F(PhysicsTest, NearestHitMatchesBruteForceOverManyShapes) {
  // Shapes and rays share this generator, so one extra draw anywhere changes everything drawn
  // after it.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<RefShape> shapes;
  for (int i = 0; i < 120; ++i) {
    RefShape s{};
    // Cycles through the three kinds, giving 40 of each.
    s.kind = static_cast<Kind>(i % 3);
    const Vector3 pos(u(rng) * 10, u(rng) * 10, u(rng) * 10);
    const Quaternion rot = glm::normalize(Quaternion(u(rng), u(rng), u(rng), u(rng)));
    GameObject* go = Object("S", pos, rot);
    s.go = go;
    s.c = DVec(pos);
    s.r = glm::dmat3(glm::mat3_cast(rot));
    if (s.kind == Kind::Box) {
      const Vector3 size(0.2f + std::abs(u(rng)) * 2, 0.2f + std::abs(u(rng)) * 2,
                         0.2f + std::abs(u(rng)) * 2);
      go->AddComponent<BoxCollider>()->SetSize(size);
      // SetSize takes full edge lengths, while the slab test works with half extents.
      s.half = DVec(size) * 0.5;
    } else if (s.kind == Kind::Sphere) {
      s.radius = 0.2 + std::abs(u(rng));
      go->AddComponent<SphereCollider>()->SetRadius(float(s.radius));
    } else {
      auto* cap = go->AddComponent<CapsuleCollider>();
      cap->SetRadius(0.2f + std::abs(u(rng)) * 0.5f);
      // At least twice the radius, so the half segment computed below cannot be negative.
      cap->SetHeight(cap->radius() * 2 + std::abs(u(rng)) * 2);
      // Capsules fall on i = 2, 5, 8 and so on, so they alternate between the local y and z axes.
      // The same number picks the column of r that serves as the reference axis.
      cap->SetDirection(i % 2 == 0 ? 1 : 2);
      s.radius = cap->radius();
      const DVec axis = s.r[cap->direction()];
      const double hs = cap->height() * 0.5 - cap->radius();
      s.a = s.c - axis * hs;
      s.b = s.c + axis * hs;
    }
    shapes.push_back(s);
  }
  Physics::SyncTransforms();  // the capsule fields were written directly

  // The whole batch entering at once rebuilds the broadphase tree; the rays go through the rebuilt
  // tree, then again once half the shapes left it.
  int hits = 0;
  // Finds the nearest reference shape for each ray, then asks the engine. A failed ASSERT in here
  // returns from the lambda alone, so the test body carries on after the call.
  auto rays = [&](const std::vector<RefShape>& live) {
    hits = 0;
    for (int n = 0; n < 2000; ++n) {
      const Vector3 o(u(rng) * 15, u(rng) * 15, u(rng) * 15);
      const Vector3 d = glm::normalize(Vector3(u(rng), u(rng), u(rng)));
      const float maxDistance = 8 + std::abs(u(rng)) * 20;
      const DVec od(o), dd(d);
      double best = maxDistance, second = 1e300;
      const RefShape* want = nullptr;
      for (const RefShape& s : live) {
        double t;
        bool h = s.kind == Kind::Box      ? RefBox(s, od, dd, t)
                 : s.kind == Kind::Sphere ? RefSphere(s.c, s.radius, od, dd, t)
                                          : RefCapsule(s, od, dd, maxDistance, t);
        // t is written only on a hit, so h has to be tested first.
        if (!h || t > maxDistance) continue;
        if (t < best) {
          second = best;
          best = t;
          want = &s;
        } else {
          second = std::min(second, t);
        }
      }
      RaycastHit hit;
      const bool got = Physics::Raycast(o, d, maxDistance, LayerMask::kAllLayers, hit);
      if (std::abs(best - maxDistance) < 1e-3) continue;  // too close to the range to call
      ASSERT_EQ(got, want != nullptr) << "ray " << n;
      if (!want) continue;
      ++hits;
      EXPECT_NEAR(hit.distance, best, 2e-4) << "ray " << n;
      // Where two surfaces lie within 1e-3 of each other, float rounding may put either first, so
      // the object is compared only when the runner-up is clearly farther.
      if (second - best > 1e-3) {
        EXPECT_EQ(hit.gameObject(), want->go) << "ray " << n;
      }
    }
  };
  rays(shapes);
  EXPECT_GT(hits, 200);  // the scene is dense enough to mean something
  std::vector<RefShape> kept;
  // Switching off the odd entries leaves 60 shapes, still 20 of each kind. The next rays follow
  // with no sync or step between, so the removal must already be visible to them.
  for (size_t i = 0; i < shapes.size(); ++i)
    if (i % 2) {
      shapes[i].go->SetActive(false);
    } else {
      kept.push_back(shapes[i]);
    }
  rays(kept);
  EXPECT_GT(hits, 100);
}

// ---------------------------------------------------------------------------------------------------
// Layers, masks, triggers

TEST_F(PhysicsTest, LayerMasksAndIgnoreRaycastLayer) {
  // Three walls across the ray at x = 1, 2, 3 on layers 2, 5 and 0.
  BoxCollider* ignored = Box("Ignored", {1, 0, 0}, {0.2f, 4, 4}, kIdentity, LayerMask::kIgnoreRaycastLayer);
  BoxCollider* five = Box("Five", {2, 0, 0}, {0.2f, 4, 4}, kIdentity, 5);
  BoxCollider* zero = Box("Zero", {3, 0, 0}, {0.2f, 4, 4}, kIdentity, 0);
  const Vector3 o(0, 0, 0), d(1, 0, 0);
  RaycastHit hit;

  // Each mask should find the nearest wall whose layer bit is set, and null stands for a miss.
  // Layers 0 and 5 together give the wall at x = 2, because it comes before the one at x = 3.
  struct {
    int mask;
    Collider* want;
  } cases[] = {
      {LayerMask::kDefaultRaycastLayers, five},
      {LayerMask::kAllLayers, ignored},
      {LayerMask::Of(2), ignored},
      {LayerMask::Of(0), zero},
      {LayerMask::Of(0) | LayerMask::Of(5), five},
      {LayerMask::Of(7), nullptr},
      {25, zero},  // layers 0, 3 and 4, as the line-of-sight test uses
  };
  for (const auto& c : cases) {
    const bool got = Physics::Raycast(o, d, 10, c.mask, hit);
    EXPECT_EQ(got, c.want != nullptr) << "mask " << c.mask;
    if (c.want) {
      EXPECT_EQ(hit.collider.get(), c.want) << "mask " << c.mask;
    }
  }
  // The overload without a mask skips layer 2.
  ASSERT_TRUE(Physics::Raycast(o, d, hit));
  EXPECT_EQ(hit.collider.get(), five);

  // Every hit, nearest first; the default mask again without layer 2.
  const auto all = Physics::RaycastAll(o, d, 10, LayerMask::kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider.get(), ignored);
  EXPECT_EQ(all[1].collider.get(), five);
  EXPECT_EQ(all[2].collider.get(), zero);
  // The walls are 0.2 thick, so the front face of the one at x = 3 is at 2.9.
  EXPECT_NEAR(all[2].distance, 2.9f, 1e-5f);
  EXPECT_EQ(Physics::RaycastAll(o, d, 10).size(), 2u);
  // The default mask drops the first wall and the range of 2.5 drops the last, leaving only the
  // front face at 1.9.
  EXPECT_EQ(Physics::RaycastAll(o, d, 2.5f).size(), 1u);

  // A layer changed at run time counts at once.
  five->gameObject()->SetLayer(LayerMask::kIgnoreRaycastLayer);
  ASSERT_TRUE(Physics::Raycast(o, d, hit));
  EXPECT_EQ(hit.collider.get(), zero);
  // Moved onto a raycast layer, the nearest wall goes from being skipped to being the first hit.
  ignored->gameObject()->SetLayer(0);
  ASSERT_TRUE(Physics::Raycast(o, d, hit));
  EXPECT_EQ(hit.collider.get(), ignored);
}

TEST_F(PhysicsTest, TriggersAreHitUnlessAskedNotTo) {
  BoxCollider* trigger = Box("Trigger", {1, 0, 0}, {0.2f, 4, 4});
  trigger->SetIsTrigger(true);
  BoxCollider* wall = Box("Wall", {2, 0, 0}, {0.2f, 4, 4});
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider.get(), trigger);
  // Same ray, with triggers left out: it must go on to the wall behind instead of ending as a
  // miss.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kAllLayers, hit,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider.get(), wall);
}

// ---------------------------------------------------------------------------------------------------
// Mesh colliders

namespace {
// A strip of n unit quads along x in the plane z = 0; quad q is triangles 2q (lower right) and 2q + 1.
std::shared_ptr<TriangleMesh> Strip(int n, int firstSubmeshIndices) {
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  for (int q = 0; q < n; ++q) {
    // Each quad has its own four vertices, and b is the index of the first.
    const uint32_t b = uint32_t(v.size());
    v.insert(v.end(), {{float(q), 0, 0}, {float(q + 1), 0, 0}, {float(q + 1), 1, 0}, {float(q), 1, 0}});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  // Submeshes are start and count pairs that together cover the whole index list: with 8 quads and
  // 30 first indices they are {0, 30} and {30, 18}.
  const int total = int(idx.size());
  return std::make_shared<TriangleMesh>(
      v, idx,
      std::vector<TriangleMesh::SubMesh>{{0, firstSubmeshIndices},
                                         {firstSubmeshIndices, total - firstSubmeshIndices}});
}
}  // namespace

TEST_F(PhysicsTest, MeshHitKeepsTriangleAndSubmesh) {
  // The first submesh holds 30 indices: triangles 0..9; triangle 10 starts the second.
  GameObject* go = Object("Wall", {10, 2, 3}, AxisAngle(90, {0, 1, 0}));
  // An uneven scale on top of the rotation shows that the hit point, distance and normal come back
  // in world space.
  go->transform()->SetLocalScale({2, 1.5f, 1});
  auto* mc = go->AddComponent<MeshCollider>();
  mc->SetMesh(Strip(8, 30));
  ASSERT_EQ(mc->sharedMesh()->triangleCount(), 16);

  const Matrix4& m = go->transform()->localToWorldMatrix();
  // A w of 0 leaves out the translation. The plain matrix is enough for this normal because it
  // lies along a scaling axis; a slanted one would need the inverse transpose under uneven scale.
  const Vector3 n = glm::normalize(Vector3(m * Vector4(0, 0, -1, 0)));  // world normal of the front side
  for (int t = 0; t < 16; ++t) {
    const int q = t / 2;
    // Inside the triangle: lower right (x high, y low) or upper left.
    const Vector3 local = t % 2 == 0 ? Vector3(q + 0.75f, 0.25f, 0) : Vector3(q + 0.25f, 0.75f, 0);
    const Vector3 p = Vector3(m * Vector4(local, 1));
    for (float side : {1.0f, -1.0f}) {  // both faces of a triangle are hit
      RaycastHit hit;
      // Starts 5 units off the chosen side and shoots straight back, so the expected normal
      // changes sign with side.
      ASSERT_TRUE(Physics::Raycast(p + n * (5 * side), -n * side, hit)) << "triangle " << t;
      EXPECT_EQ(hit.triangleIndex, t);
      // Triangle t starts at index 3 * t: 27 for triangle 9 is still in the first submesh, 30 for
      // triangle 10 is the first index of the second.
      EXPECT_EQ(hit.submesh, 3 * t < 30 ? 0 : 1) << "triangle " << t;
      EXPECT_NEAR(hit.distance, 5, 1e-4f);
      EXPECT_NEAR(glm::length(hit.point - p), 0, 1e-4f);
      EXPECT_NEAR(glm::length(hit.normal - n * side), 0, 1e-4f);
      EXPECT_EQ(hit.collider.get(), mc);
    }
  }
  EXPECT_EQ(mc->sharedMesh()->SubmeshOfTriangle(9), 0);
  EXPECT_EQ(mc->sharedMesh()->SubmeshOfTriangle(10), 1);
  EXPECT_EQ(mc->sharedMesh()->GetIndexCount(0), 30);
}

TEST_F(PhysicsTest, MeshNearestTriangleMatchesBruteForce) {
  // A cloud of random triangles: the mesh's own tree must find what a scan over all of them finds.
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  for (int t = 0; t < 600; ++t) {
    const Vector3 c(u(rng) * 6, u(rng) * 6, u(rng) * 6);
    // No vertices are shared, so triangle t is always v[3 * t] to v[3 * t + 2], which the scan
    // below relies on.
    for (int k = 0; k < 3; ++k) {
      idx.push_back(uint32_t(v.size()));
      v.push_back(c + Vector3(u(rng), u(rng), u(rng)) * 0.8f);
    }
  }
  GameObject* go = Object("Cloud", {0, 0, 0});
  go->AddComponent<MeshCollider>()->SetMesh(v, idx);

  int hits = 0;
  for (int n = 0; n < 500; ++n) {
    // From outside the cloud towards a point inside it.
    const glm::dvec3 o(u(rng) * 10, u(rng) * 10, u(rng) * 10);
    const glm::dvec3 d = glm::normalize(glm::dvec3(u(rng), u(rng), u(rng)) * 4.0 - o);
    // Starts at the range passed to the engine, so triangles beyond it are never chosen.
    double best = 30, second = 1e300;
    int want = -1;
    for (int t = 0; t < 600; ++t) {
      const glm::dvec3 a(v[3 * t]), b(v[3 * t + 1]), c(v[3 * t + 2]);
      // Möller-Trumbore intersection: bu and bv are the barycentric coordinates of the hit and tt
      // its distance along the unit direction.
      const glm::dvec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
      const double det = glm::dot(e1, p);
      // A determinant near zero means the ray is parallel to the triangle or the triangle has no
      // area. Either sign is otherwise accepted, since both faces can be hit.
      if (std::abs(det) < 1e-12) continue;
      const glm::dvec3 s = o - a, q = glm::cross(s, e1);
      const double bu = glm::dot(s, p) / det, bv = glm::dot(d, q) / det, tt = glm::dot(e2, q) / det;
      if (bu < 0 || bv < 0 || bu + bv > 1 || tt < 0) continue;
      if (tt < best) {
        second = best;
        best = tt;
        want = t;
      } else {
        second = std::min(second, tt);
      }
    }
    RaycastHit hit;
    const bool got = Physics::Raycast(Vector3(o), Vector3(d), 30, LayerMask::kAllLayers, hit);
    ASSERT_EQ(got, want >= 0) << "ray " << n;
    if (want < 0) continue;
    ++hits;
    EXPECT_NEAR(hit.distance, best, 1e-4);
    // Random triangles can cross each other, so near the crossing line either index would be
    // right.
    if (second - best > 1e-3) {
      EXPECT_EQ(hit.triangleIndex, want) << "ray " << n;
    }
  }
  EXPECT_GT(hits, 100);
}

// ---------------------------------------------------------------------------------------------------
// Overlap boxes

TEST_F(PhysicsTest, OverlapBoxHonoursRotationLayersAndTriggers) {
  const Quaternion turned = AxisAngle(45, {0, 1, 0});
  SphereCollider* onX = Sphere("OnX", {2.2f, 0, 0}, 0.1f);
  // Turned with the same rotation as the query box, so it sits on that box's long axis. Its x and
  // z are about 1.56 in size, far outside the unrotated box's z half extent of 0.25.
  SphereCollider* onDiagonal = Sphere("OnDiagonal", turned * Vector3(2.2f, 0, 0), 0.1f);
  SphereCollider* far = Sphere("Far", {0, 0, 5}, 0.1f);
  const Vector3 half(2.5f, 0.5f, 0.25f);

  auto has = [](const std::vector<Collider*>& v, Collider* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  auto straight = Physics::OverlapBox({0, 0, 0}, half);
  EXPECT_TRUE(has(straight, onX));
  EXPECT_FALSE(has(straight, onDiagonal));
  EXPECT_FALSE(has(straight, far));
  auto rotated = Physics::OverlapBox({0, 0, 0}, half, turned);
  EXPECT_FALSE(has(rotated, onX));
  EXPECT_TRUE(has(rotated, onDiagonal));

  // Overlapping by a hair counts; a hair away does not.
  BoxCollider* block = Box("Block", {0, 0, -3}, {1, 1, 1});
  // The block's near face is at z = -3.5. The query box reaches -3.49 here, an overlap of 0.01,
  // and -3.51 in the next check, a gap of 0.01.
  EXPECT_TRUE(has(Physics::OverlapBox({0, 0, -3.99f}, {0.5f, 0.5f, 0.5f}), block));
  EXPECT_FALSE(has(Physics::OverlapBox({0, 0, -4.01f}, {0.5f, 0.5f, 0.5f}), block));

  onX->gameObject()->SetLayer(4);
  EXPECT_FALSE(has(Physics::OverlapBox({0, 0, 0}, half, kIdentity, LayerMask::Of(0)), onX));
  EXPECT_TRUE(has(Physics::OverlapBox({0, 0, 0}, half, kIdentity, LayerMask::Of(4)), onX));
  onX->SetIsTrigger(true);
  Physics::SyncTransforms();
  Physics::Simulate(0.02f);
  // The default query still finds the sphere as a trigger after a sync and a step; only the
  // explicit Ignore below drops it.
  EXPECT_TRUE(has(Physics::OverlapBox({0, 0, 0}, half), onX));
  EXPECT_FALSE(has(
      Physics::OverlapBox({0, 0, 0}, half, kIdentity, LayerMask::kAllLayers, QueryTriggerInteraction::Ignore),
      onX));
}

TEST_F(PhysicsTest, OverlapBoxFindsControllersAndBodies) {
  CharacterController* player = Controller("Player", {0, 0, 0});
  player->gameObject()->SetTag("Player");
  auto* crate = Box("Crate", {0.3f, 1, 1.2f}, {0.5f, 0.5f, 0.5f});
  crate->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
  auto found = Physics::OverlapBox({0, 1, 0.5f}, {0.6f, 0.6f, 0.6f});
  // An exact count, so neither collider may be listed twice and nothing else may appear.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(std::find(found.begin(), found.end(), player) != found.end());
  EXPECT_TRUE(std::find(found.begin(), found.end(), crate) != found.end());
  // The body was added after the collider, which must still have become attached to it.
  EXPECT_EQ(crate->attachedRigidbody(), crate->gameObject()->GetComponent<Rigidbody>());
}
