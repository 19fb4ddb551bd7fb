#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;
struct SkinPose;

// Draws the mesh of the object's MeshFilter, submesh i with material slot i (the last slot serves any
// submeshes beyond it).
class MeshRenderer : public Renderer {
  TARNEL_COMPONENT(MeshRenderer, Renderer)

 public:
  // The mesh of the object's MeshFilter, or null. The filter is looked up once and kept until it goes,
  // since every frame asks for each renderer's mesh several times.
  Mesh* mesh() const;
  // World box of the mesh's local box; a zero box at the object's position without a mesh.
  Bounds bounds() const override;
  // The joints bending a skinned mesh (set by the model that built it); null for a rigid one.
  std::shared_ptr<SkinPose> skin;

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderWorld::Membership<MeshRenderer> listed_;
  mutable Handle<MeshFilter> filter_;
};

}  // namespace engine
