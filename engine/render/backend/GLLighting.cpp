// The lights of a camera's view, the few each object is lit by, their shadow maps, and the surface
// programs for every light set-up.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/backend/GLFrustum.h"
#include "engine/render/backend/GLScenePass.h"
#include "engine/render/Skin.h"
#include "engine/render/backend/GLShaders.h"

namespace engine::render_backend {

namespace {

constexpr float kShadowDistance = 28;  // of the directional light's map, from the camera
constexpr float kSunStepTexels = 32;   // the sun's box moves this far at a time (about two metres)
// The sun's map is drawn again when the sun has turned by more than 0.15 degrees: its shadows then move
// by a third of a texel ten metres behind a caster.
constexpr float kSunTurnCos = 0.99999657f;

constexpr uint64_t kFnvStart = 1469598103934665603ull;
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

Vector3 UpFor(const Vector3& forward) {
  return std::abs(forward.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
}

}  // namespace

void GLScenePass::GatherLights(Camera* cam) {
  lights_.clear();
  const Vector3 camPos = cam->transform()->position();
  std::vector<const Light*> lights;
  for (const Light* l : RenderWorld::Lights().items)
    if (l->isActiveAndEnabled() && l->intensity > 0) lights.push_back(l);
  // Directional lights first, then the point and spot lights that reach nearest to the camera.
  auto reach = [&](const Light* l) {
    if (l->type == LightType::Directional) return -1e30f - l->intensity;
    return Math::Distance(l->transform()->position(), camPos) - l->range;
  };
  std::stable_sort(lights.begin(), lights.end(),
                   [&](const Light* x, const Light* y) { return reach(x) < reach(y); });
  if (lights.size() > static_cast<size_t>(kMaxFrameLights)) lights.resize(kMaxFrameLights);
  for (const Light* l : lights) {
    const Transform* t = l->transform();
    FrameLight f;
    f.light = l;
    f.center = t->position();
    const Vector3 fwd = glm::normalize(t->forward());
    const bool directional = l->type == LightType::Directional;
    f.range = directional ? -1 : std::max(l->range, 1e-3f);
    f.pos = directional ? Vector4(-fwd, 0) : Vector4(f.center, 1);
    f.dir = Vector4(fwd, 0);
    f.col = Vector4(Linear(l->color) * l->intensity, 1);
    const float half = glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f);
    const float falloff = directional ? 0 : 1 / (f.range * f.range);
    if (l->type == LightType::Spot)
      f.par = Vector4(falloff, std::cos(half), 1 / (std::cos(half * 0.8f) - std::cos(half)), -1);
    else  // a cone that never cuts
      f.par = Vector4(falloff, -3, 1, -1);
    lights_.push_back(f);
  }
}

// The lights that reach the box, the strongest there first, as many as the quality allows: a long wall
// between many lamps is lit by the few that matter most on it.
uint64_t GLScenePass::LightsReaching(const Bounds& b, int& count) const {
  const int cap = std::clamp(QualitySettings::Current().lightsPerObject, 1, kMaxLights);
  struct Reach {
    float weight;
    int index;
  } best[kMaxLights];
  count = 0;
  for (size_t i = 0; i < lights_.size(); ++i) {
    const FrameLight& l = lights_[i];
    float weight = 1e30f;  // directional lights reach everything, fully
    if (l.range >= 0) {
      const Vector3 d = glm::max(glm::abs(l.center - b.center) - b.extents, Vector3(0));
      const float x2 = glm::dot(d, d) / (l.range * l.range);
      if (x2 > 1) continue;
      weight = (l.col.x + l.col.y + l.col.z) * (1 - x2) * (1 - x2);  // the falloff at the nearest point
    }
    if (count == cap && weight <= best[count - 1].weight) continue;
    int k = count < cap ? count++ : count - 1;
    for (; k > 0 && best[k - 1].weight < weight; --k) best[k] = best[k - 1];
    best[k] = {weight, static_cast<int>(i)};
  }
  uint64_t mask = 0;
  for (int k = 0; k < count; ++k) mask |= 1ull << best[k].index;
  return mask;
}

int GLScenePass::ShadowsIn(uint64_t mask) const {
  int n = 0;
  for (size_t i = 0; i < lights_.size(); ++i) n += (mask >> i & 1) && lights_[i].par.w >= 0;
  return n;
}

void GLScenePass::PlanShadows(Camera* cam) {
  shadows_.clear();
  if (!QualitySettings::Current().shadows) return;
  const int size = std::clamp(QualitySettings::Current().shadowSize, 256, 8192);
  if (size != shadowSize_) MakeShadowTargets(size);
  const Frustum view(cam->projectionMatrix() * cam->worldToCameraMatrix());
  const float tile = static_cast<float>(size) / 2;
  const Vector3 camPos = cam->transform()->position(), camFwd = cam->transform()->forward();
  bool sun = false;
  for (FrameLight& l : lights_) {
    if (shadows_.size() >= static_cast<size_t>(kMaxShadows)) break;
    if (!l.light->shadows || l.light->type == LightType::Point) continue;
    Shadow s;
    Vector3 fwd(l.dir);
    if (l.range < 0) {
      if (sun) continue;  // one directional light casts shadows
      sun = true;
      // The map follows a slowly turning sun (the time of day) in steps too small to see, so it is not
      // drawn again every frame.
      if (l.light != sunLight_ || glm::dot(sunHeld_, fwd) < kSunTurnCos) {
        sunLight_ = l.light;
        sunHeld_ = fwd;
      }
      fwd = sunHeld_;
      // A box around the near part of the view, moved in steps of whole texels so its edges do not
      // crawl; steps of a few metres, so a player walking or looking about rarely needs it drawn again.
      const float r = kShadowDistance * 0.6f;
      const Matrix4 rot = glm::lookAt(Vector3(0), fwd, UpFor(fwd));
      Vector3 c = Vector3(rot * Vector4(camPos + camFwd * (kShadowDistance * 0.45f), 1));
      const float texel = 2 * r / tile;
      const float step = texel * kSunStepTexels;
      c = glm::floor(c / step) * step;
      const Vector3 center = Vector3(glm::inverse(rot) * Vector4(c, 1));
      const Matrix4 v = glm::lookAt(center - fwd * (r * 4), center, UpFor(fwd));
      s.viewProj = glm::ortho(-r, r, -r, r, 0.1f, r * 8) * v;
      s.params = Vector4(0, texel * 1.5f, 0.0005f, 0);
    } else {
      if (!view.Sees(Bounds(l.center, Vector3(l.range * 2)))) continue;
      const float fov = std::clamp(l.light->spotAngle + 4, 2.f, 170.f);
      const Matrix4 v = glm::lookAt(l.center, l.center + fwd, UpFor(fwd));
      s.viewProj = glm::perspective(glm::radians(fov), 1.f, 0.05f, l.range) * v;
      // A texel's width at a few metres, as the offset along the normal.
      const float texel = 2 * std::tan(glm::radians(fov) * 0.5f) * 4 / tile;
      s.params = Vector4(0, texel * 1.5f, 0.0002f, 0);
    }
    const int slot = static_cast<int>(shadows_.size());
    const float x0 = static_cast<float>(slot % 2) * 0.5f, y0 = static_cast<float>(slot / 2) * 0.5f;
    s.rect = Vector4(x0, y0, x0 + 0.5f, y0 + 0.5f);
    s.params.x = 1.f / static_cast<float>(size);
    // Clip space to the tile's uvs and depth in 0..1, homogeneous so spot lights divide afterwards.
    Matrix4 toTile(1);
    toTile[0][0] = 0.25f;
    toTile[1][1] = 0.25f;
    toTile[2][2] = 0.5f;
    toTile[3] = Vector4(x0 + 0.25f, y0 + 0.25f, 0.5f, 1);
    s.atlas = toTile * s.viewProj;
    l.par.w = static_cast<float>(slot);
    shadows_.push_back(s);
  }
}

void GLScenePass::MakeShadowTargets(int size) {
  if (shadowAtlas_) glDeleteTextures(1, &shadowAtlas_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (stillDepth_) glDeleteRenderbuffers(1, &stillDepth_);
  if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
  shadowSize_ = size;
  for (uint64_t& t : tileSignature_) t = 0;
  for (uint64_t& t : stillSignature_) t = 0;
  glGenTextures(1, &shadowAtlas_);
  glBindTexture(GL_TEXTURE_2D, shadowAtlas_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  ClampLinear();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowAtlas_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glGenRenderbuffers(1, &stillDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, stillDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  glGenFramebuffers(1, &stillFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stillDepth_);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) Debug::LogError("the GL renderer cannot make its shadow map");
}

bool GLScenePass::Moving(const Plain& caster) {
  if (caster.skin) return true;
  auto [it, added] = motion_.try_emplace(caster.model, Motion{*caster.model, frameNumber_, 0});
  Motion& m = it->second;
  if (m.seen != frameNumber_) {
    m.seen = frameNumber_;
    if (m.matrix != *caster.model) {
      m.matrix = *caster.model;
      m.moved = frameNumber_;
    }
  }
  // One seen for the first time counts as still: a level's props are drawn once, not for kStillAfter frames.
  return !added && m.moved > 0 && frameNumber_ - m.moved < kStillAfter;
}

// Every caster's box and parts once a frame, so each shadow tile only tests boxes.
void GLScenePass::CollectCasters() {
  casterBoxes_.clear();
  casterParts_.clear();
  for (MeshRenderer* r : RenderWorld::MeshRenderers().items) {
    if (!r->castShadows || !r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh();
    if (!mesh || mesh->subMeshes.empty() || mesh->vertices.empty()) continue;
    const size_t first = casterParts_.size();
    const int slots = static_cast<int>(r->sharedMaterials.size());
    for (int k = 0; k < mesh->subMeshCount(); ++k) {
      const Material* m = slots > 0 ? r->DrawnMaterial(std::min(k, slots - 1)) : nullptr;
      if (m && (m->IsTransparent() || m->IsSky())) continue;
      casterParts_.push_back({mesh, k, &r->transform()->localToWorldMatrix()});
    }
    if (casterParts_.size() > first) casterBoxes_.push_back({r->bounds(), r, first, casterParts_.size()});
  }
}

void GLScenePass::GatherCasters(const Matrix4& viewProj, std::vector<Plain>& out) const {
  const Frustum f(viewProj);
  out.clear();
  for (const CasterBox& c : casterBoxes_) {
    if (!f.Sees(c.bounds)) continue;
    const SkinPose* skin = SkinOf(c.renderer);  // posed only when some light sees it
    for (size_t i = c.first; i < c.end; ++i) {
      out.push_back(casterParts_[i]);
      out.back().skin = skin;
    }
  }
}

void GLScenePass::DrawShadows() {
  bool begun = false;
  const int half = shadowSize_ / 2;
  auto sign = [](uint64_t h, const Plain& c) {
    const uint64_t version = c.mesh->version();
    h = Fnv(h, &c.mesh, sizeof c.mesh);
    h = Fnv(h, &version, sizeof version);
    h = Fnv(h, &c.submesh, sizeof c.submesh);
    h = Fnv(h, c.model, sizeof *c.model);
    if (c.skin && !c.skin->palette.empty())  // a bent body redraws its tile when its joints move
      h = Fnv(h, c.skin->palette.data(), c.skin->palette.size() * sizeof(Matrix4));
    return h;
  };
  auto draw = [&](std::vector<Plain>& list, const Matrix4& viewProj) {
    glUniformMatrix4fv(shadow_("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUseProgram(shadowSkinned_.id);
    glUniformMatrix4fv(shadowSkinned_("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUseProgram(shadow_.id);
    currentProgram_ = shadow_.id;
    DrawPlain(list, shadowSkinned_);
  };
  if (!shadows_.empty()) CollectCasters();
  for (size_t s = 0; s < shadows_.size(); ++s) {
    const Shadow& sh = shadows_[s];
    GatherCasters(sh.viewProj, casters_);
    still_.clear();
    moving_.clear();
    uint64_t still = Fnv(kFnvStart, &sh.viewProj, sizeof sh.viewProj), moving = kFnvStart;
    for (const Plain& c : casters_) {
      if (Moving(c)) {
        moving_.push_back(c);
        moving = sign(moving, c);
      } else {
        still_.push_back(c);
        still = sign(still, c);
      }
    }
    const uint64_t signature = Fnv(still, &moving, sizeof moving);
    if (signature == tileSignature_[s]) continue;  // nothing moved: the tile holds the same picture
    tileSignature_[s] = signature;
    if (!begun) {
      begun = true;
      glDepthMask(GL_TRUE);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glDisable(GL_CULL_FACE);  // open meshes (planes, leaves) cast too
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 2.f);
      glUseProgram(shadow_.id);
      currentProgram_ = shadow_.id;
    }
    const GLint x = static_cast<GLint>(s % 2) * half, y = static_cast<GLint>(s / 2) * half;
    auto clear = [&](GLuint fbo) {
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glViewport(x, y, half, half);
      glScissor(x, y, half, half);
      glEnable(GL_SCISSOR_TEST);
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    };
    if (moving_.empty()) {  // the still casters alone: straight into the tile
      clear(shadowFbo_);
      draw(still_, sh.viewProj);
      stillSignature_[s] = 0;  // the copy holds nothing of them yet
    } else {
      if (still != stillSignature_[s]) {
        stillSignature_[s] = still;
        clear(stillFbo_);
        draw(still_, sh.viewProj);
      }
      // The still picture into the tile, then what moves over it.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
      glBlitFramebuffer(x, y, x + half, y + half, x, y, x + half, y + half, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      glViewport(x, y, half, half);
      draw(moving_, sh.viewProj);
    }
    ++stats_.shadowTilesDrawn;
  }
  stats_.shadowMaps += static_cast<int>(shadows_.size());
  if (begun) glDisable(GL_POLYGON_OFFSET_FILL);
  // Transforms no caster had for a while (destroyed, or out of every light's reach) are forgotten.
  if (frameNumber_ % 600 == 0)
    for (auto it = motion_.begin(); it != motion_.end();)
      it = frameNumber_ - it->second.seen > 600 ? motion_.erase(it) : std::next(it);
}

void GLScenePass::SetLightUniforms(Program& p, uint64_t mask, int slots, int shadowed) {
  if (slots == 0) return;
  Vector4 pos[kMaxLights], dir[kMaxLights], col[kMaxLights], par[kMaxLights];
  Matrix4 atlas[kMaxShadows];
  Vector4 rect[kMaxShadows], params[kMaxShadows];
  int n = 0;
  for (const bool casts : {true, false})
    for (size_t i = 0; i < lights_.size() && n < slots; ++i) {
      const FrameLight& l = lights_[i];
      if (!(mask >> i & 1) || (l.par.w >= 0) != casts) continue;
      if (n < shadowed) {  // the slot's own copy of its map's place, so the shader indexes by constants
        const Shadow& s = shadows_[static_cast<size_t>(l.par.w)];
        atlas[n] = s.atlas;
        rect[n] = s.rect;
        params[n] = s.params;
      }
      pos[n] = l.pos;
      dir[n] = l.dir;
      col[n] = l.col;
      par[n] = l.par;
      ++n;
    }
  for (; n < slots; ++n) {  // the bucket's spare places: black lights
    pos[n] = Vector4(0, 1, 0, 0);
    dir[n] = Vector4(0, -1, 0, 0);
    col[n] = Vector4(0);
    par[n] = Vector4(0, -3, 1, -1);
  }
  glUniform4fv(p("uLightPos"), slots, glm::value_ptr(pos[0]));
  glUniform4fv(p("uLightDir"), slots, glm::value_ptr(dir[0]));
  glUniform4fv(p("uLightColor"), slots, glm::value_ptr(col[0]));
  glUniform4fv(p("uLightParams"), slots, glm::value_ptr(par[0]));
  if (shadowed > 0) {
    glUniformMatrix4fv(p("uShadowMatrix"), shadowed, GL_FALSE, glm::value_ptr(atlas[0]));
    glUniform4fv(p("uShadowRect"), shadowed, glm::value_ptr(rect[0]));
    glUniform4fv(p("uShadowParams"), shadowed, glm::value_ptr(params[0]));
  }
}

bool GLScenePass::BuildVariant(const Variant& v, Program& p, std::string& error) {
  auto define = [](const char* name, int value) {
    return std::string("#define ") + name + " " + std::to_string(value) + "\n";
  };
  const std::string defines = "#version 330 core\n" + define("LIT", v.lit) + define("LIGHTS", v.lights) +
                              define("NORMAL_MAP", v.normalMap) + define("SHADOWS", v.shadows) +
                              define("SHADOWED", v.shadowed) + define("TEXTURED", v.textured) +
                              define("ROUGHNESS_MAP", v.roughnessMap) + define("CONES", v.cones) +
                              define("FOG", v.fog) + define("BILLBOARD", v.billboard) +
                              define("SKINNED", v.skinned) + define("MAX_JOINTS", kMaxJoints);
  const std::string vertex = defines + kSkinning + kSurfaceVertex;
  const std::string fragment = defines + kToneCurve + kSurfaceFragment + kSurfaceMain;
  if (!LinkProgram(p, vertex.c_str(), fragment.c_str(), error)) {
    error = "the surface shader does not build: " + error;
    return false;
  }
  ++stats_.programsBuilt;
  glUseProgram(p.id);
  glUniform1i(p("uTex"), 0);
  glUniform1i(p("uNormalMap"), 1);
  glUniform1i(p("uRoughnessMap"), 2);
  glUniform1i(p("uShadowAtlas"), 3);
  currentProgram_ = p.id;
  return true;
}

Program& GLScenePass::UseVariant(const Variant& v) {
  Variant key = v;
  key.fog = frame_.fog;
  auto [it, added] = variants_.try_emplace(key.Key());
  Program& p = it->second;
  std::string error;
  if (added && !BuildVariant(key, p, error)) Debug::LogError(error);  // then drawn with no program
  if (currentProgram_ != p.id) {
    glUseProgram(p.id);
    currentProgram_ = p.id;
  }
  if (p.stamp != frame_.stamp) {
    p.stamp = frame_.stamp;
    SetFrameUniforms(p);
  }
  return p;
}

}  // namespace engine::render_backend
