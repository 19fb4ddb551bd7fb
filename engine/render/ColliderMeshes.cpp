// Mesh colliders take their triangles from render meshes: the asset named in scene data, or the mesh
// the object draws. One triangle mesh per render mesh and version, shared by every collider using it.
#include "engine/render/ColliderMeshes.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {
struct Cached {
  std::weak_ptr<const Mesh> mesh;
  uint64_t version = 0;
  std::shared_ptr<TriangleMesh> triangles;
};
std::map<const Mesh*, Cached>& cache() {
  static std::map<const Mesh*, Cached> c;
  return c;
}

std::shared_ptr<TriangleMesh> TrianglesOf(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  Cached& slot = cache()[mesh.get()];
  if (slot.triangles && slot.version == mesh->version() && slot.mesh.lock() == mesh) return slot.triangles;
  std::vector<TriangleMesh::SubMesh> parts;
  for (const SubMesh& s : mesh->subMeshes)
    parts.push_back({static_cast<int>(s.indexStart), static_cast<int>(s.indexCount)});
  slot = {mesh, mesh->version(), std::make_shared<TriangleMesh>(mesh->vertices, mesh->indices, parts)};
  return slot.triangles;
}
}  // namespace

void ConnectColliderMeshes() {
  MeshCollider::meshFromAsset = [](const std::shared_ptr<Asset>& a) {
    return TrianglesOf(std::dynamic_pointer_cast<const Mesh>(a));
  };
  MeshCollider::meshSource = [](const GameObject& go) -> std::shared_ptr<TriangleMesh> {
    const auto* f = go.GetComponent<MeshFilter>();
    return f ? TrianglesOf(f->mesh) : nullptr;
  };
}

}  // namespace engine
