#pragma once
// Triangle data of a mesh collider. The render module's meshes feed it through the constructor or Set;
// a ray hit keeps the triangle's number, and the submesh ranges tell which part of the mesh it was.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshRayHit {
  float t = 0;        // along the ray, in units of its direction vector
  int triangle = -1;  // index in the index list / 3
  Vector3 normal{0};  // unit, in mesh space, facing the ray's origin
};

class TriangleMesh {
 public:
  // A run of the index list: indices [indexStart, indexStart + indexCount).
  struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
  };

  TriangleMesh();
  // Triangle t is indices[3t], indices[3t+1], indices[3t+2]. Without submesh ranges the whole list is
  // submesh 0.
  TriangleMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
               std::vector<SubMesh> submeshes = {});
  ~TriangleMesh();
  TriangleMesh(const TriangleMesh&) = delete;
  TriangleMesh& operator=(const TriangleMesh&) = delete;

  // Replaces the data. Colliders already using this mesh pick it up when their shape is rebuilt.
  void Set(std::vector<Vector3> vertices, std::vector<uint32_t> indices, std::vector<SubMesh> submeshes = {});

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<SubMesh>& submeshes() const { return submeshes_; }
  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  int GetIndexCount(int submesh) const;
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  // The submesh whose index range holds the triangle, or -1.
  int SubmeshOfTriangle(int triangle) const;
  Vector3 boundsMin() const { return min_; }
  Vector3 boundsMax() const { return max_; }
  // Rises with every Set, so colliders know to rebuild.
  uint32_t version() const { return version_; }
  // Rises with every Set of any mesh after its construction: unchanged means no collider's mesh changed,
  // so the world need not look at its mesh colliders.
  static uint64_t editCount();

  // Nearest triangle crossed within t <= maxT (both sides of each triangle count). Mesh space.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxT, MeshRayHit& hit) const;

  // Up to four rays through one walk of the tree: bit i of the result, and hits[i] where it is set, are
  // what Raycast(origins[i], directions[i], maxT[i], ...) gives. Only the rays whose bit is set in
  // `lanes` are cast.
  int Raycast4(const Vector3* origins, const Vector3* directions, int lanes, const float* maxT,
               MeshRayHit* hits) const;

  // Kept for the Bullet back end (its triangle-mesh shape over this data), built on first use.
  std::shared_ptr<void>& backendCache() const { return backendCache_; }

 private:
  struct Node;
  struct Tri;
  static void TestTriangle(const Tri& tr, const Vector3& o, const Vector3& d, float& best,
                           const Tri*& bestTri);
  static void Finish(const Tri* tri, float t, const Vector3& d, MeshRayHit& hit);
  void Assign(std::vector<Vector3> vertices, std::vector<uint32_t> indices, std::vector<SubMesh> submeshes);
  void Build();

  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> submeshes_;
  Vector3 min_{0}, max_{0};
  uint32_t version_ = 0;
  // Bounding volume hierarchy over the triangles: nodes, and triangles in leaf order.
  std::vector<Node> nodes_;
  std::vector<Tri> tris_;
  mutable std::shared_ptr<void> backendCache_;
};

}  // namespace engine
