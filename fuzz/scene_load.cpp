// Scene text in, a built (not installed) scene or a list of errors out; never a crash. Where the text
// builds, the object properties it gives must be what the objects got (no silent wrap or clamp), and the
// text is refused as JSON exactly when the JSON library refuses it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GameSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

using json = nlohmann::json;

namespace {

bool HasPrefab(const json& list) {
  for (const json& o : list) {
    if (!o.is_object()) return true;
    if (o.contains("prefab")) return true;
    if (auto c = o.find("children"); c != o.end() && c->is_array() && HasPrefab(*c)) return true;
  }
  return false;
}

// Walks the written objects beside the built ones; prefabs expand to other shapes, so they are left out.
void CheckProperties(const json& entry, const engine::GameObject* go, const std::string& place) {
  if (auto it = entry.find("layer"); it != entry.end() && it->is_number_integer()) {
    const bool same = it->is_number_unsigned() ? it->get<uint64_t>() == static_cast<uint64_t>(go->layer())
                                               : it->get<int64_t>() == go->layer();
    if (!same)
      fuzz::Violation(place + ": \"layer\": " + it->dump() + " built as " + std::to_string(go->layer()));
  }
  const auto children = entry.find("children");
  if (children == entry.end() || !children->is_array()) return;
  const engine::Transform* t = go->transform();
  if (static_cast<size_t>(t->childCount()) != children->size()) return;
  for (int i = 0; i < t->childCount(); ++i)
    CheckProperties((*children)[static_cast<size_t>(i)], t->GetChild(i)->gameObject(),
                    place + ".children[" + std::to_string(i) + "]");
}

void CheckBuilt(const std::string& text, const engine::Scene& scene) {
  const json doc = json::parse(text, nullptr, false, /*ignore_comments=*/true);
  if (!doc.is_object()) return;
  const auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array() || HasPrefab(*objects)) return;
  const std::vector<engine::GameObject*> roots = scene.RootObjects();
  if (roots.size() != objects->size()) return;
  for (size_t i = 0; i < roots.size(); ++i)
    CheckProperties((*objects)[i], roots[i], "objects[" + std::to_string(i) + "]");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::RegisterGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Bytes(data, size));
  std::vector<std::string> errors;
  std::unique_ptr<engine::Scene> scene = engine::SceneLoader::LoadFromText("Fuzz", text, errors);
  if (scene && !errors.empty()) fuzz::Violation("a scene built with errors: " + errors.front());
  if (!scene && errors.empty()) fuzz::Violation("a scene refused without a reason");
  if (scene) CheckBuilt(text, *scene);
  // The loader's reading agrees with the JSON library's on what is JSON at all.
  bool unreadable = false, tooDeep = false;
  for (const std::string& e : errors) {
    unreadable |= e.rfind("Fuzz.json: not valid JSON", 0) == 0;
    tooDeep |= e.rfind("Fuzz.json: nested deeper than", 0) == 0;
  }
  if (!tooDeep && unreadable == json::accept(text, /*ignore_comments=*/true))
    fuzz::Violation(unreadable ? "JSON refused: " + errors.front() : "not JSON, yet read");
  return 0;
}
