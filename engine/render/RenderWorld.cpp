#include "engine/render/RenderWorld.h"

namespace engine::RenderWorld {

List<Camera>& Cameras() {
  static List<Camera> l;
  return l;
}
List<Light>& Lights() {
  static List<Light> l;
  return l;
}
List<MeshRenderer>& MeshRenderers() {
  static List<MeshRenderer> l;
  return l;
}
List<TextMesh>& TextMeshes() {
  static List<TextMesh> l;
  return l;
}
List<ParticleSystem>& ParticleSystems() {
  static List<ParticleSystem> l;
  return l;
}

}  // namespace engine::RenderWorld
