#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
}
TARNEL_IMPLEMENT(MeshRenderer, "MeshRenderer")

MeshRenderer::~MeshRenderer() {
  RenderWorld::MeshRenderers().Remove(this);
}

void MeshRenderer::OnEnable() {
  RenderWorld::MeshRenderers().Add(this);
}
void MeshRenderer::OnDisable() {
  RenderWorld::MeshRenderers().Remove(this);
}

Mesh* MeshRenderer::mesh() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  if (!m) {
    Bounds b;
    b.center = transform()->position();
    return b;
  }
  return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

}  // namespace engine
