#include "engine/physics/TriangleMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/backend/Geometry.h"

namespace engine {
using namespace physics_backend;  // the shared ray geometry

struct TriangleMesh::Node {
  Vector3 mn;
  uint32_t first;  // inner node: index of the left child (the right one follows it); leaf: first triangle
  Vector3 mx;
  uint32_t count;  // 0 for inner nodes
};

struct TriangleMesh::Tri {
  Vector3 v0, e1, e2;
  int index;
};

namespace {
constexpr int kLeafSize = 4;
constexpr float kBaryEps = 1e-6f;  // keeps shared edges watertight under rounding

struct BuildTri {
  Vector3 mn, mx, c;
  int tri;
};

// The stack of a front-to-back walk, which pushes at most two entries for each it pops: the tree's
// depth bounds it, and it leaves its fixed part only for a degenerate tree.
template <class E>
class WalkStack {
 public:
  bool empty() const { return sp_ == 0; }
  // Room for two more pushes.
  void Reserve2() {
    if (sp_ + 2 > room_) [[unlikely]] {
      grown_.assign(items_, items_ + sp_);
      grown_.resize(room_ * 2);
      items_ = grown_.data();
      room_ = grown_.size();
    }
  }
  // Pushes e when `keep`; always writes, so a caller need not branch on it.
  void PushIf(const E& e, bool keep) {
    items_[sp_] = e;
    sp_ += keep;
  }
  E Pop() { return items_[--sp_]; }

 private:
  E fixed_[64];
  std::vector<E> grown_;
  E* items_ = fixed_;
  size_t room_ = 64, sp_ = 0;
};

// Half the surface of a box: the odds that a ray through its parent also passes through it go with it.
float HalfArea(const Vector3& mn, const Vector3& mx) {
  const Vector3 e = glm::max(mx - mn, Vector3(0));
  return e.x * e.y + e.y * e.z + e.z * e.x;
}

// The plane that splits the triangles between b and e (centres within [cmn, cmx]) so that a ray meets the
// fewest in the two halves: triangles binned by their centres along each axis, and the cut between
// bins where each half's count times its box's surface is least. Walls and floors of a room are few and
// large: halving the space between their centres leaves boxes a ray passes through for nothing.
bool SplitBySurface(const BuildTri* b, const BuildTri* e, const Vector3& cmn, const Vector3& cmx, int& axis,
                    float& at) {
  constexpr int kBins = 12;
  float bestCost = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    const float lo = cmn[a], ext = cmx[a] - lo;
    if (!(ext > 0)) continue;
    struct Bin {
      Vector3 mn{std::numeric_limits<float>::infinity()}, mx{-std::numeric_limits<float>::infinity()};
      int n = 0;
    } bins[kBins];
    const float scale = kBins / ext;
    for (const BuildTri* t = b; t < e; ++t) {
      const int k = std::min(kBins - 1, static_cast<int>((t->c[a] - lo) * scale));
      bins[k].mn = glm::min(bins[k].mn, t->mn);
      bins[k].mx = glm::max(bins[k].mx, t->mx);
      ++bins[k].n;
    }
    // Surface and count of everything left of each cut, then right of it.
    float leftCost[kBins];
    Vector3 mn = bins[0].mn, mx = bins[0].mx;
    int n = 0;
    for (int k = 0; k < kBins - 1; ++k) {
      n += bins[k].n;
      mn = glm::min(mn, bins[k].mn);
      mx = glm::max(mx, bins[k].mx);
      leftCost[k] = n ? HalfArea(mn, mx) * float(n) : 0;
    }
    mn = bins[kBins - 1].mn;
    mx = bins[kBins - 1].mx;
    n = 0;
    for (int k = kBins - 1; k > 0; --k) {
      n += bins[k].n;
      mn = glm::min(mn, bins[k].mn);
      mx = glm::max(mx, bins[k].mx);
      const float cost = leftCost[k - 1] + (n ? HalfArea(mn, mx) * float(n) : 0);
      if (n && n < e - b && cost < bestCost) {
        bestCost = cost;
        axis = a;
        at = lo + float(k) / scale;
      }
    }
  }
  return bestCost < std::numeric_limits<float>::infinity();
}

}  // namespace

TriangleMesh::TriangleMesh() = default;
TriangleMesh::~TriangleMesh() = default;

TriangleMesh::TriangleMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                           std::vector<SubMesh> submeshes) {
  // A new mesh is in no collider yet: no edit to announce.
  Assign(std::move(vertices), std::move(indices), std::move(submeshes));
}

namespace {
uint64_t gMeshEdits = 0;
}

uint64_t TriangleMesh::editCount() {
  return gMeshEdits;
}

void TriangleMesh::Set(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                       std::vector<SubMesh> submeshes) {
  Assign(std::move(vertices), std::move(indices), std::move(submeshes));
  ++gMeshEdits;
}

void TriangleMesh::Assign(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                          std::vector<SubMesh> submeshes) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  if (indices_.size() % 3 != 0) {
    Debug::LogWarning("TriangleMesh: index count " + std::to_string(indices_.size()) +
                      " is not a multiple of 3; the last indices are dropped");
    indices_.resize(indices_.size() / 3 * 3);
  }
  submeshes_ = std::move(submeshes);
  if (submeshes_.empty() && !indices_.empty()) submeshes_.push_back({0, static_cast<int>(indices_.size())});
  ++version_;
  backendCache_.reset();
  Build();
}

int TriangleMesh::GetIndexCount(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) return 0;
  return submeshes_[static_cast<size_t>(submesh)].indexCount;
}

int TriangleMesh::SubmeshOfTriangle(int triangle) const {
  if (triangle < 0) return -1;
  const long k = static_cast<long>(triangle) * 3;
  for (size_t s = 0; s < submeshes_.size(); ++s)
    if (k >= submeshes_[s].indexStart && k < submeshes_[s].indexStart + submeshes_[s].indexCount)
      return static_cast<int>(s);
  return -1;
}

void TriangleMesh::Build() {
  nodes_.clear();
  tris_.clear();
  std::vector<BuildTri> items;
  const uint32_t nv = static_cast<uint32_t>(vertices_.size());
  bool warned = false;
  for (int t = 0; t < triangleCount(); ++t) {
    const uint32_t i0 = indices_[3 * t], i1 = indices_[3 * t + 1], i2 = indices_[3 * t + 2];
    if (i0 >= nv || i1 >= nv || i2 >= nv) {
      if (!warned)
        Debug::LogWarning("TriangleMesh: triangle " + std::to_string(t) + " has an index past the vertices");
      warned = true;
      continue;
    }
    const Vector3 &a = vertices_[i0], &b = vertices_[i1], &c = vertices_[i2];
    BuildTri bt;
    bt.mn = glm::min(a, glm::min(b, c));
    bt.mx = glm::max(a, glm::max(b, c));
    bt.c = (bt.mn + bt.mx) * 0.5f;
    bt.tri = t;
    items.push_back(bt);
  }
  min_ = max_ = Vector3(0);
  if (items.empty()) return;
  min_ = items[0].mn;
  max_ = items[0].mx;
  for (const BuildTri& b : items) {
    min_ = glm::min(min_, b.mn);
    max_ = glm::max(max_, b.mx);
  }

  nodes_.reserve(items.size() * 2 / kLeafSize + 2);
  struct Job {
    uint32_t node, begin, end;
  };
  std::vector<Job> jobs;
  nodes_.push_back({});
  jobs.push_back({0, 0, static_cast<uint32_t>(items.size())});
  while (!jobs.empty()) {
    const Job j = jobs.back();
    jobs.pop_back();
    Vector3 mn = items[j.begin].mn, mx = items[j.begin].mx, cmn = items[j.begin].c, cmx = items[j.begin].c;
    for (uint32_t i = j.begin + 1; i < j.end; ++i) {
      mn = glm::min(mn, items[i].mn);
      mx = glm::max(mx, items[i].mx);
      cmn = glm::min(cmn, items[i].c);
      cmx = glm::max(cmx, items[i].c);
    }
    Node& n = nodes_[j.node];
    n.mn = mn;
    n.mx = mx;
    const uint32_t count = j.end - j.begin;
    if (count <= kLeafSize) {
      n.first = j.begin;
      n.count = count;
      continue;
    }
    auto* b = items.data() + j.begin;
    auto* e = items.data() + j.end;
    auto* m = b;
    int axis = 0;
    float at = 0;
    if (SplitBySurface(b, e, cmn, cmx, axis, at))
      m = std::partition(b, e, [&](const BuildTri& t) { return t.c[axis] < at; });
    if (m == b || m == e) {  // all centres together: split by count
      const Vector3 ext = cmx - cmn;
      axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
      m = b + count / 2;
      std::nth_element(b, m, e, [&](const BuildTri& x, const BuildTri& y) { return x.c[axis] < y.c[axis]; });
    }
    const uint32_t split = static_cast<uint32_t>(m - items.data());
    const uint32_t left = static_cast<uint32_t>(nodes_.size());
    nodes_[j.node].first = left;
    nodes_[j.node].count = 0;
    nodes_.push_back({});
    nodes_.push_back({});
    jobs.push_back({left, j.begin, split});
    jobs.push_back({left + 1, split, j.end});
  }

  tris_.reserve(items.size());
  for (const BuildTri& b : items) {
    const int t = b.tri;
    const Vector3 &a = vertices_[indices_[3 * t]], &p1 = vertices_[indices_[3 * t + 1]],
                  &p2 = vertices_[indices_[3 * t + 2]];
    tris_.push_back({a, p1 - a, p2 - a, t});
  }
}

// One triangle against the ray (both sides count): the nearest so far moves to it when it is nearer,
// or as near and lower in the list.
[[gnu::always_inline]] inline void TriangleMesh::TestTriangle(const Tri& tr, const Vector3& o,
                                                              const Vector3& d, float& best,
                                                              const Tri*& bestTri) {
  const Vector3 p = glm::cross(d, tr.e2);
  const float det = glm::dot(tr.e1, p);
  if (det == 0) return;  // the ray runs in the triangle's plane
  const float invDet = 1.0f / det;
  const Vector3 s = o - tr.v0;
  const float u = glm::dot(s, p) * invDet;
  if (u < -kBaryEps || u > 1 + kBaryEps) return;
  const Vector3 q = glm::cross(s, tr.e1);
  const float v = glm::dot(d, q) * invDet;
  if (v < -kBaryEps || u + v > 1 + kBaryEps) return;
  const float t = glm::dot(tr.e2, q) * invDet;
  if (t < 0 || t > best) return;
  if (t == best && bestTri && bestTri->index < tr.index) return;  // ties: the lower triangle
  best = t;
  bestTri = &tr;
}

void TriangleMesh::Finish(const Tri* tri, float t, const Vector3& d, MeshRayHit& hit) {
  hit.t = t;
  hit.triangle = tri->index;
  Vector3 nrm = glm::cross(tri->e1, tri->e2);
  const float len = glm::length(nrm);
  nrm = len > 0 ? nrm / len : Vector3(0, 1, 0);
  if (glm::dot(nrm, d) > 0) nrm = -nrm;
  hit.normal = nrm;
}

bool TriangleMesh::Raycast(const Vector3& o, const Vector3& d, float maxT, MeshRayHit& hit) const {
  if (nodes_.empty()) return false;
  // A node's corners are each followed by a word (child index, count), so they read as four floats.
  const auto Enters = [](const Node& n, const SlabRay& ray, float tmax, float& t) {
    return ray.Enters(&n.mn[0], &n.mx[0], tmax, t);
  };
  const SlabRay r(o, d);
  float best = maxT;
  const Tri* bestTri = nullptr;

  struct Entry {
    uint32_t node;
    float t;
  };
  WalkStack<Entry> stack;
  float t0;
  if (!Enters(nodes_[0], r, best, t0)) return false;
  stack.Reserve2();
  stack.PushIf({0, t0}, true);
  while (!stack.empty()) {
    const Entry e = stack.Pop();
    if (e.t > best) continue;
    const Node& n = nodes_[e.node];
    if (n.count) {
      for (uint32_t i = n.first; i < n.first + n.count; ++i) TestTriangle(tris_[i], o, d, best, bestTri);
      continue;
    }
    float ta, tb;
    const bool ha = Enters(nodes_[n.first], r, best, ta);
    const bool hb = Enters(nodes_[n.first + 1], r, best, tb);
    // The nearer child on top, so it is visited first and shortens the ray for the other; written
    // without branches on which was hit or nearer (as good as random, and dearer than the test).
    const bool bFirst = hb && (!ha || tb < ta);
    const Entry ea{n.first, ta}, eb{n.first + 1, tb};
    stack.Reserve2();
    stack.PushIf(bFirst ? ea : eb, bFirst ? ha : hb);
    stack.PushIf(bFirst ? eb : ea, bFirst ? hb : ha);
  }
  if (!bestTri) return false;
  Finish(bestTri, best, d, hit);
  return true;
}

#if defined(__SSE2__)
int TriangleMesh::Raycast4(const Vector3* o, const Vector3* d, int lanes, const float* maxT,
                           MeshRayHit* hits) const {
  lanes &= 0xf;
  if (nodes_.empty() || !lanes) return 0;
  alignas(16) float best[4] = {-1, -1, -1, -1};  // a lane not cast enters nothing
  const Tri* bestTri[4] = {};
  for (int i = 0; i < 4; ++i)
    if (lanes >> i & 1) best[i] = maxT[i];
  // The packet reads lanes 0..3; those not cast get a copy of a cast one, which their best keeps out.
  Vector3 po[4], pd[4];
  const int first = __builtin_ctz(unsigned(lanes));
  for (int i = 0; i < 4; ++i) {
    po[i] = lanes >> i & 1 ? o[i] : o[first];
    pd[i] = lanes >> i & 1 ? d[i] : d[first];
  }
  const SlabPacket p(po, pd, 4);
  __m128 best4 = _mm_load_ps(best);
  const auto Enters = [&](const Node& n, __m128& t) { return p.Enters(&n.mn[0], &n.mx[0], best4, t); };

  struct Entry {
    __m128 t;
    uint32_t node;
    int mask;
  };
  WalkStack<Entry> stack;
  __m128 t0;
  const int m0 = Enters(nodes_[0], t0) & lanes;
  if (!m0) return 0;
  stack.Reserve2();
  stack.PushIf({t0, 0, m0}, true);
  while (!stack.empty()) {
    const Entry e = stack.Pop();
    const int m = e.mask & _mm_movemask_ps(_mm_cmple_ps(e.t, best4));
    if (!m) continue;
    const Node& n = nodes_[e.node];
    if (n.count) {
      for (int k = 0; k < 4; ++k)
        if (m >> k & 1)
          for (uint32_t i = n.first; i < n.first + n.count; ++i)
            TestTriangle(tris_[i], o[k], d[k], best[k], bestTri[k]);
      best4 = _mm_load_ps(best);
      continue;
    }
    __m128 ta, tb;
    const int ma = Enters(nodes_[n.first], ta) & m;
    const int mb = Enters(nodes_[n.first + 1], tb) & m;
    const Entry ea{ta, n.first, ma}, eb{tb, n.first + 1, mb};
    const bool bFirst = mb && (!ma || NearestLane(tb, mb) < NearestLane(ta, ma));
    stack.Reserve2();
    stack.PushIf(bFirst ? ea : eb, (bFirst ? ma : mb) != 0);
    stack.PushIf(bFirst ? eb : ea, (bFirst ? mb : ma) != 0);
  }
  int got = 0;
  for (int k = 0; k < 4; ++k)
    if ((lanes >> k & 1) && bestTri[k]) {
      Finish(bestTri[k], best[k], d[k], hits[k]);
      got |= 1 << k;
    }
  return got;
}
#else
int TriangleMesh::Raycast4(const Vector3* o, const Vector3* d, int lanes, const float* maxT,
                           MeshRayHit* hits) const {
  int got = 0;
  for (int k = 0; k < 4; ++k)
    if ((lanes >> k & 1) && Raycast(o[k], d[k], maxT[k], hits[k])) got |= 1 << k;
  return got;
}
#endif

}  // namespace engine
