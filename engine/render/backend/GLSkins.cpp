// Skinned meshes in the scene pass: their palettes, made once a frame, and the joints handed to a program.
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Skin.h"
#include "engine/render/backend/GLScenePass.h"

namespace engine::render_backend {

void GLScenePass::SetJoints(Program& p, const SkinPose& skin) {
  const GLsizei n = static_cast<GLsizei>(std::min<size_t>(skin.palette.size(), kMaxJoints));
  if (n > 0) glUniformMatrix4fv(p("uJoints"), n, GL_FALSE, glm::value_ptr(skin.palette[0]));
}

const SkinPose* GLScenePass::SkinOf(MeshRenderer* r) const {
  SkinPose* s = r->skin.get();
  const Mesh* mesh = r->mesh();
  if (!s || !mesh || !mesh->skinned()) return nullptr;
  if (s->frame != frameNumber_) {
    s->frame = frameNumber_;
    s->Update(r->transform()->localToWorldMatrix());
  }
  return s;
}

}  // namespace engine::render_backend
