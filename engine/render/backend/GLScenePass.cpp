#include "engine/render/backend/GLScenePass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"
#include "engine/render/backend/GLShaders.h"

namespace engine::render_backend {

namespace {

// Frustum planes (a x + b y + c z + d >= 0 inside) from a view-projection matrix.
struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Sees(const Bounds& b) const {
    for (const Vector4& p : planes) {
      const Vector3 n(p);
      const float r = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
  }
};

}  // namespace

bool GLScenePass::Init(GLResources& res, std::string& error) {
  res_ = &res;
  // The unlit and the one-sun programs now, so a broken shader shows at start-up.
  frame_ = Frame{};
  UseSurface(false);
  frame_.dir = 1;
  UseSurface(true);
  frame_.dir = 0;
  for (const auto& [key, prog] : surfaces_)
    if (!prog.id) {
      error = "the surface shader does not build";
      return false;
    }
  if (!LinkProgram(sky_, gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, error) ||
      !LinkProgram(post_, gl_shaders::kFullscreenVertex, gl_shaders::kPostFragment, error))
    return false;
  glUseProgram(post_.id);
  glUniform1i(post_("uScene"), 0);
  glUseProgram(0);
  currentProgram_ = 0;

  defaultMaterial_ = std::make_shared<Material>("Standard");
  std::string ignored;
  particleMaterial_ =
      std::dynamic_pointer_cast<Material>(Assets::Load(Material::kAssetKind, "Particle", ignored));
  if (!particleMaterial_) particleMaterial_ = std::make_shared<Material>("Particle");
  return true;
}

void GLScenePass::Release() {
  scene_.Release();
  for (Program* p : {&sky_, &post_}) p->Release();
  for (auto& [key, p] : surfaces_) p.Release();
  surfaces_.clear();
}

void GLScenePass::SetFrameUniforms(Camera* cam, const Matrix4& viewProj) {
  Frame& f = frame_;
  f.viewProj = viewProj;
  f.cameraPos = cam->transform()->position();
  ++f.stamp;
  // Directional lights first, then the point and spot lights that reach nearest to the camera.
  std::vector<Light*> lights;
  for (Light* l : RenderWorld::Lights().items)
    if (l->isActiveAndEnabled() && l->intensity > 0) lights.push_back(l);
  auto reach = [&](const Light* l) {
    if (l->type == LightType::Directional) return -1e30f;
    return Math::Distance(l->transform()->position(), f.cameraPos) - l->range;
  };
  std::stable_sort(lights.begin(), lights.end(),
                   [&](const Light* x, const Light* y) { return reach(x) < reach(y); });
  if (lights.size() > static_cast<size_t>(kMaxLights)) lights.resize(kMaxLights);
  // The shader wants them grouped by kind.
  std::stable_partition(lights.begin(), lights.end(),
                        [](const Light* l) { return l->type != LightType::Spot; });
  f.dir = f.point = f.spot = 0;
  int n = 0;
  for (const Light* l : lights) {
    const Transform* t = l->transform();
    f.pos[n] = Vector4(t->position(), 1);
    f.dir4[n] = Vector4(glm::normalize(t->forward()), 0);
    f.col[n] = Vector4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1);
    const float half = glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f);
    f.par[n] = Vector4(std::max(l->range, 1e-3f), std::cos(half), std::cos(half * 0.8f), 0);
    (l->type == LightType::Directional ? f.dir : l->type == LightType::Point ? f.point : f.spot) += 1;
    ++n;
  }
}

Program& GLScenePass::UseSurface(bool lit) {
  const Frame& f = frame_;
  const int key = lit ? (1 << 12) | (f.dir << 8) | (f.point << 4) | f.spot : 0;
  auto it = surfaces_.find(key);
  if (it == surfaces_.end()) {
    Program& made = surfaces_[key];
    const std::string defines = "#version 330 core\n#define LIT " + std::to_string(lit ? 1 : 0) +
                                "\n#define DIR_LIGHTS " + std::to_string(lit ? f.dir : 0) +
                                "\n#define POINT_LIGHTS " + std::to_string(lit ? f.point : 0) +
                                "\n#define SPOT_LIGHTS " + std::to_string(lit ? f.spot : 0) + "\n";
    const std::string fragment = defines + gl_shaders::kSurfaceFragment;
    std::string error;
    if (!LinkProgram(made, gl_shaders::kSurfaceVertex, fragment.c_str(), error)) {
      Debug::LogError("GL renderer: " + error);
      if (made.id) glDeleteProgram(made.id);
      made.id = 0;
    } else {
      glUseProgram(made.id);
      glUniform1i(made("uTex"), 0);
      currentProgram_ = made.id;
    }
    it = surfaces_.find(key);
  }
  Program& p = it->second;
  if (!p.id && key != 0) return UseSurface(false);  // a light set-up that would not build draws unlit
  if (currentProgram_ != p.id) {
    glUseProgram(p.id);
    currentProgram_ = p.id;
  }
  if (p.stamp != f.stamp) {
    p.stamp = f.stamp;
    glUniformMatrix4fv(p("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform1i(p("uFogMode"), RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) + 1 : 0);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(p("uFogColor"), fc.r, fc.g, fc.b);
    glUniform3f(p("uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    if (lit) {
      const Color& a = RenderSettings::ambientLight;
      const float ai = RenderSettings::ambientIntensity;
      glUniform3f(p("uAmbient"), a.r * ai, a.g * ai, a.b * ai);
      const int n = f.dir + f.point + f.spot;
      if (n > 0) {
        glUniform4fv(p("uLightPos[0]"), n, glm::value_ptr(f.pos[0]));
        glUniform4fv(p("uLightDir[0]"), n, glm::value_ptr(f.dir4[0]));
        glUniform4fv(p("uLightColor[0]"), n, glm::value_ptr(f.col[0]));
        glUniform4fv(p("uLightParams[0]"), n, glm::value_ptr(f.par[0]));
      }
    }
  }
  return p;
}

Program& GLScenePass::ApplyMaterial(const Material* m) {
  if (!m) m = defaultMaterial_.get();
  Program& p = UseSurface(m->IsLit());
  const Color c = m->IsSky() ? Color(1, 1, 1, 1) : m->color();
  glUniform4f(p("uColor"), c.r, c.g, c.b, c.a);
  const Color e = m->GetColor("_EmissionColor");
  glUniform3f(p("uEmission"), e.r, e.g, e.b);
  glUniform1i(p("uAlphaFromRed"), 0);
  glActiveTexture(GL_TEXTURE0);
  const auto tex = m->mainTexture();
  glBindTexture(GL_TEXTURE_2D, res_->TextureGpu(tex.get()));
  return p;
}

void GLScenePass::DrawSubmesh(MeshRenderer* r, const Mesh* mesh, int submesh, const Material* m) {
  const GpuMesh& g = res_->MeshGpu(mesh);
  const Matrix4& model = r->transform()->localToWorldMatrix();
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  Program& p = ApplyMaterial(m);
  glUniformMatrix4fv(p("uModel"), 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(p("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normal));
  glBindVertexArray(g.vao);
  const SubMesh& sm = mesh->subMeshes[static_cast<size_t>(submesh)];
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(sm.indexStart) * sizeof(uint32_t)));
}

void GLScenePass::DrawText(TextMesh* t) {
  const TextMesh::Geometry geo = t->BuildGeometry();
  if (geo.glyphs.empty()) return;
  const GpuAtlas& atlas = res_->AtlasGpu(geo.atlasPage);  // after the layout: it may have added glyphs
  const float vScale = atlas.height > 0 ? geo.atlasSize.y / static_cast<float>(atlas.height) : 1.f;
  scratch_.clear();
  const Vector3 n(0, 0, -1);
  const Color white(1, 1, 1, 1);
  for (const TextMesh::Glyph& g : geo.glyphs) {
    const float u0 = g.uv.x, u1 = g.uv.x + g.uv.width;
    const float v0 = g.uv.y * vScale, v1 = (g.uv.y + g.uv.height) * vScale;  // v0 is the glyph's top
    const SurfaceVertex bl = MakeVertex(g.corners[0], n, u0, v1, white),
                        tl = MakeVertex(g.corners[1], n, u0, v0, white),
                        tr = MakeVertex(g.corners[2], n, u1, v0, white),
                        br = MakeVertex(g.corners[3], n, u1, v1, white);
    scratch_.insert(scratch_.end(), {bl, tl, tr, bl, tr, br});
  }
  Program& p = UseSurface(false);
  const Matrix4& model = t->transform()->localToWorldMatrix();
  glUniformMatrix4fv(p("uModel"), 1, GL_FALSE, glm::value_ptr(model));
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  glUniformMatrix3fv(p("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(p("uColor"), t->color.r, t->color.g, t->color.b, t->color.a);
  glUniform3f(p("uEmission"), 0, 0, 0);
  glUniform1i(p("uAlphaFromRed"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas.id);
  res_->DrawDynamic(scratch_);
}

void GLScenePass::DrawParticles(ParticleSystem* ps, Camera* cam) {
  if (ps->particles().empty()) return;
  const Transform* ct = cam->transform();
  const Vector3 right = ct->right(), up = ct->up(), fwd = ct->forward(), camPos = ct->position();
  struct Item {
    float depth;
    Vector3 pos;
    const ParticleSystem::Particle* p;
  };
  std::vector<Item> items;
  items.reserve(ps->particles().size());
  for (const auto& p : ps->particles()) {
    const Vector3 w = ps->WorldPosition(p);
    items.push_back({glm::dot(w - camPos, fwd), w, &p});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  scratch_.clear();
  const Vector3 n = -fwd;
  for (const Item& it : items) {
    const float h = it.p->size * 0.5f;
    const Vector3 r = right * h, u = up * h;
    const Color& c = it.p->color;
    const SurfaceVertex bl = MakeVertex(it.pos - r - u, n, 0, 0, c),
                        tl = MakeVertex(it.pos - r + u, n, 0, 1, c),
                        tr = MakeVertex(it.pos + r + u, n, 1, 1, c),
                        br = MakeVertex(it.pos + r - u, n, 1, 0, c);
    scratch_.insert(scratch_.end(), {bl, tl, tr, bl, tr, br});
  }
  const Material* m = ps->material ? ps->material.get() : particleMaterial_.get();
  Program& p = ApplyMaterial(m);
  const Matrix4 identity(1);
  glUniformMatrix4fv(p("uModel"), 1, GL_FALSE, glm::value_ptr(identity));
  const glm::mat3 normal(1);
  glUniformMatrix3fv(p("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normal));
  res_->DrawDynamic(scratch_);
}

void GLScenePass::DrawSky(const Matrix4& view, const Matrix4& proj) {
  const Material* m = RenderSettings::skybox.get();
  Program& p = sky_;
  glUseProgram(p.id);
  currentProgram_ = p.id;
  const Matrix4 rotationOnly = Matrix4(glm::mat3(view));
  const Matrix4 inv = glm::inverse(proj * rotationOnly);
  glUniformMatrix4fv(p("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  const Color tint = m->GetColor("_SkyTint"), ground = m->GetColor("_GroundColor");
  glUniform4f(p("uTint"), tint.r, tint.g, tint.b, tint.a);
  glUniform4f(p("uGround"), ground.r, ground.g, ground.b, ground.a);
  glUniform1f(p("uExposure"), m->GetFloat("_Exposure"));
  glUniform1i(p("uMode"), m->GetInt("SkyMode"));
  glUniform1f(p("uSunSize"), m->GetFloat("_SunSize"));
  // The sun is the brightest enabled directional light.
  const Light* sun = nullptr;
  for (const Light* l : RenderWorld::Lights().items)
    if (l->type == LightType::Directional && l->isActiveAndEnabled() &&
        (!sun || l->intensity > sun->intensity))
      sun = l;
  const Vector3 toSun = sun ? -glm::normalize(sun->transform()->forward()) : Vector3(0, 1, 0);
  const float si = sun ? std::min(sun->intensity, 1.5f) : 0.f;
  glUniform3fv(p("uToSun"), 1, glm::value_ptr(toSun));
  if (sun)
    glUniform3f(p("uSunColor"), sun->color.r * si, sun->color.g * si, sun->color.b * si);
  else
    glUniform3f(p("uSunColor"), 0, 0, 0);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  res_->DrawFullscreen();
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

void GLScenePass::DrawCamera(Camera* cam, bool clearAll) {
  const Matrix4 view = cam->worldToCameraMatrix();
  const Matrix4 proj = cam->projectionMatrix();
  const Matrix4 viewProj = proj * view;
  const Vector3 camPos = cam->transform()->position();
  const Vector3 camFwd = cam->transform()->forward();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our triangles run clockwise seen from their front
  glDisable(GL_BLEND);

  const bool sky = cam->clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox &&
                   RenderSettings::skybox->IsSky();
  switch (cam->clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const Color& b = cam->backgroundColor;
      glClearColor(b.r, b.g, b.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      if (clearAll) glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }

  SetFrameUniforms(cam, viewProj);
  const Frustum frustum(viewProj);
  blended_.clear();

  // Opaque geometry, nearest first so hidden surfaces fail the depth test before they are shaded.
  opaque_.clear();
  for (MeshRenderer* r : RenderWorld::MeshRenderers().items) {
    if (!r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh();
    if (!mesh || mesh->subMeshes.empty() || mesh->vertices.empty()) continue;
    const Bounds b = r->bounds();
    if (!frustum.Sees(b)) continue;
    const int slots = static_cast<int>(r->sharedMaterials.size());
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const Material* m = slots > 0 ? r->DrawnMaterial(std::min(s, slots - 1)) : nullptr;
      if (m && m->IsTransparent()) {
        Blended e;
        e.kind = Blended::kMesh;
        e.distance = glm::dot(b.center - camPos, camFwd);
        e.renderer = r;
        e.submesh = s;
        e.material = m;
        blended_.push_back(e);
        continue;
      }
      opaque_.push_back({glm::dot(b.center - camPos, camFwd) - glm::length(b.extents), r, s, m});
    }
  }
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const Opaque& a, const Opaque& b) { return a.distance < b.distance; });
  for (const Opaque& o : opaque_) DrawSubmesh(o.renderer, o.renderer->mesh(), o.submesh, o.material);

  if (sky) DrawSky(view, proj);

  // Blended things, back to front.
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
  for (const Blended& e : blended_) {
    if (e.kind == Blended::kMesh) {
      glEnable(GL_CULL_FACE);
      DrawSubmesh(e.renderer, e.renderer->mesh(), e.submesh, e.material);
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

void GLScenePass::PostProcess(const PostProcessing& pp, const Target& out) {
  glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
  glViewport(0, 0, out.width, out.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  Program& p = post_;
  glUseProgram(p.id);
  currentProgram_ = p.id;
  glUniform1f(p("uExposure"), pp.exposure);
  glUniform1f(p("uContrast"), pp.contrast);
  glUniform1f(p("uSaturation"), pp.saturation);
  glUniform4f(p("uTint"), pp.tint.r, pp.tint.g, pp.tint.b, pp.tint.a);
  glUniform1f(p("uVignette"), pp.vignette);
  glUniform4f(p("uVignetteColor"), pp.vignetteColor.r, pp.vignetteColor.g, pp.vignetteColor.b, 1);
  glUniform1f(p("uAspect"), static_cast<float>(out.width) / static_cast<float>(out.height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  res_->DrawFullscreen();
}

void GLScenePass::Render(const Target& out) {
  const int width = out.width, height = out.height;
  const std::vector<Camera*> cameras = Camera::allCameras();
  // The grade of the camera drawn last applies to the whole picture.
  const PostProcessing* pp = nullptr;
  if (!cameras.empty()) {
    const PostProcessing* c = cameras.back()->GetComponent<PostProcessing>();
    if (c && c->isActiveAndEnabled()) pp = c;
  }
  if (pp && !scene_.Ensure(width, height)) pp = nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, (pp ? scene_ : out).fbo);
  glViewport(0, 0, width, height);
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(cameras[i], i == 0);
  if (pp) PostProcess(*pp, out);
  glBindVertexArray(0);
  glUseProgram(0);
  currentProgram_ = 0;
}

}  // namespace engine::render_backend
