#pragma once
// A mesh bent by joints: every vertex follows up to four joints of a skin, weighted (the weights sum to
// one). A joint's matrix in the palette takes a vertex from where the mesh was modelled to where the
// joint has moved it, in the space of the mesh's own object, so the object's model matrix still places
// the result: palette[j] = inverse(mesh object) * joint object * inverse bind[j].
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// The most joints one skin may have: a mat4 each in the vertex shader's uniforms, which GL 3.3
// guarantees room for.
constexpr int kMaxJoints = 32;

struct SkinPose {
  std::vector<Handle<Transform>> joints;  // a joint whose object is gone stays where it was bound
  std::vector<Matrix4> inverseBind;       // one per joint
  std::vector<Matrix4> palette;           // one per joint, from the last Update
  uint64_t frame = ~0ull;                 // the frame the palette was made for

  // The palette for the joints as they stand now, the mesh drawn by meshWorld.
  void Update(const Matrix4& meshWorld);
  // A world box holding the bent mesh: the modelled box and every joint, with a margin for the flesh
  // around them (joints may carry parts of the mesh far from where it was modelled).
  Bounds WorldBounds(const Bounds& meshLocal, const Matrix4& meshWorld, float margin) const;
};

// One vertex (position, w 1, or direction, w 0) through its joints, as the vertex shader does it.
Vector3 SkinVertex(const Vector4& p, const Vector4& joints, const Vector4& weights,
                   const std::vector<Matrix4>& palette);

}  // namespace engine
