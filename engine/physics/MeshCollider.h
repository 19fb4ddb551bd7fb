#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class Asset;

// A mesh asset named in scene data ("mesh:cube"). Physics cannot read the render module's meshes, so
// MeshCollider::meshFromAsset turns it into triangles.
struct MeshAssetRef {
  std::shared_ptr<Asset> asset;
};
template <>
struct CodecOf<MeshAssetRef> {
  static const FieldCodec* Get();
};

// Collides with the triangles of a mesh. Ray hits report the triangle and its submesh. On a moving
// (non-kinematic) body set convex: the simulation then uses the convex hull, queries still the triangles.
class MeshCollider : public Collider {
  TARNEL_COMPONENT(MeshCollider, Collider)

 public:
  const std::shared_ptr<TriangleMesh>& sharedMesh() const { return sharedMesh_; }
  bool convex() const { return convex_; }
  void SetConvex(bool on);

  // Where a collider without triangles gets them when it enters the world: from its mesh asset, else
  // from its object (the mesh it draws). The render module sets both.
  static inline std::function<std::shared_ptr<TriangleMesh>(const std::shared_ptr<Asset>&)> meshFromAsset;
  static inline std::function<std::shared_ptr<TriangleMesh>(const GameObject&)> meshSource;

  void SetMesh(std::shared_ptr<TriangleMesh> mesh);
  void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
               std::vector<TriangleMesh::SubMesh> submeshes = {});
  void Describe(ShapeDesc& out) const override;
  void OnEnable() override;

 private:
  // A new asset from scene data or the console: its triangles replace the old ones.
  static void MeshAssetChanged(void* self);
  void FindMesh();

  std::shared_ptr<TriangleMesh> sharedMesh_;
  MeshAssetRef meshAsset_;  // "sharedMesh" in scene data
  bool convex_ = false;
};

}  // namespace engine
