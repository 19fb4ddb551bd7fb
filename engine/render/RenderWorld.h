#pragma once
// What the renderers draw: every enabled camera, light, mesh renderer, text mesh and particle system
// of the running scene, kept by the components themselves as they are enabled and disabled, so a frame
// never walks the whole scene.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class TextMesh;
class ParticleSystem;

namespace RenderWorld {

template <class T>
struct List {
  std::vector<T*> items;  // in the order they were enabled
  void Add(T* p) {
    if (std::find(items.begin(), items.end(), p) == items.end()) items.push_back(p);
  }
  void Remove(T* p) {
    auto it = std::find(items.begin(), items.end(), p);
    if (it != items.end()) items.erase(it);
  }
};

List<Camera>& Cameras();
List<Light>& Lights();
List<MeshRenderer>& MeshRenderers();
List<TextMesh>& TextMeshes();
List<ParticleSystem>& ParticleSystems();

}  // namespace RenderWorld
}  // namespace engine
