#pragma once
// The 3D picture: forward lighting, fog and the procedural sky for every enabled camera, then the
// optional colour-grade pass.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/backend/GLResources.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class PostProcessing;
class TextMesh;
}  // namespace engine

namespace engine::render_backend {

class GLScenePass {
 public:
  static constexpr int kMaxLights = 8;

  bool Init(GLResources& res, std::string& error);
  void Release();
  // Draws every enabled camera into out, through the grade when the last camera has one.
  void Render(const Target& out);

 private:
  void DrawCamera(Camera* cam, bool clearAll);
  void SetFrameUniforms(Camera* cam, const Matrix4& viewProj);
  // The surface program for lit or unlit drawing with this camera's lights, in use and up to date.
  Program& UseSurface(bool lit);
  Program& ApplyMaterial(const Material* m);
  void DrawSubmesh(MeshRenderer* r, const Mesh* mesh, int submesh, const Material* m);
  void DrawText(TextMesh* t);
  void DrawParticles(ParticleSystem* p, Camera* cam);
  void DrawSky(const Matrix4& view, const Matrix4& proj);
  void PostProcess(const PostProcessing& pp, const Target& out);

  GLResources* res_ = nullptr;
  Program sky_, post_;
  std::map<int, Program> surfaces_;  // by light set-up
  GLuint currentProgram_ = 0;
  // What every surface program needs from the camera being drawn.
  struct Frame {
    Matrix4 viewProj{1};
    Vector3 cameraPos{0};
    int dir = 0, point = 0, spot = 0;
    Vector4 pos[kMaxLights], dir4[kMaxLights], col[kMaxLights], par[kMaxLights];
    uint64_t stamp = 0;
  } frame_;
  Target scene_;  // the picture before the grade
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Material> particleMaterial_;
  struct Opaque {
    float distance;
    MeshRenderer* renderer;
    int submesh;
    const Material* material;
  };
  // Something blended, drawn back to front after the opaque pass and the sky.
  struct Blended {
    float distance = 0;
    enum Kind { kMesh, kText, kParticles } kind = kMesh;
    MeshRenderer* renderer = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    TextMesh* text = nullptr;
    ParticleSystem* particles = nullptr;
  };
  std::vector<Opaque> opaque_;
  std::vector<Blended> blended_;
  std::vector<SurfaceVertex> scratch_;
};

}  // namespace engine::render_backend
