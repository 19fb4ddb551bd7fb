/*
 * Renders the scene of each camera into an off-screen picture, then copies that picture, graded if
 * asked, into a window or other target. Init must succeed first; after that Render runs once a
 * frame, and Compose may follow it for as many targets as needed. For each camera, BeginCamera
 * fills frame_ and draws the shadows, GatherOpaque sorts the visible meshes into lists, and the
 * draw methods consume those lists in a fixed order. The passes share instances_, which is
 * refilled for each batch, and currentProgram_, which mirrors the program bound in GL and has to
 * be kept in step with glUseProgram. Each pass also puts back the depth, colour mask and culling
 * state that the next one relies on.
 */
#include "engine/render/backend/GLScenePass.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Skin.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/GLFrustum.h"
#include "engine/render/backend/GLPassTimer.h"
#include "engine/render/backend/GLShaders.h"

namespace engine::render_backend {

namespace {

// Whether sampling the picture can give anything but white (a missing one is bound as white).
bool Varies(const Texture* t) {
  // Four bytes a pixel are expected, so a 2x2 picture needs 16. With fewer it counts as broken,
  // and the variant then does without its texture read.
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    return false;
  const uint8_t* p = t->pixels.data();
  // The AND of the four channels is 255 only when all of them are. A single white opaque pixel is
  // therefore plain, while a picture of several pixels counts as varying without a look at its
  // contents.
  return t->width * t->height > 1 || (p[0] & p[1] & p[2] & p[3]) != 255;
}

}  // namespace

// Returns false at the first program that fails, with the reason in error; what was built before
// it stays until Release.
bool GLScenePass::Init(GLResources& res, std::string& error) {
  res_ = &res;
  // A few unlike variants at start-up, so a fault in the surface shader stops the program there; the
  // others are built as draws first need them.
  Variant full{true, 8, true, 4};
  full.shadowed = kMaxShadows;
  full.roughnessMap = 2;
  full.cones = true;
  full.fog = 1;
  Variant bare{true, 1};
  bare.textured = false;
  bare.skinned = true;
  bare.fog = 3;
  Variant sprite{true, 2};
  sprite.billboard = true;
  sprite.fog = 2;
  sprite.roughnessMap = 1;
  // Each program is stored under its variant's key, the same key that the items carry later for
  // sorting.
  for (const Variant& v : {Variant{}, full, bare, sprite})
    if (!BuildVariant(v, variants_[v.Key()], error)) return false;
  glUseProgram(0);
  // GLSL accepts nothing but comments and blanks before its version line, so that line leads and
  // the shared chunks come after it.
  const std::string sky =
      std::string("#version 330 core\n") + kToneCurve + kSkyFragment;
  const std::string fogged = std::string("#version 330 core\n") + kToneCurve + kFoggedFragment;
  auto plain = [](bool skinned) {
    return std::string("#version 330 core\n#define SKINNED ") + (skinned ? "1" : "0") + "\n#define MAX_JOINTS " +
           std::to_string(kMaxJoints) + "\n" + kSkinning + kShadowVertex;
  };
  // The strings made by plain are temporaries that live until the whole condition is evaluated, so
  // their c_str pointers hold for the calls. Shadow and depth programs share their sources but are
  // separate objects, so each keeps its own uniforms.
  if (!LinkProgram(sky_, kSkyVertex, sky.c_str(), error) ||
      !LinkProgram(post_, kScreenQuadVertex, kPostFragment, error) ||
      !LinkProgram(copy_, kScreenQuadVertex, kCopyFragment, error) ||
      !LinkProgram(shadow_, plain(false).c_str(), kShadowFragment, error) ||
      !LinkProgram(shadowSkinned_, plain(true).c_str(), kShadowFragment, error) ||
      !LinkProgram(depth_, plain(false).c_str(), kShadowFragment, error) ||
      !LinkProgram(depthSkinned_, plain(true).c_str(), kShadowFragment, error) ||
      !LinkProgram(fogged_, plain(false).c_str(), fogged.c_str(), error) ||
      !LinkProgram(foggedSkinned_, plain(true).c_str(), fogged.c_str(), error))
    return false;
  // A sampler's unit is stored in the program object, so setting it once here lasts for every
  // later picture pass.
  glUseProgram(post_.id);
  glUniform1i(post_("uScene"), 0);
  glUseProgram(copy_.id);
  glUniform1i(copy_("uScene"), 0);
  glUseProgram(0);
  currentProgram_ = 0;

  // Stands in wherever a renderer has no material for a submesh.
  defaultMaterial_ = std::make_shared<Material>("Standard");
  std::string ignored;
  particleMaterial_ =
      std::dynamic_pointer_cast<Material>(Assets::Load(Material::kAssetKind, "Particle", ignored));
  if (!particleMaterial_) particleMaterial_ = std::make_shared<Material>("Particle");
  return true;
}

// Deletes GL objects, so the context must still be current, and res_ must still be usable because
// the particle buffers go back through it.
void GLScenePass::Release() {
  scene_.Release();
  graded_.Release();
  for (Program* p : {&sky_, &post_, &copy_, &shadow_, &fogged_, &shadowSkinned_, &foggedSkinned_, &depth_, &depthSkinned_}) p->Release();
  for (auto& [key, p] : variants_) p.Release();
  variants_.clear();
  for (auto& [t, c] : texts_) DeleteText(c);
  texts_.clear();
  for (auto& [t, c] : particles_) res_->Delete(c.buffer);
  particles_.clear();
  if (shadowAtlas_) glDeleteTextures(1, &shadowAtlas_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (stillDepth_) glDeleteRenderbuffers(1, &stillDepth_);
  if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
  // With the names at zero, a second call finds nothing to delete here.
  shadowAtlas_ = shadowFbo_ = stillDepth_ = stillFbo_ = 0;
  motion_.clear();
  shadowSize_ = 0;
}

// Writes what stays the same for a whole camera into p, which must be the program in use because
// glUniform acts on the current one.
void GLScenePass::SetFrameUniforms(Program& p) {
  const Frame& f = frame_;
  const RenderSettings& rs = RenderSettings::Current();
  glUniformMatrix4fv(p("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniform1f(p("uExposure"), f.exposure);
  glUniform3fv(p("uFogColor"), 1, glm::value_ptr(Linear(rs.fogColor)));
  // The first two fog values describe a line over distance, x * d + y, that is 1 at the start and
  // 0 at the end. With start 10 and end 50 the span is 40, x is -0.025 and y is 1.25, so distance
  // 30 gives 0.5. The lower bound keeps equal or reversed distances from dividing by zero.
  const float span = std::max(rs.fogEndDistance - rs.fogStartDistance, 1e-4f);
  glUniform3f(p("uFogParams"), -1 / span, rs.fogEndDistance / span, rs.fogDensity);
  glUniform3fv(p("uCameraPos"), 1, glm::value_ptr(f.cameraPos));
  glUniform3fv(p("uBillboardRight"), 1, glm::value_ptr(f.cameraRight));
  glUniform3fv(p("uBillboardUp"), 1, glm::value_ptr(f.cameraUp));
  glUniform3fv(p("uAmbient"), 1, glm::value_ptr(Linear(rs.ambientLight) * rs.ambientIntensity));
}

// Picks the cheapest program that can still draw m under these lights. GatherOpaque uses the key
// for sorting and DrawItems calls this again for the draw, so both must get the same answer from
// the same material, mask and skin.
GLScenePass::Variant GLScenePass::VariantFor(const Material* m, uint64_t lights, bool skinned) const {
  Variant v;
  v.lit = m->IsLit();
  v.skinned = skinned;
  v.textured = m->IsSky() || Varies(m->surface().mainTexture);
  // Unlit surfaces leave every light, shadow and map field at its default, so they share programs
  // whatever lights reach them.
  if (!v.lit) return v;
  int n = 0;
  // Each step clears the lowest set bit, so the loop runs once per light: 10110 becomes 10100,
  // then 10000, then 0, and n is 3.
  for (uint64_t k = lights; k; k &= k - 1) ++n;
  v.lights = n;  // each slot costs a whole light, so there are never spare ones
  v.shadowed = ShadowsIn(lights);
  v.shadows = v.shadowed > 0 ? (QualitySettings::Current().softShadows ? 4 : 1) : 0;
  // Bit i of the mask stands for lights_[i], so the list cannot grow past the mask's 64 bits. One
  // light with par.y above -2 is enough to turn cones on for the whole variant.
  for (size_t i = 0; i < lights_.size(); ++i) v.cones |= (lights >> i & 1) && lights_[i].par.y > -2;
  const Texture *normal = m->surface().normalMap, *rough = m->surface().roughnessMap;
  // Skinned meshes are drawn without normal maps, which also rules out the packed roughness below.
  v.normalMap = !skinned && QualitySettings::Current().normalMaps && normal != nullptr;
  // 2 means that roughness is read from one texture packed with the normal map, 1 that it has a
  // texture of its own, and the default that the material's single number is used alone.
  if (Varies(rough)) v.roughnessMap = v.normalMap && GLResources::Packable(normal, rough) ? 2 : 1;
  return v;
}

// Binds the variant's program and loads the material into it. v must come from VariantFor with the
// same material, since it decides which maps are bound. Unit 0 holds the main texture, 1 the
// normal map or packed pair, 2 a separate roughness map; unit 3 is left alone because BeginCamera
// keeps the shadow atlas there.
Program& GLScenePass::ApplyMaterial(const Material* m, const Variant& v) {
  Program& p = UseVariant(v);
  const Material::Surface& s = m->surface();
  const Color c = m->IsSky() ? Color(1, 1, 1, 1) : s.color;
  const Vector3 lc = Linear(c);
  glUniform4f(p("uColor"), lc.x, lc.y, lc.z, c.a);
  glUniform3fv(p("uEmission"), 1, glm::value_ptr(Linear(s.emission)));
  // Uniforms stay with the program between draws, so this is written each time rather than
  // trusting what the last draw left.
  glUniform1i(p("uAlphaFromRed"), 0);
  glUniform2f(p("uTiling"), s.tiling, s.tiling);
  glUniform1f(p("uWorldUV"), s.worldUV);
  glActiveTexture(GL_TEXTURE0);
  res_->TextureGpu(s.mainTexture);
  if (v.lit) {
    glUniform1f(p("uRoughness"), s.roughness);
    glUniform1f(p("uMetallic"), s.metallic);
    if (v.roughnessMap == 1) {
      glActiveTexture(GL_TEXTURE2);
      res_->TextureGpu(s.roughnessMap);
    }
    if (v.normalMap) {
      glUniform1f(p("uNormalStrength"), s.normalStrength);
      glActiveTexture(GL_TEXTURE1);
      if (v.roughnessMap == 2)
        res_->PackedGpu(s.normalMap, s.roughnessMap);
      else
        res_->TextureGpu(s.normalMap, res_->flatNormal());
    }
    // Later texture binds go to whichever unit is active, so unit 0 is made active again.
    glActiveTexture(GL_TEXTURE0);
  }
  return p;
}

// Opaque items: grouped by program, material, mesh and light set, each group one instanced call, in
// that order so a run of groups sets its program and material once. The depth pass has already laid
// down the nearest surfaces, so the order costs no shading of hidden ones.
void GLScenePass::DrawItems(std::vector<Item>& items) {
  if (items.empty()) return;
  // The fields compared here must be those that decide a group below, or equal items would not end
  // up side by side and would cost extra draws.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.variant != b.variant) return a.variant < b.variant;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    return a.lights < b.lights;
  });
  struct Group {
    size_t first, count;
  };
  std::vector<Group> groups;
  instances_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    // Skinned items never merge, because each needs its own joints in the uniforms. Three rigid
    // items that agree in all five fields followed by two skinned ones make three groups, with
    // counts 3, 1 and 1.
    const bool same = i > 0 && groups.back().count > 0 && !it.skin && !items[i - 1].skin &&
                      it.variant == items[i - 1].variant &&
                      it.material == items[i - 1].material && it.mesh == items[i - 1].mesh &&
                      it.submesh == items[i - 1].submesh && it.lights == items[i - 1].lights;
    if (!same) groups.push_back({i, 0});
    groups.back().count++;
    // Filled in sorted order, so an item's index is also its matrix's index and g.first can serve
    // as the first instance of the group.
    instances_.push_back(it.renderer->transform()->localToWorldMatrix());
  }
  res_->UploadInstances(instances_);
  const Material* lastMaterial = nullptr;
  int lastVariant = -1;
  uint64_t lastLights = 0;
  for (const Group& g : groups) {
    const Item& it = items[g.first];
    const Material* m = it.material ? it.material : defaultMaterial_.get();
    const Variant v = VariantFor(m, it.lights, it.skin != nullptr);
    const bool sameState = m == lastMaterial && v.Key() == lastVariant;
    Program& p = sameState ? UseVariant(v) : ApplyMaterial(m, v);
    // Light uniforms belong to the program, so they are loaded again after any change of material
    // or variant, even when the light set is the same. Only a run with the same material, variant
    // and lights skips this.
    if (v.lit && !(sameState && it.lights == lastLights)) SetLightUniforms(p, it.lights, v.lights, v.shadowed);
    lastMaterial = m;
    lastVariant = v.Key();
    lastLights = it.lights;
    if (it.skin) SetJoints(p, *it.skin);
    const GpuMesh& gm = res_->MeshGpu(it.mesh);
    res_->BindInstances(gm, g.first);
    const SubMesh& sm = it.mesh->subMeshes[static_cast<size_t>(it.submesh)];
    // With an element buffer bound, the pointer argument is a byte offset into it: an indexStart
    // of 300 becomes 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(sm.indexStart) * sizeof(uint32_t)),
                            static_cast<GLsizei>(g.count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(g.count);
  }
}

// Draws a list that needs no materials, for the depth and fogged passes. The caller must have the
// rigid program in use and recorded in currentProgram_, and must have set the uniforms of both
// programs, since this only switches between them and sets joints.
void GLScenePass::DrawPlain(std::vector<Plain>& list, Program& skinned) {
  // The rigid ones first, by mesh; then the skinned ones.
  std::sort(list.begin(), list.end(), [](const Plain& a, const Plain& b) {
    // When just one of the two is skinned, a goes first exactly if b is the skinned one. The
    // program therefore changes at most once on the way through the list.
    if ((a.skin != nullptr) != (b.skin != nullptr)) return b.skin != nullptr;
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.submesh < b.submesh;
  });
  instances_.clear();
  for (const Plain& c : list) instances_.push_back(*c.model);
  res_->UploadInstances(instances_);
  const GLuint rigid = currentProgram_;
  // i is the start of a run and j its end. Meshes A, A, B and two skinned ones give runs of 2, 1,
  // 1 and 1, and i also names the run's first matrix.
  for (size_t i = 0; i < list.size();) {
    size_t j = i + 1;
    if (list[i].skin) {
      if (currentProgram_ != skinned.id) {
        glUseProgram(skinned.id);
        currentProgram_ = skinned.id;
      }
      SetJoints(skinned, *list[i].skin);
    } else {
      while (j < list.size() && !list[j].skin && list[j].mesh == list[i].mesh && list[j].submesh == list[i].submesh)
        ++j;
    }
    const GpuMesh& g = res_->MeshGpu(list[i].mesh);
    res_->BindInstances(g, i);
    const SubMesh& sm = list[i].mesh->subMeshes[static_cast<size_t>(list[i].submesh)];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(sm.indexStart) * sizeof(uint32_t)),
                            static_cast<GLsizei>(j - i));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(j - i);
    i = j;
  }
  // Leaves the caller's program bound, as it was on entry.
  if (currentProgram_ != rigid) {
    glUseProgram(rigid);
    currentProgram_ = rigid;
  }
}

// Needs a skybox material to be set; DrawCamera checks that before calling. Runs after the opaque
// passes, so the depth test drops the sky wherever a surface already lies.
void GLScenePass::DrawSky(const Matrix4& view, const Matrix4& proj) {
  const Material* m = RenderSettings::Current().skybox.get();
  Program& p = sky_;
  glUseProgram(p.id);
  currentProgram_ = p.id;
  // Keeping only the rotation leaves out the camera's position, so the sky never shifts as the
  // camera moves.
  const Matrix4 rotationOnly = Matrix4(glm::mat3(view));
  const Matrix4 inv = glm::inverse(proj * rotationOnly);
  glUniformMatrix4fv(p("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  const Color tint = m->GetColor("_SkyTint"), ground = m->GetColor("_GroundColor");
  glUniform4f(p("uTint"), tint.r, tint.g, tint.b, tint.a);
  glUniform4f(p("uGround"), ground.r, ground.g, ground.b, ground.a);
  glUniform1f(p("uSkyExposure"), m->GetFloat("_Exposure"));
  glUniform1f(p("uExposure"), frame_.exposure);
  glUniform1i(p("uMode"), m->GetInt("SkyMode"));
  const float sunSize = m->GetFloat("_SunSize");
  // Cosines of an outer and an inner angle around the sun. A size of 0.1 gives 0.06 and 0.05
  // radians, or about 0.99820 and 0.99875. The angles stop at pi, beyond which the cosine would
  // rise again.
  glUniform2f(p("uSunEdge"), std::cos(std::min(sunSize * 0.6f, 3.14159265f)), std::cos(std::min(sunSize * 0.5f, 3.14159265f)));
  // The sun is the brightest enabled directional light.
  const Light* sun = nullptr;
  // The comparison is strict, so of two equally bright lights the first in the list stays the sun.
  for (const Light* l : RenderWorld::Lights().items)
    if (l->type == LightType::Directional && l->isActiveAndEnabled() &&
        (!sun || l->intensity > sun->intensity))
      sun = l;
  // A light shines along its forward axis, so the sun stands the opposite way. Without one the
  // direction is straight up and the colour below is black.
  const Vector3 toSun = sun ? -glm::normalize(sun->transform()->forward()) : Vector3(0, 1, 0);
  const float si = sun ? std::min(sun->intensity, 1.5f) : 0.f;
  glUniform3fv(p("uToSun"), 1, glm::value_ptr(toSun));
  glUniform3fv(p("uSunColor"), 1, glm::value_ptr(sun ? Linear(sun->color) * si : Vector3(0)));
  // A fragment exactly at the cleared depth fails GL_LESS, so the test is loosened for the sky and
  // then set back for the blended pass.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  res_->DrawFullscreen();
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

// The order matters: FogIsBackground reads the exposure and fogCutoff set just before it, and
// shadows are planned after the lights have been gathered.
void GLScenePass::BeginCamera(Camera* cam) {
  const Transform* ct = cam->transform();
  frame_.view = cam->worldToCameraMatrix();
  frame_.proj = cam->projectionMatrix();
  frame_.viewProj = frame_.proj * frame_.view;
  frame_.cameraPos = ct->position();
  frame_.cameraForward = ct->forward();
  frame_.cameraRight = ct->right();
  frame_.cameraUp = ct->up();
  const PostProcessing* grade = cam->GetComponent<PostProcessing>();
  frame_.exposure = grade && grade->isActiveAndEnabled() ? grade->exposure : 1.f;
  frame_.fogCutoff = FogCutoff();
  frame_.fogIsBackground = FogIsBackground(cam);
  const RenderSettings& rs = RenderSettings::Current();
  // 0 means no fog, and otherwise it is the mode plus one, so that the first mode is not mistaken
  // for none.
  frame_.fog = rs.fog ? static_cast<int>(rs.fogMode) + 1 : 0;
  // A new stamp tells each program that the camera uniforms it holds are out of date.
  ++frame_.stamp;

  GatherLights(cam);
  // Shadows are drawn into a frame buffer and viewport of their own, so the caller's are noted
  // here and put back afterwards.
  GLint viewport[4];
  GLint fbo = 0;
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
  PlanShadows(cam);
  DrawShadows();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (!shadows_.empty()) {
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadowAtlas_);
    glActiveTexture(GL_TEXTURE0);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // glClear obeys the depth mask, so this also has to be on before Clear runs.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our triangles run clockwise seen from their front
  glDisable(GL_BLEND);
}

void GLScenePass::Clear(const Camera* cam, bool clearAll) {
  switch (cam->clearFlags) {
    case CameraClearFlags::Skybox:
    // Skybox clears the colour too, so the background colour shows when no usable sky material is
    // set.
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
      // The first camera would otherwise be tested against the depth left from the previous frame;
      // later cameras with this flag keep the depth of those before them.
      if (clearAll) glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }
}

// Distance from which a surface shows nothing but fog, infinite when there is no such point.
float GLScenePass::FogCutoff() {
  constexpr float kNever = std::numeric_limits<float>::infinity();
  if (!RenderSettings::Current().fog) return kNever;
  // Exponential fog never reaches zero: past a 4096th of the surface's colour left, nothing shows.
  const float lost = std::log(4096.f), d = RenderSettings::Current().fogDensity;
  switch (RenderSettings::Current().fogMode) {
    case FogMode::Linear:
      return RenderSettings::Current().fogEndDistance;
    // log(4096) is about 8.32, so a density of 0.02 gives 416 units here and, with the square
    // root, about 144 in the squared mode. A density of zero or less never hides anything.
    case FogMode::Exponential:
      return d > 0 ? lost / d : kNever;
    case FogMode::ExponentialSquared:
      return d > 0 ? std::sqrt(lost) / d : kNever;
  }
  return kNever;
}

// The 8-bit value the fogged shader writes for a linear colour channel: its tone curve, then its fitted
// sRGB encoding, the same sums on the CPU.
static int FoggedByte(float linear, float exposure) {
  float c = linear * exposure;
  constexpr float k = 0.6f;
  // Values up to 0.6 pass unchanged; above that they bend towards 1 without reaching it, starting
  // at the same slope so no edge shows. An input of 1 gives 0.6 + 0.4 * (1 - exp(-1)), about
  // 0.853.
  if (c >= k) c = k + (1 - k) * (1 - std::exp(-(c - k) / (1 - k)));
  c = std::clamp(c, 0.f, 1.f);
  const float s1 = std::sqrt(c), s2 = std::sqrt(s1), s3 = std::sqrt(s2);
  // The three weights add up to 1, so full white stays at 255. Any change to the shader's curve
  // has to be made here as well, or FogIsBackground compares against the wrong colour.
  const float e = std::clamp(0.585122381f * s1 + 0.783140355f * s2 - 0.368262736f * s3, 0.f, 1.f);
  return static_cast<int>(std::lround(e * 255));
}

// True when fully fogged surfaces would look just like the cleared background, in which case
// GatherOpaque does not draw them at all.
bool GLScenePass::FogIsBackground(const Camera* cam) const {
  const RenderSettings& rs = RenderSettings::Current();
  if (!rs.fog || !std::isfinite(frame_.fogCutoff)) return false;
  // A skybox camera without a usable sky counts as solid, since Clear fills it with the background
  // colour and DrawCamera then draws no sky.
  const bool solid = cam->clearFlags == CameraClearFlags::SolidColor ||
                     (cam->clearFlags == CameraClearFlags::Skybox && !(rs.skybox && rs.skybox->IsSky()));
  if (!solid) return false;
  const Vector3 fog = Linear(rs.fogColor);
  const Color& b = cam->backgroundColor;
  const float background[3] = {b.r, b.g, b.b};
  for (int k = 0; k < 3; ++k) {
    const int want = static_cast<int>(std::lround(std::clamp(background[k], 0.f, 1.f) * 255));
    // One step of difference per channel is accepted: for a background of 128 the fog may come out
    // as 127, 128 or 129.
    if (std::abs(FoggedByte(fog[k], frame_.exposure) - want) > 1) return false;
  }
  return true;
}

// Sorts what the camera sees into opaque_, foggedItems_ and blended_, clearing all three first. It
// reads frame_ and the gathered lights, so BeginCamera must have run for this camera.
void GLScenePass::GatherOpaque() {
  const Frustum frustum(frame_.viewProj);
  const Vector3 camPos = frame_.cameraPos, camFwd = frame_.cameraForward;
  blended_.clear();
  opaque_.clear();
  foggedItems_.clear();
  for (MeshRenderer* r : RenderWorld::MeshRenderers().items) {
    if (!r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh();
    if (!mesh || mesh->subMeshes.empty() || mesh->vertices.empty()) continue;
    const Bounds b = r->bounds();
    if (!frustum.Sees(b)) continue;
    const float distance = glm::dot(b.center - camPos, camFwd);
    // Wholly past the fog's end, every pixel is the fog's colour, whatever its material.
    const bool lost = distance - glm::dot(b.extents, glm::abs(camFwd)) >= frame_.fogCutoff;
    int n = 0;
    const uint64_t mask = lost ? 0 : LightsReaching(b, n);
    const int slots = static_cast<int>(r->sharedMaterials.size());
    const SkinPose* skin = SkinOf(r);
    bool fogged = false;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      // With fewer materials than submeshes the last one is repeated: three submeshes and two
      // materials use 0, 1, 1.
      const Material* m = slots > 0 ? r->DrawnMaterial(std::min(s, slots - 1)) : nullptr;
      const Material* drawn = m ? m : defaultMaterial_.get();
      if (lost && !drawn->IsTransparent()) {
        // Keeps the matrix's address and not a copy, so transforms must stay put until the list is
        // drawn.
        if (!frame_.fogIsBackground) foggedItems_.push_back({mesh, s, &r->transform()->localToWorldMatrix(), skin});
        fogged = true;
        continue;
      }
      // The material may be null here and is replaced by the default at the draw. Unlit items get
      // an empty light mask, so that different lights around them do not split their groups.
      Item it{m, mesh, s, drawn->IsLit() ? mask : 0, VariantFor(drawn, mask, skin != nullptr).Key(), r,
              skin};
      if (m && m->IsTransparent()) {
        Blended e;
        e.kind = Blended::kMesh;
        e.distance = distance;
        e.item = it;
        blended_.push_back(e);
        continue;
      }
      opaque_.push_back(it);
    }
    // Adds one per renderer, not per submesh, and also counts those left undrawn because the
    // background already matches.
    stats_.fogged += fogged;
  }
}

void GLScenePass::DrawFogged() {
  if (foggedItems_.empty()) return;
  Program& p = fogged_;
  glUseProgram(p.id);
  currentProgram_ = p.id;
  glUniformMatrix4fv(p("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
  glUniform1f(p("uExposure"), frame_.exposure);
  glUniform3fv(p("uFogColor"), 1, glm::value_ptr(Linear(RenderSettings::Current().fogColor)));
  // DrawPlain may switch to the skinned program, so its uniforms are set now as well; the rigid
  // one is bound again last because DrawPlain expects it.
  Program& k = foggedSkinned_;
  glUseProgram(k.id);
  glUniformMatrix4fv(k("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
  glUniform1f(k("uExposure"), frame_.exposure);
  glUniform3fv(k("uFogColor"), 1, glm::value_ptr(Linear(RenderSettings::Current().fogColor)));
  glUseProgram(p.id);
  DrawPlain(foggedItems_, k);
}

// The opaque surfaces' depth alone first, so the lit pass after it shades each pixel once: the software
// rasteriser spends nearly all of a frame in that pass's shader, and a depth-only pass costs little.
void GLScenePass::DrawDepth() {
  if (opaque_.empty()) return;
  depthItems_.clear();
  for (const Item& it : opaque_)
    depthItems_.push_back({it.mesh, it.submesh, &it.renderer->transform()->localToWorldMatrix(), it.skin});
  glUseProgram(depthSkinned_.id);
  glUniformMatrix4fv(depthSkinned_("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
  glUseProgram(depth_.id);
  currentProgram_ = depth_.id;
  glUniformMatrix4fv(depth_("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  const int before = stats_.drawCalls;
  DrawPlain(depthItems_, depthSkinned_);
  // These draws are already in drawCalls; this records how many of them were for depth alone.
  stats_.depthDraws += stats_.drawCalls - before;
  // Has to be on again before the lit pass, and before the next camera's clear, which the mask
  // would block too.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Opaque surfaces (their depth, then their light, nearest first), then what the fog hides, then the sky
// into what is left, then blended things back to front.
void GLScenePass::DrawCamera(Camera* cam, bool clearAll) {
  GLPassTimer& timer = GLPassTimer::Get();
  timer.Start();
  BeginCamera(cam);
  timer.Mark(GLPassTimer::kShadows);
  Clear(cam, clearAll);
  GatherOpaque();
  DrawDepth();
  timer.Mark(GLPassTimer::kDepth);
  glDepthFunc(GL_LEQUAL);  // the same positions as the depth pass (invariant), so equal depths pass
  glDepthMask(GL_FALSE);
  DrawItems(opaque_);
  glDepthMask(GL_TRUE);
  // Fogged surfaces were not in the depth pass, so they need the ordinary test and depth writes to
  // hide one another.
  glDepthFunc(GL_LESS);
  timer.Mark(GLPassTimer::kOpaque);
  DrawFogged();
  timer.Mark(GLPassTimer::kFogged);
  const std::shared_ptr<Material>& sky = RenderSettings::Current().skybox;
  if (cam->clearFlags == CameraClearFlags::Skybox && sky && sky->IsSky())
    DrawSky(frame_.view, frame_.proj);
  timer.Mark(GLPassTimer::kSky);
  DrawBlended(cam);
  timer.Mark(GLPassTimer::kBlended);
}

// A whole picture drawn over the target by p: no depth, no blend, the picture bound to unit 0 for p.
void GLScenePass::BeginPicturePass(Program& p, GLuint picture, GLuint fbo, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(p.id);
  currentProgram_ = p.id;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
}

// Reads the scene picture, so fbo must be another target than the scene's own.
void GLScenePass::PostProcess(const Grade& g, GLuint fbo, int width, int height) {
  Program& p = post_;
  BeginPicturePass(p, scene_.color, fbo, width, height);
  glUniform1f(p("uContrast"), g.contrast);
  glUniform1f(p("uSaturation"), g.saturation);
  glUniform4f(p("uTint"), g.tint.r, g.tint.g, g.tint.b, g.tint.a);
  glUniform1f(p("uVignette"), g.vignette);
  glUniform4f(p("uVignetteColor"), g.vignetteColor.r, g.vignetteColor.g, g.vignetteColor.b, 1);
  glUniform1f(p("uAspect"), static_cast<float>(width) / static_cast<float>(height));
  res_->DrawScreenQuad();
}

void GLScenePass::Render(int width, int height) {
  ++frameNumber_;
  // The count of built programs runs on from Init through all frames, while the other statistics
  // start afresh.
  const int built = stats_.programsBuilt;
  stats_ = FrameStats{};
  stats_.programsBuilt = built;
  res_->SetFiltering(QualitySettings::Current().anisotropy, QualitySettings::Current().blendMips);
  const std::vector<Camera*> cameras = Camera::allCameras();
  // The grade of the camera drawn last applies to the whole picture; kept by value for Compose.
  grade_.reset();
  if (!cameras.empty() && QualitySettings::Current().postProcessing) {
    const PostProcessing* c = cameras.back()->GetComponent<PostProcessing>();
    if (c && c->isActiveAndEnabled())
      grade_ = Grade{c->contrast, c->saturation, c->tint, c->vignette, c->vignetteColor};
  }
  const float scale = std::clamp(QualitySettings::Current().renderScale, 0.25f, 1.f);
  // A width of 1280 at scale 0.5 gives 640. The lower bound of 1 keeps a tiny or zero-sized window
  // from asking for an empty buffer.
  const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
  if (!scene_.Ensure(w, h)) Debug::LogError("the GL renderer cannot make its scene buffer");
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, w, h);
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Cameras draw over one another in list order, and only the first is told to clear leftover
  // depth whatever its flags.
  for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(cameras[i], i == 0);
  glBindVertexArray(0);
  glUseProgram(0);
  currentProgram_ = 0;
  Forget();
}

// The window gets the plainest draw there is: Mesa's software rasteriser scales a blue-first picture into
// a blue-first target without depth (the window, a screenshot's buffer) several times faster than its
// blitter or any shader with arithmetic. A grade is therefore worked at the scene's own size, once a
// frame, and its picture copied the same way.
void GLScenePass::Compose(GLuint fbo, int width, int height) {
  const Target* picture = &scene_;
  if (grade_) {
    // Several targets may be composed from one frame, so the grade is worked out for the first and
    // its picture reused until frameNumber_ moves on.
    if (gradedFrame_ != frameNumber_) {
      gradedFrame_ = frameNumber_;
      if (!graded_.Ensure(scene_.width, scene_.height, false))
        Debug::LogError("the GL renderer cannot make its graded picture's buffer");
      PostProcess(*grade_, graded_.fbo, graded_.width, graded_.height);
    }
    picture = &graded_;
  }
  BeginPicturePass(copy_, picture->color, fbo, width, height);
  res_->DrawScreenQuad();
  glBindVertexArray(0);
  glUseProgram(0);
  currentProgram_ = 0;
}

}  // namespace engine::render_backend
