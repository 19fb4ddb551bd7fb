/*
 * Starts and stops the renderer and ties it to the engine's frame. Initialize creates a null or GL
 * backend and wraps it in a Service, through which the engine clears the canvas at BeginFrame,
 * draws the scene after LateUpdate and shows the picture at Present. The State in the engine
 * context owns the service, and the service owns the backend. gCurrent only borrows the backend,
 * so it has to be cleared before the backend is destroyed.
 */
#include "engine/render/Render.h"

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineStats.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasCommands.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/render/backend/PngWriter.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/text/Text.h"

namespace engine {

namespace render_backend {
namespace {
Backend* gCurrent = nullptr;
}
Backend* Current() {
  return gCurrent;
}
void SetCurrent(Backend* b) {
  gCurrent = b;
}
void Forget(const Mesh* m) {
  // Does nothing while no backend is current, so it may be called before start-up and after
  // shutdown.
  if (gCurrent) gCurrent->Forget(m);
}
void Forget(const Texture* t) {
  if (gCurrent) gCurrent->Forget(t);
}
}  // namespace render_backend

void RegisterRenderTypes() {
  Renderer::StaticType();
  MeshFilter::StaticType();
  MeshRenderer::StaticType();
  Camera::StaticType();
  Light::StaticType();
  RenderSettings::StaticType();
  QualitySettings::StaticType();
  ParticleSystem::StaticType();
  TextMesh::StaticType();
  AnimatorParameter::StaticType();
  AnimatorMotion::StaticType();
  Animator::StaticType();
  PostProcessing::StaticType();
  Assets::RegisterLoader(Mesh::kAssetKind, &LoadMeshAsset);
  Assets::RegisterLoader(Material::kAssetKind, &LoadMaterialAsset);
  Assets::RegisterLoader(Texture::kAssetKind, &LoadTextureAsset);
  Assets::RegisterLoader(Model::kAssetKind, &LoadModelAsset);
}

namespace Render {

namespace {
class Service final : public EngineService {
 public:
  explicit Service(std::unique_ptr<render_backend::Backend> b) : backend(std::move(b)) {}
  void BeginFrame() override {
    Canvas::Clear();
    // Compared every frame, so a changed setting takes effect at the next one, and SetVSync is
    // called only when the two differ.
    if (!backend->IsNull() && Window::VSync() != QualitySettings::Current().vsync)
      Window::SetVSync(QualitySettings::Current().vsync);
    backend->BeginFrame();
  }
  void AfterLateUpdate() override {
    backend->RenderScene();
    // Read after RenderScene, so that the count includes the scene just drawn.
    EngineStats::SetDraws(backend->Stats().drawCalls);
  }
  // Fog, ambient light and sky belong to a level: the next one starts from the defaults.
  void SceneUnloading(Scene&) override { RenderSettings::ResetDefaults(); }
  void Present() override { backend->Present(); }

  std::unique_ptr<render_backend::Backend> backend;
};

struct State {
  std::unique_ptr<Service> service;
  std::string error;
  // Dropped with the engine context: the backend goes with the service, so nobody draws through it.
  ~State() {
    // This body runs before the members are destroyed, so the pointer is cleared while the backend
    // still exists. Without a service it is left alone, since gCurrent is shared by the whole
    // process.
    if (service) render_backend::SetCurrent(nullptr);
  }
};
State& state() {
  return EngineContext::Get<State>(StateLayer::Render);
}
}  // namespace

bool Initialize(bool headless, int width, int height) {
  State& s = state();
  // A second call replaces the running renderer; the old one is fully taken down before a new
  // backend is made.
  if (s.service) Shutdown();
  s.error.clear();
  RegisterRenderTypes();
  // Each side falls back on its own: 800 x 0 becomes 800 x 720.
  if (width <= 0) width = 1280;
  if (height <= 0) height = 720;
  // Missing text support is only warned about; the renderer starts without it.
  if (!Text::Ready() && !Text::Initialize()) Debug::LogWarning("texts will not show: " + Text::LastError());
  std::unique_ptr<render_backend::Backend> backend;
  if (headless) {
    backend = render_backend::CreateNull(width, height);
  } else {
    backend = render_backend::CreateGL(width, height, s.error);
    // s.error keeps the reason for LastError until the next Initialize clears it.
    if (!backend) {
      Debug::LogError(s.error);
      return false;
    }
  }
  // Taken before the move below empties the pointer; the backend itself stays at the same address.
  render_backend::SetCurrent(backend.get());
  s.service = std::make_unique<Service>(std::move(backend));
  Engine::AddService(s.service.get());
  return true;
}

void Shutdown() {
  State& s = state();
  if (!s.service) return;
  // The engine was given a plain pointer, so the service must leave its list before reset destroys
  // it.
  Engine::RemoveService(s.service.get());
  render_backend::SetCurrent(nullptr);
  s.service.reset();
  Canvas::Clear();
}

bool Initialized() {
  return state().service != nullptr;
}
bool IsHeadless() {
  // No renderer at all also counts as headless; Initialized tells the two apart.
  return !state().service || state().service->backend->IsNull();
}
const std::string& LastError() {
  return state().error;
}

render_backend::FrameStats LastFrameStats() {
  return state().service ? state().service->backend->Stats() : render_backend::FrameStats{};
}

bool Screenshot(const std::string& path) {
  State& s = state();
  std::string why;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  // Each step runs only if the one before succeeded. A failure without a reason gets a general
  // one, and every failure reaches the single log line at the end.
  if (!s.service) {
    why = "the renderer is not running";
  } else if (!s.service->backend->ReadPixels(rgba, w, h, why)) {
    if (why.empty()) why = "the picture could not be read";
  } else if (!render_backend::WritePng(path, rgba, w, h, why)) {
    if (why.empty()) why = "cannot write the file";
  } else {
    return true;
  }
  Debug::LogError("screenshot " + path + ": " + why);
  return false;
}

}  // namespace Render
}  // namespace engine
