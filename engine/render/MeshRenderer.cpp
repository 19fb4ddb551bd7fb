/*
 * Finds the mesh to draw through the object's MeshFilter and works out its world box; enabling and
 * disabling the component joins and leaves its list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Skin.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {}
TARNEL_IMPLEMENT(MeshRenderer, "MeshRenderer")

void MeshRenderer::OnEnable() {
  listed_.Join(this);
}
void MeshRenderer::OnDisable() {
  listed_.Leave();
}

Mesh* MeshRenderer::mesh() const {
  const MeshFilter* f = filter_.get();
  if (!f) {
    MeshFilter* found = GetComponent<MeshFilter>();
    // Only a hit is remembered, so a filter added later is still found.
    if (found) filter_ = found;
    f = found;
  }
  return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  if (!m) {
    Bounds b;
    b.center = transform()->position();
    return b;
  }
  // Joints can carry vertices outside the unposed box, so the pose works out this one.
  if (skin && m->skinned()) return skin->WorldBounds(m->bounds(), transform()->localToWorldMatrix(), 0.35f);
  return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

}  // namespace engine
