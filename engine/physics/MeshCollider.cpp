/*
 * Supplies a mesh collider with triangles and describes them to the physics world. A mesh handed
 * to SetMesh is used as it is; without one, FindMesh asks the meshFromAsset hook and then
 * meshSource. Edits to the mesh or the convex flag end in MarkDirty.
 */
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
  t.Field("sharedMesh", &MeshCollider::meshAsset_).changed = &MeshCollider::MeshAssetChanged;
  t.Field("convex", &MeshCollider::convex_).changed = &Collider::MarkDirtyHook;
}
TARNEL_IMPLEMENT(MeshCollider, "MeshCollider")

void MeshCollider::SetMesh(std::shared_ptr<TriangleMesh> mesh) {
  sharedMesh_ = std::move(mesh);
  MarkDirty();
}

void MeshCollider::SetConvex(bool on) {
  convex_ = on;
  MarkDirty();
}

void MeshCollider::MeshAssetChanged(void* self) {
  auto* c = static_cast<MeshCollider*>(self);
  // FindMesh only fills an empty sharedMesh_, so without this reset the old triangles would stay.
  c->sharedMesh_.reset();
  // meshSource needs an object to look at; a collider without one yet looks again in OnEnable.
  if (c->gameObject()) c->FindMesh();
  c->MarkDirty();
}

void MeshCollider::FindMesh() {
  if (!sharedMesh_ && meshAsset_.asset && meshFromAsset) sharedMesh_ = meshFromAsset(meshAsset_.asset);
  if (!sharedMesh_ && meshSource) sharedMesh_ = meshSource(*gameObject());
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                           std::vector<TriangleMesh::SubMesh> submeshes) {
  SetMesh(std::make_shared<TriangleMesh>(std::move(vertices), std::move(indices), std::move(submeshes)));
}

void MeshCollider::OnEnable() {
  FindMesh();
  Collider::OnEnable();
}

void MeshCollider::Describe(ShapeDesc& d) const {
  d.kind = ShapeKind::Mesh;
  // A plain pointer: sharedMesh_ keeps the triangles alive. The version makes descriptions differ
  // after TriangleMesh::Set edits the same mesh in place.
  d.mesh = sharedMesh_.get();
  d.meshVersion = sharedMesh_ ? sharedMesh_->version() : 0;
  d.scale = transform()->lossyScale();
  d.convex = convex_;
}

}  // namespace engine
