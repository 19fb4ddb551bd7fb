// One triangle mesh per render mesh and version, shared by every collider using it. The cache holds
// them weakly: once the last collider lets go, the triangles go, and the entry with them.
#include "engine/bridge/ColliderMeshes.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {
struct Cached {
  std::weak_ptr<const Mesh> mesh;  // the key's pointer may be reused by a new mesh once this one is gone
  uint64_t version = 0;
  std::weak_ptr<TriangleMesh> triangles;
};
std::map<const Mesh*, Cached>& cache() {
  static std::map<const Mesh*, Cached> c;
  return c;
}

void DropUnused() {
  auto& c = cache();
  for (auto it = c.begin(); it != c.end();) it = it->second.triangles.expired() ? c.erase(it) : std::next(it);
}

std::shared_ptr<TriangleMesh> TrianglesOf(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  DropUnused();
  Cached& slot = cache()[mesh.get()];
  if (std::shared_ptr<TriangleMesh> t = slot.triangles.lock();
      t && slot.version == mesh->version() && slot.mesh.lock() == mesh)
    return t;
  std::vector<TriangleMesh::SubMesh> parts;
  for (const SubMesh& s : mesh->subMeshes)
    parts.push_back({static_cast<int>(s.indexStart), static_cast<int>(s.indexCount)});
  auto t = std::make_shared<TriangleMesh>(mesh->vertices, mesh->indices, parts);
  slot = {mesh, mesh->version(), t};
  return t;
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

size_t ColliderMeshesCached() {
  DropUnused();
  return cache().size();
}

}  // namespace engine
