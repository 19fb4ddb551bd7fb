#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

// A range of the mesh's index list drawn with one material.
struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

enum class PrimitiveType { Cube, Plane, Quad, Cylinder, Sphere, Capsule };

// Triangles in local space, kept on the CPU so bounds, collision meshes and headless runs need no GPU.
// A triangle's front is the side from which its corners run clockwise; its normal is
// cross(b - a, c - a). Built in: "mesh:cube", "plane", "quad", "cylinder", "sphere", "capsule";
// authored meshes are data/meshes/NAME.json.
class Mesh : public Asset {
 public:
  static constexpr const char* kAssetKind = "mesh";
  ~Mesh() override;

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   // one per vertex, or empty (then computed)
  std::vector<Vector2> uv;        // one per vertex, or empty
  std::vector<Color> colors;      // one per vertex, or empty (white)
  // Skinned meshes: four joints of the skin a vertex follows (indices as floats) and their weights, one
  // per vertex; empty for a rigid mesh.
  std::vector<Vector4> joints;
  std::vector<Vector4> weights;
  std::vector<uint32_t> indices;  // every submesh, one after another
  std::vector<SubMesh> subMeshes;

  int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
  uint32_t GetIndexCount(int submesh) const;
  uint32_t GetIndexStart(int submesh) const;
  std::vector<uint32_t> GetTriangles(int submesh) const;
  // Appends a submesh with these indices (into vertices).
  void AddSubMesh(const std::vector<uint32_t>& triangles);

  // Local bounding box; up to date after Apply().
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  void RecalculateNormals();
  // Call after changing the data: recomputes bounds (and missing normals) and lets the renderer upload.
  void Apply();
  uint64_t version() const { return version_; }
  bool skinned() const { return !weights.empty(); }

  // Checks sizes and index ranges; false with a reason.
  bool Validate(std::string& error) const;

  static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
  // {"vertices": [[x,y,z]...], "normals": [...], "uv": [[u,v]...], "submeshes": [[i,i,i,...], ...]}
  // ("triangles": [...] for a single submesh). "//" comments allowed.
  static std::shared_ptr<Mesh> FromJson(const std::string& text, std::string& error);

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
};

// World-space box around a local box placed by a matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4& localToWorld);

// The loader behind "mesh:NAME".
std::shared_ptr<Asset> LoadMeshAsset(const std::string& name, std::string& error);

}  // namespace engine
