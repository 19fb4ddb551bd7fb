#include "engine/physics/TriangleMesh.h"

#include <algorithm>
#include <cmath>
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

inline bool RayBox(const Vector3& o, const Vector3& inv, const Vector3& mn, const Vector3& mx, float tmax,
                   float& tEnter) {
  return RayEntersBox(o, inv, &mn[0], &mx[0], tmax, tEnter);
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
    const Vector3 ext = cmx - cmn;
    const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
    const float mid = (cmn[axis] + cmx[axis]) * 0.5f;
    auto* b = items.data() + j.begin;
    auto* e = items.data() + j.end;
    auto* m = std::partition(b, e, [&](const BuildTri& t) { return t.c[axis] < mid; });
    if (m == b || m == e) {  // all centres together: split by count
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

bool TriangleMesh::Raycast(const Vector3& o, const Vector3& d, float maxT, MeshRayHit& hit) const {
  if (nodes_.empty()) return false;
  const Vector3 inv = SafeInverse(d);
  float best = maxT;
  const Tri* bestTri = nullptr;

  struct Entry {
    uint32_t node;
    float t;
  };
  Entry stack[64];
  std::vector<Entry> overflow;
  int sp = 0;
  float t0;
  if (!RayBox(o, inv, nodes_[0].mn, nodes_[0].mx, best, t0)) return false;
  stack[sp++] = {0, t0};
  while (sp > 0 || !overflow.empty()) {
    Entry e;
    if (!overflow.empty()) {
      e = overflow.back();
      overflow.pop_back();
    } else {
      e = stack[--sp];
    }
    if (e.t > best) continue;
    const Node& n = nodes_[e.node];
    if (n.count) {
      for (uint32_t i = n.first; i < n.first + n.count; ++i) {
        const Tri& tr = tris_[i];
        const Vector3 p = glm::cross(d, tr.e2);
        const float det = glm::dot(tr.e1, p);
        if (det == 0) continue;  // the ray runs in the triangle's plane
        const float invDet = 1.0f / det;
        const Vector3 s = o - tr.v0;
        const float u = glm::dot(s, p) * invDet;
        if (u < -kBaryEps || u > 1 + kBaryEps) continue;
        const Vector3 q = glm::cross(s, tr.e1);
        const float v = glm::dot(d, q) * invDet;
        if (v < -kBaryEps || u + v > 1 + kBaryEps) continue;
        const float t = glm::dot(tr.e2, q) * invDet;
        if (t < 0 || t > best) continue;
        if (t == best && bestTri && bestTri->index < tr.index) continue;  // ties: the lower triangle
        best = t;
        bestTri = &tr;
      }
      continue;
    }
    float ta, tb;
    const bool ha = RayBox(o, inv, nodes_[n.first].mn, nodes_[n.first].mx, best, ta);
    const bool hb = RayBox(o, inv, nodes_[n.first + 1].mn, nodes_[n.first + 1].mx, best, tb);
    Entry near{n.first, ta}, far{n.first + 1, tb};
    bool hn = ha, hf = hb;
    if (hb && (!ha || tb < ta)) {
      std::swap(near, far);
      std::swap(hn, hf);
    }
    // The nearer child goes on top so it is visited first and shortens the ray for the other.
    for (const auto& [h, en] : {std::pair{hf, far}, std::pair{hn, near}}) {
      if (!h) continue;
      if (sp < 64) {
        stack[sp++] = en;
      } else {
        overflow.push_back(en);
      }
    }
  }
  if (!bestTri) return false;
  hit.t = best;
  hit.triangle = bestTri->index;
  Vector3 nrm = glm::cross(bestTri->e1, bestTri->e2);
  const float len = glm::length(nrm);
  nrm = len > 0 ? nrm / len : Vector3(0, 1, 0);
  if (glm::dot(nrm, d) > 0) nrm = -nrm;
  hit.normal = nrm;
  return true;
}

}  // namespace engine
