#pragma once
// The 3D picture: shadow maps, forward lighting with each object's own lights, fog and the sky for
// every enabled camera, at the quality settings' scale, then the optional colour grade.
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Bounds.h"
#include "engine/render/backend/GLResources.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine {
class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class PostProcessing;
class TextMesh;
struct SkinPose;
}  // namespace engine

namespace engine::render_backend {

class GLScenePass {
 public:
  static constexpr int kMaxLights = 8;        // on one object
  static constexpr int kMaxFrameLights = 64;  // in one camera's view
  static constexpr int kMaxShadows = 4;       // tiles of the shadow atlas

  bool Init(GLResources& res, std::string& error);
  void Release();
  // Draws every enabled camera into the scene picture, for a window of width x height.
  void Render(int width, int height);
  // The scene picture into fbo (width x height), scaled up, through the grade when the last camera has
  // one. Again on demand for screenshots: the picture stays until the next Render.
  void Compose(GLuint fbo, int width, int height);
  const FrameStats& stats() const { return stats_; }

 private:
  // What a surface program is built for; each is built the first time a draw needs it.
  struct Variant {
    bool lit = false;
    int lights = 0;  // 0 to kMaxLights
    bool normalMap = false;
    int shadows = 0;  // taps: 0 (no shadows), 1 or 4
    bool billboard = false;
    bool skinned = false;  // bent by joints (never with a normal map)
    int shadowed = 0;      // of the light slots, how many lead with a shadow lookup (0 to kMaxShadows)
    bool textured = true;  // false: the material's picture is plain white, nothing is sampled
    int roughnessMap = 0;  // 0 none, 1 its own picture, 2 in the normal map's alpha
    bool cones = false;    // some light here is a spot
    int fog = 0;           // the frame's: 0 off, 1 linear, 2 exponential, 3 exponential squared
    int Key() const {
      return lit | lights << 1 | normalMap << 5 | (shadows > 1 ? 2 : shadows) << 6 | billboard << 8 |
             skinned << 9 | shadowed << 10 | textured << 13 | roughnessMap << 14 | cones << 16 | fog << 17;
    }
  };
  struct FrameLight {
    const Light* light;
    Vector4 pos, dir, col, par;
    Vector3 center;
    float range;  // < 0 for a directional light
  };
  struct Shadow {
    Matrix4 viewProj{1}, atlas{1};
    Vector4 rect{0}, params{0};
  };
  struct Item {
    const Material* material;
    const Mesh* mesh;
    int submesh;
    uint64_t lights;
    int variant;
    MeshRenderer* renderer;
    const SkinPose* skin;  // drawn alone, with its joints
  };
  // Something blended, drawn back to front after the opaque pass and the sky.
  struct Blended {
    float distance = 0;
    enum Kind { kMesh, kText, kParticles } kind = kMesh;
    Item item{};
    TextMesh* text = nullptr;
    ParticleSystem* particles = nullptr;
  };
  // Something drawn with one program for all: shadow casters, and objects lost in the fog.
  struct Plain {
    const Mesh* mesh;
    int submesh;
    const Matrix4* model;
    const SkinPose* skin = nullptr;
  };
  struct CachedText {
    GLResources::Cached buffer;
    GLuint picture = 0;  // the text's coverage, one quad's texture
    std::string key;
    uint64_t frame = 0;
  };
  struct CachedParticles {
    GLResources::Cached buffer;
    uint64_t version = ~0ull;
    uint64_t frame = 0;
  };

  // Lighting (GLLighting.cpp).
  void GatherLights(Camera* cam);
  uint64_t LightsReaching(const Bounds& b, int& count) const;
  // How many of the lights in the mask cast a shadow.
  int ShadowsIn(uint64_t mask) const;
  void PlanShadows(Camera* cam);
  void DrawShadows();
  void CollectCasters();
  void GatherCasters(const Matrix4& viewProj, std::vector<Plain>& out) const;
  // Whether the caster's transform moved lately (bent bodies always count as moving).
  bool Moving(const Plain& caster);
  void MakeShadowTargets(int size);
  // The mask's lights into the program's slots, those that cast shadows first, with their maps.
  void SetLightUniforms(Program& p, uint64_t mask, int slots, int shadowed);
  bool BuildVariant(const Variant& v, Program& p, std::string& error);
  // The variant's program in use (with the frame's fog), built first if no draw needed it before.
  Program& UseVariant(const Variant& v);

  void DrawCamera(Camera* cam, bool clearAll);
  // The camera's matrices, lights and shadow maps, and the state every surface is drawn in.
  void BeginCamera(Camera* cam);
  void Clear(const Camera* cam, bool clearAll);
  // The view depth past which the fog leaves nothing of a surface's own colour (infinity without fog).
  static float FogCutoff();
  // Whether the camera clears to the fog's colour with no sky over it (to within one step of 8 bits):
  // then what lies wholly past the fog's end looks the same undrawn.
  bool FogIsBackground(const Camera* cam) const;
  // The frustum's renderers into the opaque, fogged and blended lists.
  void GatherOpaque();
  void DrawBlended(Camera* cam);
  void SetFrameUniforms(Program& p);
  Program& ApplyMaterial(const Material* m, const Variant& v);
  // The program for the material lit by the mask's lights.
  Variant VariantFor(const Material* m, uint64_t lights, bool skinned = false) const;
  // The renderer's skin with its palette made for this frame, or null for a rigid mesh.
  const SkinPose* SkinOf(MeshRenderer* r) const;
  static void SetJoints(Program& p, const SkinPose& skin);
  void DrawItems(std::vector<Item>& items);
  // Instanced calls by mesh, with the program already in use; skinned ones one by one with its skinned
  // twin, which holds the same uniforms.
  void DrawPlain(std::vector<Plain>& list, Program& skinned);
  void DrawFogged();
  void DrawDepth();
  void DrawText(TextMesh* t);
  void DeleteText(CachedText& c);
  void DrawParticles(ParticleSystem* p, Camera* cam);
  void DrawSky(const Matrix4& view, const Matrix4& proj);
  struct Grade {
    float contrast, saturation;
    Color tint;
    float vignette;
    Color vignetteColor;
  };
  // The scene picture through the grade into fbo, a picture of the same size.
  void BeginPicturePass(Program& p, GLuint picture, GLuint fbo, int width, int height);
  void PostProcess(const Grade& g, GLuint fbo, int width, int height);
  void Forget();

  GLResources* res_ = nullptr;
  Program sky_, post_, copy_, shadow_, fogged_, shadowSkinned_, foggedSkinned_;
  // The shadow programs again, for the camera's own depth pass (their uniforms stay apart).
  Program depth_, depthSkinned_;
  std::unordered_map<int, Program> variants_;
  GLuint currentProgram_ = 0;
  // What every surface program needs from the camera being drawn.
  struct Frame {
    Matrix4 view{1}, proj{1}, viewProj{1};
    Vector3 cameraPos{0}, cameraForward{0, 0, 1}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    float exposure = 1;
    float fogCutoff = 0;
    bool fogIsBackground = false;
    int fog = 0;  // as Variant::fog
    uint64_t stamp = 0;
  } frame_;
  std::vector<FrameLight> lights_;
  std::vector<Shadow> shadows_;
  GLuint shadowAtlas_ = 0, shadowFbo_ = 0;
  // The still casters' depth alone, tile by tile: a tile whose only changes are bodies and things that
  // move starts from a copy of it and draws just those again.
  GLuint stillDepth_ = 0, stillFbo_ = 0;
  int shadowSize_ = 0;
  // What each atlas tile was drawn from (light, casters and their meshes): a tile is drawn again only
  // when that changes; its still part only when the light or a still caster changes.
  uint64_t tileSignature_[kMaxShadows] = {};
  uint64_t stillSignature_[kMaxShadows] = {};
  // The direction the sun's map is drawn from, and whose it is.
  const Light* sunLight_ = nullptr;
  Vector3 sunHeld_{0, -1, 0};
  // Where each caster's transform was last seen and the frame it last moved: one that moved within the
  // last kStillAfter frames is drawn with the moving casters.
  struct Motion {
    Matrix4 matrix;
    uint64_t seen, moved;
  };
  static constexpr uint64_t kStillAfter = 30;
  std::unordered_map<const Matrix4*, Motion> motion_;
  std::vector<Plain> still_, moving_;
  Target scene_;  // the picture before it is scaled up or graded
  Target graded_;  // the scene picture through the grade, at its size; made in the frame's first Compose
  uint64_t gradedFrame_ = 0;
  std::optional<Grade> grade_;
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Material> particleMaterial_;
  std::vector<Item> opaque_;
  std::vector<Plain> casters_, foggedItems_, depthItems_;
  // This frame's shadow casters: each one's world box and its parts in casterParts_ [first, end).
  struct CasterBox {
    Bounds bounds;
    MeshRenderer* renderer;
    size_t first, end;
  };
  std::vector<CasterBox> casterBoxes_;
  std::vector<Plain> casterParts_;
  std::vector<Blended> blended_;
  std::vector<Matrix4> instances_;
  std::vector<SurfaceVertex> scratch_;
  std::unordered_map<const TextMesh*, CachedText> texts_;
  std::unordered_map<const ParticleSystem*, CachedParticles> particles_;
  uint64_t frameNumber_ = 0;
  FrameStats stats_;
};

}  // namespace engine::render_backend
