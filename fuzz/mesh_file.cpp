// Mesh files (data/meshes/NAME.json) into a render mesh, then into the collider's triangle mesh with a
// few rays through it: never a crash, and an accepted mesh only indexes vertices it has.
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "FuzzSupport.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Mesh.h"

// The collider's triangle mesh moves from engine::physics to engine with the namespace clean-up; the
// harness names it so that either place compiles.
namespace engine::physics {}
using namespace engine;
using namespace engine::physics;
using Parts = std::remove_cvref_t<decltype(std::declval<const TriangleMesh&>().submeshes())>;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::shared_ptr<engine::Mesh> mesh =
      engine::Mesh::FromJson(std::string(fuzz::Bytes(data, size)), error);
  if (!mesh) {
    if (error.empty()) fuzz::Violation("a mesh refused without a reason");
    return 0;
  }
  for (uint32_t i : mesh->indices)
    if (i >= mesh->vertices.size()) fuzz::Violation("index " + std::to_string(i) + " past the vertices");
  if (mesh->normals.size() != mesh->vertices.size()) fuzz::Violation("normals and vertices differ in number");
  for (int s = 0; s < mesh->subMeshCount(); ++s) mesh->GetTriangles(s);

  // As the collider bridge builds it.
  Parts parts;
  for (const engine::SubMesh& s : mesh->subMeshes)
    parts.push_back({static_cast<int>(s.indexStart), static_cast<int>(s.indexCount)});
  const TriangleMesh triangles(mesh->vertices, mesh->indices, parts);
  const engine::Vector3 centre = (triangles.boundsMin() + triangles.boundsMax()) * 0.5f;
  static const engine::Vector3 kDirections[] = {{0, 0, 1}, {0, -1, 0}, {0.3f, 0.2f, -0.9f}};
  for (const engine::Vector3& d : kDirections) {
    MeshRayHit hit;
    if (!triangles.Raycast(centre - d * 1000.0f, d, 2000.0f, hit)) continue;
    if (hit.triangle < 0 || hit.triangle >= triangles.triangleCount())
      fuzz::Violation("a ray hit triangle " + std::to_string(hit.triangle));
    const int part = triangles.SubmeshOfTriangle(hit.triangle);
    if (part < -1 || part >= triangles.subMeshCount()) fuzz::Violation("a hit in no submesh");
  }
  return 0;
}
