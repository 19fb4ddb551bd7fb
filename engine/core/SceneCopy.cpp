// Instantiate: a copy of an object tree built field by field. Values are copied as they are; object
// references that point into the original tree are then moved onto the copy's own parts.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectProperties.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

struct Copier {
  Scene& scene;
  std::vector<std::pair<const Object*, Object*>> map;  // original -> copy; small trees, linear is fastest
  std::vector<std::pair<const GameObject*, GameObject*>> inactive;

  GameObject* Copy(const GameObject* src, Transform* parent) {
    GameObject* go = scene.NewObject(src->name(), parent, false);
    for (const ObjectProperty& p : ObjectProperties())
      if (p.copy) p.copy(*go, *src);
    Transform* t = go->transform();
    const Transform* st = src->transform();
    map.emplace_back(src, go);
    map.emplace_back(st, t);
    for (const Component* c : src->components()) {
      if (c == st) continue;
      const TypeInfo& type = c->GetType();
      Component* copy = go->AddComponent(type);
      if (!copy) continue;
      for (const FieldInfo& f : type.fields)
        if (!f.IsStatic() && !f.IsProperty()) f.copy(f.Resolve(copy), f.Resolve(const_cast<Component*>(c)));
      copy->CopySlotLabels(*c);
      copy->SetEnabled(c->enabled());
      map.emplace_back(c, copy);
    }
    for (const Transform* k : st->children()) Copy(k->gameObject(), t);
    if (!src->activeSelf()) inactive.emplace_back(src, go);
    return go;
  }

  Object* Mapped(Object* o) const {
    for (const auto& [from, to] : map)
      if (from == o) return to;
    return o;  // outside the tree: the copy points where the original does
  }

  void Remap() {
    const FieldCodec::ObjectMap fn = [this](Object* o) { return Mapped(o); };
    for (const auto& [from, to] : map) {
      auto* c = dynamic_cast<Component*>(to);
      if (!c || dynamic_cast<Transform*>(c)) continue;
      for (const FieldInfo& f : c->GetType().fields) {
        if (f.IsStatic() || f.IsProperty()) continue;
        if (f.codec->HasReferences()) f.codec->Remap(f.Resolve(c), fn);
        if (f.changed) f.changed(c);
      }
    }
  }
};

}  // namespace

GameObject* SceneLoader::Clone(const GameObject* original, const Vector3* position,
                               const Quaternion* rotation, Transform* parent) {
  if (!original) return nullptr;
  Scene* scene = Engine::ActiveScene();
  if (!scene) return nullptr;
  const bool wasLoading = scene->loading();
  scene->SetLoading(true);  // no lifecycle until placed and resolved
  Copier c{*scene, {}, {}};
  c.map.reserve(16);
  GameObject* copy = c.Copy(original, parent);
  c.Remap();
  // Inactive last, so children inherit it.
  for (auto& [src, go] : c.inactive) go->SetActive(false);
  if (position) copy->transform()->SetPosition(*position);
  if (rotation) copy->transform()->SetRotation(*rotation);
  scene->SetLoading(wasLoading);
  if (!wasLoading) {
    // Awake and OnEnable for the new tree at once.
    std::vector<GameObject*> tree;
    std::vector<Transform*> stack{copy->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      tree.push_back(t->gameObject());
      for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    ComponentCall call;
    scene->Wake(tree);
  }
  return copy;
}

}  // namespace engine
