#include "engine/render/Skin.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {

void SkinPose::Update(const Matrix4& meshWorld) {
  const Matrix4 toMesh = glm::inverse(meshWorld);
  palette.resize(joints.size(), Matrix4(1));
  for (size_t j = 0; j < joints.size(); ++j) {
    const Transform* t = joints[j].get();
    if (!t) continue;
    palette[j] = toMesh * t->localToWorldMatrix() * (j < inverseBind.size() ? inverseBind[j] : Matrix4(1));
  }
}

Bounds SkinPose::WorldBounds(const Bounds& meshLocal, const Matrix4& meshWorld, float margin) const {
  const Bounds modelled = TransformBounds(meshLocal, meshWorld);
  Vector3 lo = modelled.center - modelled.extents, hi = modelled.center + modelled.extents;
  for (const Handle<Transform>& h : joints)
    if (const Transform* t = h.get()) {
      const Vector3 p = t->position();
      lo = glm::min(lo, p - Vector3(margin));
      hi = glm::max(hi, p + Vector3(margin));
    }
  Bounds b;
  b.center = (lo + hi) * 0.5f;
  b.extents = (hi - lo) * 0.5f;
  return b;
}

Vector3 SkinVertex(const Vector4& p, const Vector4& joints, const Vector4& weights,
                   const std::vector<Matrix4>& palette) {
  Matrix4 m(0);
  for (int k = 0; k < 4; ++k) {
    const size_t j = static_cast<size_t>(joints[k]);
    if (weights[k] != 0 && j < palette.size()) m += palette[j] * weights[k];
  }
  return Vector3(m * p);
}

}  // namespace engine
