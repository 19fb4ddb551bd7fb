#include "engine/render/RenderWorld.h"

#include "engine/core/EngineContext.h"

namespace engine::RenderWorld {

// The lists live in the engine context, so they outlast the scene whose components leave them.
List<Camera>& Cameras() {
  return EngineContext::Get<List<Camera>>(StateLayer::Render);
}
List<Light>& Lights() {
  return EngineContext::Get<List<Light>>(StateLayer::Render);
}
List<MeshRenderer>& MeshRenderers() {
  return EngineContext::Get<List<MeshRenderer>>(StateLayer::Render);
}
List<TextMesh>& TextMeshes() {
  return EngineContext::Get<List<TextMesh>>(StateLayer::Render);
}
List<ParticleSystem>& ParticleSystems() {
  return EngineContext::Get<List<ParticleSystem>>(StateLayer::Render);
}

}  // namespace engine::RenderWorld
