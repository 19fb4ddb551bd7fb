#include "engine/physics/MeshCollider.h"

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/backend/World.h"

namespace engine {

const FieldCodec* CodecOf<MeshAssetRef>::Get() {
  return AssetRefCodec(
      "mesh",
      [](void* dst, const std::shared_ptr<Asset>& a) {
        static_cast<MeshAssetRef*>(dst)->asset = a;
        return true;
      },
      [](const void* src) -> const Asset* { return static_cast<const MeshAssetRef*>(src)->asset.get(); });
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Field("sharedMesh", &MeshCollider::meshAsset);
  t.Field("convex", &MeshCollider::convex).changed = &Collider::MarkShapeChanged;
}
TARNEL_IMPLEMENT(MeshCollider, "MeshCollider")

void MeshCollider::SetMesh(std::shared_ptr<TriangleMesh> mesh) {
  sharedMesh = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                           std::vector<TriangleMesh::SubMesh> submeshes) {
  SetMesh(std::make_shared<TriangleMesh>(std::move(vertices), std::move(indices), std::move(submeshes)));
}

void MeshCollider::OnEnable() {
  if (!sharedMesh && meshAsset.asset && meshFromAsset) sharedMesh = meshFromAsset(meshAsset.asset);
  if (!sharedMesh && meshSource) sharedMesh = meshSource(*gameObject());
  Collider::OnEnable();
}

void MeshCollider::Describe(ShapeDesc& d) const {
  d.kind = ShapeKind::Mesh;
  d.mesh = sharedMesh.get();
  d.meshVersion = sharedMesh ? sharedMesh->version() : 0;
  d.scale = transform()->lossyScale();
  d.convex = convex;
}

}  // namespace engine
