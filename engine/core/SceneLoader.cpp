#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace engine {

void LoadContext::Defer(std::function<bool(std::string&)> fix) {
  fixups.push_back({place, root, std::move(fix)});
}

void LoadContext::RunFixups() {
  auto list = std::move(fixups);
  fixups.clear();
  const std::string saved = place;
  GameObject* savedRoot = root;
  for (auto& f : list) {
    std::string err;
    root = f.root;
    if (!f.fix(err)) {
      place = f.place;
      Error(err);
    }
  }
  place = saved;
  root = savedRoot;
}

GameObject* LoadContext::FindObject(const std::string& path) const {
  if (!scene) return nullptr;
  if (path.rfind("template:", 0) == 0) return scene->FindTemplate(path.substr(9));
  if (root) {
    // Inside a template or a copy, paths name objects of the same tree first.
    if (path == root->name()) return root;
    const std::string prefix = root->name() + "/";
    if (path.rfind(prefix, 0) == 0)
      if (Transform* t = root->transform()->Find(path.substr(prefix.size()))) return t->gameObject();
    if (Transform* t = root->transform()->Find(path)) return t->gameObject();
  }
  return scene->Find(path, true);
}

namespace {

bool ReadText(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool ParseJson(const std::string& text, const std::string& file, json& out,
               std::vector<std::string>& errors) {
  try {
    out = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    return true;
  } catch (const json::parse_error& e) {
    errors.push_back(file + ": not valid JSON: " + e.what());
    return false;
  }
}

const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys{"name",     "tag",   "layer",      "active",  "position",
                                          "rotation", "scale", "components", "children"};
  return keys;
}

class Builder {
 public:
  Builder(Scene& scene, LoadContext& ctx, std::vector<std::string>& errors)
      : scene_(scene), ctx_(ctx), errors_(errors) {}

  void Err(const std::string& place, const std::string& msg) { errors_.push_back(place + ": " + msg); }

  bool ReadVec(const json& o, const char* key, const FieldCodec* codec, void* dst, const std::string& place) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    std::string err;
    ctx_.place = place + " > " + key;
    if (!codec->Read(dst, *it, ctx_, err)) {
      if (!err.empty()) ctx_.Error(err);
      return false;
    }
    return true;
  }

  // Fills the fields of one component (or static record) from a JSON object, skipping "type".
  void ReadFields(const TypeInfo& type, void* instance, const json& o, const std::string& place) {
    for (auto it = o.begin(); it != o.end(); ++it) {
      if (it.key() == "type" || it.key() == "enabled") continue;
      ctx_.place = place + " > " + type.name + "." + it.key();
      const FieldInfo* f = type.FindField(it.key());
      if (!f) {
        ctx_.Error("no field \"" + it.key() + "\" in " + type.name);
        continue;
      }
      if (f->IsProperty()) {
        ctx_.Error("\"" + it.key() + "\" is read-only");
        continue;
      }
      if (f->IsStatic() && instance) {
        ctx_.Error("\"" + it.key() + "\" is class-wide; set it in the scene's settings");
        continue;
      }
      std::string err;
      void* dst = f->Resolve(instance);
      if (!f->codec->Read(dst, *it, ctx_, err)) {
        if (!err.empty()) ctx_.Error(err);
        continue;
      }
      if ((f->flags & kFieldHandlerName) && it->is_string() && !it->get<std::string>().empty() &&
          !TypeRegistry::AnyHandler(it->get<std::string>()))
        ctx_.Error("no component has a handler \"" + it->get<std::string>() + "\"");
      if (f->changed && instance) f->changed(instance);
    }
  }

  // treeRoot: a template or a copy, whose paths resolve inside itself first.
  GameObject* Object(const json& o, Transform* parent, bool isTemplate, const std::string& placeIn,
                     bool treeRoot = false) {
    if (!o.is_object()) {
      Err(placeIn, "expected an object {name, components, ...}");
      return nullptr;
    }
    std::string name = "GameObject";
    if (auto it = o.find("name"); it != o.end()) {
      if (it->is_string())
        name = it->get<std::string>();
      else
        Err(placeIn + " > name", "expected text, got " + it->dump());
    }
    const std::string place = placeIn + " \"" + name + "\"";
    for (auto it = o.begin(); it != o.end(); ++it)
      if (!ObjectKeys().count(it.key())) Err(place, "unknown key \"" + it.key() + "\"");

    GameObject* go = scene_.NewObject(name, parent, isTemplate);
    GameObject* savedRoot = ctx_.root;
    if (treeRoot) ctx_.root = go;
    if (auto it = o.find("tag"); it != o.end()) {
      if (it->is_string())
        go->SetTag(it->get<std::string>());
      else
        Err(place + " > tag", "expected text, got " + it->dump());
    }
    if (auto it = o.find("layer"); it != o.end()) {
      if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 31)
        go->SetLayer(it->get<int>());
      else
        Err(place + " > layer", "expected integer 0..31, got " + it->dump());
    }
    Transform* t = go->transform();
    Vector3 v;
    if (ReadVec(o, "position", Vector3Codec(), &v, place)) t->SetLocalPosition(v);
    if (ReadVec(o, "rotation", Vector3Codec(), &v, place)) t->SetLocalEulerAngles(v);
    if (ReadVec(o, "scale", Vector3Codec(), &v, place)) t->SetLocalScale(v);

    if (auto it = o.find("components"); it != o.end()) {
      if (!it->is_array()) {
        Err(place + " > components", "expected an array");
      } else {
        for (size_t i = 0; i < it->size(); ++i)
          Component(go, (*it)[i], place + " > components[" + std::to_string(i) + "]");
      }
    }
    if (auto it = o.find("children"); it != o.end()) {
      if (!it->is_array())
        Err(place + " > children", "expected an array");
      else
        for (size_t i = 0; i < it->size(); ++i)
          Object((*it)[i], t, isTemplate, place + " > children[" + std::to_string(i) + "]");
    }
    // Active last, so children inherit it.
    if (auto it = o.find("active"); it != o.end()) {
      if (it->is_boolean())
        go->SetActive(it->get<bool>());
      else
        Err(place + " > active", "expected true or false, got " + it->dump());
    }
    ctx_.root = savedRoot;
    return go;
  }

  void Component(GameObject* go, const json& c, const std::string& place) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Err(place, "expected {\"type\": \"ComponentName\", fields...}");
      return;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create) {
      Err(place, "unknown component type \"" + typeName + "\"");
      return;
    }
    engine::Component* comp = type == &Transform::StaticType() ? go->transform() : go->AddComponent(*type);
    std::string objPlace = place.substr(0, place.rfind(" > components["));
    ReadFields(*type, comp, c, objPlace);
    if (auto it = c.find("enabled"); it != c.end()) {
      if (it->is_boolean())
        comp->SetEnabled(it->get<bool>());
      else
        Err(objPlace + " > " + typeName + ".enabled", "expected true or false, got " + it->dump());
    }
  }

  static GameObject* FindIn(const std::vector<GameObject*>& roots, const std::string& path) {
    for (GameObject* r : roots) {
      if (path == r->name()) return r;
      if (path.rfind(r->name() + "/", 0) == 0)
        if (Transform* t = r->transform()->Find(path.substr(r->name().size() + 1))) return t->gameObject();
    }
    return nullptr;
  }

  // Applies "set" overrides of an included prefab: "PATH#Type.Field" or
  // "PATH.active|tag|layer|position|rotation".
  void Override(const std::vector<GameObject*>& roots, const std::string& key, const json& value,
                const std::string& place) {
    const std::string where = place + " > set \"" + key + "\"";
    std::string path = key, comp, field;
    if (auto hash = key.find('#'); hash != std::string::npos) {
      path = key.substr(0, hash);
      const std::string rest = key.substr(hash + 1);
      const auto dot = rest.find('.');
      if (dot == std::string::npos) {
        Err(where, "expected PATH#Component.Field");
        return;
      }
      comp = rest.substr(0, dot);
      field = rest.substr(dot + 1);
    } else {
      const auto dot = key.rfind('.');
      if (dot == std::string::npos) {
        Err(where, "expected PATH#Component.Field or PATH.active");
        return;
      }
      path = key.substr(0, dot);
      field = key.substr(dot + 1);
    }
    GameObject* target = FindIn(roots, path);
    if (!target) {
      Err(where, "no object \"" + path + "\" in the prefab");
      return;
    }
    if (comp.empty()) {
      json o = json::object();
      if (field == "active") {
        if (!value.is_boolean())
          Err(where, "expected true or false");
        else
          target->SetActive(value.get<bool>());
        return;
      }
      if (field == "tag" && value.is_string()) {
        target->SetTag(value.get<std::string>());
        return;
      }
      if (field == "layer" && value.is_number_integer()) {
        target->SetLayer(value.get<int>());
        return;
      }
      Vector3 v;
      o[field] = value;
      if ((field == "position" || field == "rotation" || field == "scale") &&
          ReadVec(o, field.c_str(), Vector3Codec(), &v, where)) {
        if (field == "position")
          target->transform()->SetLocalPosition(v);
        else if (field == "rotation")
          target->transform()->SetLocalEulerAngles(v);
        else
          target->transform()->SetLocalScale(v);
        return;
      }
      Err(where, "cannot set \"" + field + "\" on an object");
      return;
    }
    const TypeInfo* type = TypeRegistry::Find(comp);
    engine::Component* c = type ? target->GetComponent(*type) : nullptr;
    if (!c) {
      Err(where, "object \"" + path + "\" has no " + comp);
      return;
    }
    json o = json::object();
    o[field] = value;
    ReadFields(*type, c, o, where);
  }

  std::vector<GameObject*> Include(const json& entry, const std::string& place, int depth) {
    std::vector<GameObject*> roots;
    const std::string prefab = entry["prefab"].is_string() ? entry["prefab"].get<std::string>() : "";
    if (prefab.empty() || prefab.find('/') != std::string::npos || prefab.find("..") != std::string::npos) {
      Err(place, "expected a prefab name");
      return roots;
    }
    if (depth > 8) {
      Err(place, "prefabs include each other too deeply");
      return roots;
    }
    const fs::path file = fs::path(Application::dataPath) / "prefabs" / (prefab + ".json");
    std::string text;
    if (!ReadText(file, text)) {
      Err(place, "no prefab \"" + prefab + "\" (" + file.string() + ")");
      return roots;
    }
    json doc;
    if (!ParseJson(text, prefab + ".json", doc, errors_)) return roots;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      Err(prefab + ".json", "expected {\"objects\": [...]}");
      return roots;
    }
    roots = Objects(doc["objects"], prefab + ".json: objects", depth + 1);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() == "prefab") continue;
      if ((it.key() != "set" && it.key() != "add") || !it->is_object()) {
        Err(place, "unknown key \"" + it.key() + "\" (an include takes \"prefab\", \"set\" and \"add\")");
        continue;
      }
      if (it.key() == "set") {
        for (auto s = it->begin(); s != it->end(); ++s) Override(roots, s.key(), *s, place);
        continue;
      }
      // "add": {"PATH": [components...]} gives prefab objects more components.
      for (auto a = it->begin(); a != it->end(); ++a) {
        const std::string where = place + " > add \"" + a.key() + "\"";
        GameObject* target = FindIn(roots, a.key());
        if (!target) {
          Err(where, "no object \"" + a.key() + "\" in the prefab");
          continue;
        }
        if (!a->is_array()) {
          Err(where, "expected an array of components");
          continue;
        }
        for (size_t i = 0; i < a->size(); ++i)
          Component(target, (*a)[i], where + " > components[" + std::to_string(i) + "]");
      }
    }
    return roots;
  }

  std::vector<GameObject*> Objects(const json& list, const std::string& place, int depth = 0) {
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string p = place + "[" + std::to_string(i) + "]";
      const json& e = list[i];
      if (e.is_object() && e.contains("prefab")) {
        auto r = Include(e, p, depth);
        roots.insert(roots.end(), r.begin(), r.end());
      } else if (GameObject* go = Object(e, nullptr, false, p)) {
        roots.push_back(go);
      }
    }
    return roots;
  }

  void Settings(const json& s, const std::string& place) {
    if (!s.is_object()) {
      Err(place, "expected {\"TypeName\": {field: value}}");
      return;
    }
    for (auto it = s.begin(); it != s.end(); ++it) {
      const TypeInfo* type = TypeRegistry::Find(it.key());
      if (!type) {
        Err(place + " > " + it.key(), "unknown type");
        continue;
      }
      if (!it->is_object()) {
        Err(place + " > " + it.key(), "expected {field: value}");
        continue;
      }
      // Check the values against a scratch copy of the class-wide fields: nothing changes until the
      // scene is installed.
      for (auto f = it->begin(); f != it->end(); ++f) {
        ctx_.place = place + " > " + type->name + "." + f.key();
        const FieldInfo* fi = type->FindField(f.key());
        if (!fi || !fi->IsStatic()) {
          ctx_.Error("no class-wide field \"" + f.key() + "\" in " + type->name);
          continue;
        }
        const json saved = fi->codec->Write(fi->address);
        std::string err;
        LoadContext scratch;
        scratch.immediate = true;
        if (!fi->codec->Read(fi->address, *f, scratch, err)) ctx_.Error(err.empty() ? "bad value" : err);
        std::string ignored;
        fi->codec->Read(fi->address, saved, scratch, ignored);
      }
    }
  }

 private:
  Scene& scene_;
  LoadContext& ctx_;
  std::vector<std::string>& errors_;
};

std::unique_ptr<Scene> Build(const std::string& name, const json& doc, std::vector<std::string>& errors) {
  const std::string file = name + ".json";
  if (!doc.is_object()) {
    errors.push_back(file + ": expected a JSON object with \"objects\"");
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name);
  scene->SetLoading(true);
  LoadContext ctx;
  ctx.scene = scene.get();
  ctx.errors = &errors;
  Builder b(*scene, ctx, errors);
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "templates" && it.key() != "settings")
      errors.push_back(file + ": unknown key \"" + it.key() + "\"");
  if (auto it = doc.find("settings"); it != doc.end()) {
    b.Settings(*it, file + ": settings");
    scene->SetSettings(it->dump());
  }
  if (auto it = doc.find("templates"); it != doc.end()) {
    if (!it->is_object()) {
      errors.push_back(file + ": templates: expected {\"Name\": object}");
    } else {
      for (auto t = it->begin(); t != it->end(); ++t) {
        json o = *t;
        if (o.is_object()) o["name"] = t.key();
        if (GameObject* go = b.Object(o, nullptr, true, file + ": templates." + t.key(), true))
          scene->AddTemplate(t.key(), go);
      }
    }
  }
  if (auto it = doc.find("objects"); it != doc.end() && it->is_array())
    b.Objects(*it, file + ": objects");
  else
    errors.push_back(file + ": expected \"objects\": [...]");
  ctx.RunFixups();
  if (!errors.empty()) return nullptr;
  return scene;
}

// Writes a live object tree as scene data, for copies.
json Serialize(const GameObject* go) {
  json o = json::object();
  o["name"] = go->name();
  o["tag"] = go->tag();
  o["layer"] = go->layer();
  o["active"] = go->activeSelf();
  const Transform* t = go->transform();
  const Vector3 p = t->localPosition(), r = t->localEulerAngles(), s = t->localScale();
  o["position"] = {p.x, p.y, p.z};
  o["rotation"] = {r.x, r.y, r.z};
  o["scale"] = {s.x, s.y, s.z};
  json comps = json::array();
  for (const engine::Component* c : go->components()) {
    if (c == t) continue;
    json cj = json::object();
    const TypeInfo& type = c->GetType();
    cj["type"] = type.name;
    for (const FieldInfo& f : type.fields)
      if (!f.IsStatic() && !f.IsProperty())
        cj[f.name] = f.codec->Write(f.Resolve(const_cast<engine::Component*>(c)));
    if (!c->enabled()) cj["enabled"] = false;
    comps.push_back(std::move(cj));
  }
  o["components"] = std::move(comps);
  json kids = json::array();
  for (const Transform* k : t->children()) kids.push_back(Serialize(k->gameObject()));
  o["children"] = std::move(kids);
  return o;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadFromText(const std::string& name, const std::string& text,
                                                 std::vector<std::string>& errors) {
  json doc;
  if (!ParseJson(text, name + ".json", doc, errors)) return nullptr;
  return Build(name, doc, errors);
}

std::unique_ptr<Scene> SceneLoader::Load(const std::string& name, std::vector<std::string>& errors) {
  // Scene names are plain names: no folders, no way out of the data folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    errors.push_back("\"" + name + "\" is not a scene name");
    return nullptr;
  }
  const fs::path file = fs::path(Application::dataPath) / "scenes" / (name + ".json");
  std::string text;
  if (!ReadText(file, text)) {
    errors.push_back("no scene \"" + name + "\" (" + file.string() + ")");
    return nullptr;
  }
  return LoadFromText(name, text, errors);
}

std::vector<std::string> SceneLoader::SceneNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(fs::path(Application::dataPath) / "scenes", ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SceneLoader::ValidateAll() {
  std::vector<std::string> all;
  const auto names = SceneNames();
  if (names.empty()) all.push_back("no scenes in " + (fs::path(Application::dataPath) / "scenes").string());
  for (const std::string& n : names) {
    std::vector<std::string> errors;
    auto scene = Load(n, errors);
    all.insert(all.end(), errors.begin(), errors.end());
  }
  return all;
}

GameObject* SceneLoader::Clone(const GameObject* original, const Vector3* position,
                               const Quaternion* rotation, Transform* parent) {
  if (!original) return nullptr;
  Scene* scene = Engine::ActiveScene();
  if (!scene) return nullptr;
  SetReferenceRoot(original);
  const json data = Serialize(original);
  SetReferenceRoot(nullptr);
  std::vector<std::string> errors;
  LoadContext ctx;
  ctx.scene = scene;
  ctx.errors = &errors;
  const bool wasLoading = scene->loading();
  scene->SetLoading(true);  // no lifecycle until placed and resolved
  Builder b(*scene, ctx, errors);
  GameObject* copy = b.Object(data, parent, false, "copy of " + original->name(), true);
  if (copy) {
    ctx.RunFixups();
    if (position) copy->transform()->SetPosition(*position);
    if (rotation) copy->transform()->SetRotation(*rotation);
  }
  scene->SetLoading(wasLoading);
  for (const std::string& e : errors) Debug::LogError(e);
  if (!copy) return nullptr;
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
    scene->Wake(tree);
  }
  return copy;
}

}  // namespace engine
