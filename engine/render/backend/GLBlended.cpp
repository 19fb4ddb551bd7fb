// What is blended over the opaque picture, back to front: transparent surfaces, 3D texts and particles,
// with the quads of texts and particles (and each text's picture) kept between frames.
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"
#include "engine/render/backend/GLScenePass.h"

namespace engine::render_backend {

namespace {

// Caches not drawn for this many frames let go of their buffers.
constexpr uint64_t kForgetAfter = 120;

}  // namespace

void GLScenePass::DrawText(TextMesh* t) {
  CachedText& c = texts_[t];
  c.frame = frameNumber_;
  // Drawn into its picture again only when what it shows changed.
  const std::string key = t->text + '\0' + std::to_string(t->fontSize) + ' ' + std::to_string(t->characterSize) +
                          ' ' + std::to_string(t->lineSpacing) + ' ' + std::to_string(static_cast<int>(t->anchor)) +
                          ' ' + std::to_string(static_cast<int>(t->alignment));
  if (c.key != key || !c.buffer.vao) {
    const TextMesh::Picture pic = t->BuildPicture();
    scratch_.clear();
    if (pic.width > 0) {
      const Vector2 far = res_->UploadCoverage(c.picture, pic.coverage.data(), pic.width, pic.height);
      const Vector3 n(0, 0, -1);
      const Color white(1, 1, 1, 1);
      const SurfaceVertex bl = MakeVertex(pic.corners[0], n, 0, far.y, white),
                          tl = MakeVertex(pic.corners[1], n, 0, 0, white),
                          tr = MakeVertex(pic.corners[2], n, far.x, 0, white),
                          br = MakeVertex(pic.corners[3], n, far.x, far.y, white);
      scratch_.insert(scratch_.end(), {bl, tl, tr, bl, tr, br});
    }
    res_->Upload(c.buffer, scratch_);
    c.key = key;
    ++stats_.textBuilds;
  }
  if (c.buffer.count == 0) return;
  Program& p = UseVariant(Variant{});
  GLResources::SetModel(t->transform()->localToWorldMatrix());
  const Vector3 col = Linear(t->color);
  glUniform4f(p("uColor"), col.x, col.y, col.z, t->color.a);
  glUniform3f(p("uEmission"), 0, 0, 0);
  glUniform1i(p("uAlphaFromRed"), 1);
  glUniform2f(p("uTiling"), 1, 1);
  glUniform1f(p("uWorldUV"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, c.picture);
  glBindVertexArray(c.buffer.vao);
  glDrawArrays(GL_TRIANGLES, 0, c.buffer.count);
  ++stats_.drawCalls;
  ++stats_.instances;
}

void GLScenePass::DeleteText(CachedText& c) {
  res_->Delete(c.buffer);
  if (c.picture) glDeleteTextures(1, &c.picture);
  c.picture = 0;
}

void GLScenePass::DrawParticles(ParticleSystem* ps, Camera* cam) {
  CachedParticles& c = particles_[ps];
  c.frame = frameNumber_;
  const bool local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
  if (c.version != ps->version() || !c.buffer.vao) {
    // Rebuilt only when the particles changed; each corner carries its offset, spread on the GPU.
    c.version = ps->version();
    const Vector3 fwd = cam->transform()->forward(), camPos = cam->transform()->position();
    std::vector<const ParticleSystem::Particle*> order;
    for (const auto& p : ps->particles()) order.push_back(&p);
    std::sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
      return glm::dot(ps->WorldPosition(*a) - camPos, fwd) > glm::dot(ps->WorldPosition(*b) - camPos, fwd);
    });
    scratch_.clear();
    for (const auto* p : order) {
      const float h = p->size * 0.5f;
      const Color& col = p->color;
      const SurfaceVertex bl = MakeVertex(p->position, {-h, -h, 0}, 0, 0, col),
                          tl = MakeVertex(p->position, {-h, h, 0}, 0, 1, col),
                          tr = MakeVertex(p->position, {h, h, 0}, 1, 1, col),
                          br = MakeVertex(p->position, {h, -h, 0}, 1, 0, col);
      scratch_.insert(scratch_.end(), {bl, tl, tr, bl, tr, br});
    }
    res_->Upload(c.buffer, scratch_);
    ++stats_.particleBuilds;
  }
  if (c.buffer.count == 0) return;
  const Material* m = ps->material ? ps->material.get() : particleMaterial_.get();
  int n = 0;
  const uint64_t mask = m->IsLit() ? LightsReaching(Bounds(ps->transform()->position(), Vector3(2)), n) : 0;
  Variant v = VariantFor(m, mask);
  v.billboard = true;
  v.normalMap = false;
  v.shadows = v.shadowed = 0;  // the slots' order does not matter without shadows
  Program& p = ApplyMaterial(m, v);
  SetLightUniforms(p, mask, v.lights, 0);
  GLResources::SetModel(local ? ps->transform()->localToWorldMatrix() : Matrix4(1));
  glBindVertexArray(c.buffer.vao);
  glDrawArrays(GL_TRIANGLES, 0, c.buffer.count);
  ++stats_.drawCalls;
  ++stats_.instances;
}

void GLScenePass::DrawBlended(Camera* cam) {
  const Vector3 camPos = frame_.cameraPos, camFwd = frame_.cameraForward;
  for (TextMesh* t : RenderWorld::TextMeshes().items) {
    if (!t->isActiveAndEnabled() || t->text.empty() || !t->Visible()) continue;
    Blended e;
    e.kind = Blended::kText;
    e.distance = glm::dot(t->transform()->position() - camPos, camFwd);
    e.text = t;
    blended_.push_back(e);
  }
  for (ParticleSystem* ps : RenderWorld::ParticleSystems().items) {
    if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
    Blended e;
    e.kind = Blended::kParticles;
    e.distance = glm::dot(ps->transform()->position() - camPos, camFwd);
    e.particles = ps;
    blended_.push_back(e);
  }
  if (blended_.empty()) return;
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  std::vector<Item> one(1);
  for (const Blended& e : blended_) {
    if (e.kind == Blended::kMesh) {
      glEnable(GL_CULL_FACE);
      one[0] = e.item;
      DrawItems(one);
    } else {
      glDisable(GL_CULL_FACE);  // texts and particles show from both sides
      if (e.kind == Blended::kText)
        DrawText(e.text);
      else
        DrawParticles(e.particles, cam);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void GLScenePass::Forget() {
  for (auto it = texts_.begin(); it != texts_.end();)
    if (frameNumber_ - it->second.frame > kForgetAfter) {
      DeleteText(it->second);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  for (auto it = particles_.begin(); it != particles_.end();)
    if (frameNumber_ - it->second.frame > kForgetAfter) {
      res_->Delete(it->second.buffer);
      it = particles_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace engine::render_backend
