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
  // No search: a Membership joins once (a level of many renderers loads in linear time).
  void Add(T* p) { items.push_back(p); }
  bool Has(T* p) const { return std::find(items.begin(), items.end(), p) != items.end(); }
  // Searched from the end: what was enabled last is disabled first when a scene goes.
  void Remove(T* p) {
    auto it = std::find(items.rbegin(), items.rend(), p);
    if (it != items.rend()) items.erase(std::next(it).base());
  }
};

List<Camera>& Cameras();
List<Light>& Lights();
List<MeshRenderer>& MeshRenderers();
List<TextMesh>& TextMeshes();
List<ParticleSystem>& ParticleSystems();

// The list of T's kind.
template <class T>
List<T>& ListOf();
template <>
inline List<Camera>& ListOf() {
  return Cameras();
}
template <>
inline List<Light>& ListOf() {
  return Lights();
}
template <>
inline List<MeshRenderer>& ListOf() {
  return MeshRenderers();
}
template <>
inline List<TextMesh>& ListOf() {
  return TextMeshes();
}
template <>
inline List<ParticleSystem>& ListOf() {
  return ParticleSystems();
}

// A component's place in its list: joined from OnEnable, left from OnDisable and, at the latest, when
// the component is destroyed.
template <class T>
class Membership {
 public:
  Membership() = default;
  Membership(const Membership&) = delete;
  Membership& operator=(const Membership&) = delete;
  ~Membership() { Leave(); }
  void Join(T* self) {
    // Joined already: only a list emptied under it (the render state made anew) needs it again.
    if (self_ && ListOf<T>().Has(self)) return;
    ListOf<T>().Add(self);
    self_ = self;
  }
  void Leave() {
    if (self_) ListOf<T>().Remove(self_);
    self_ = nullptr;
  }

 private:
  T* self_ = nullptr;
};

}  // namespace RenderWorld
}  // namespace engine
