/*
 * Builds a scene from JSON text: the text is parsed, Build walks the document with one Builder,
 * and object trees, components and class-wide settings go into a new Scene that is handed over
 * only if no error was recorded. Mistakes are collected with their place, and work goes on where
 * it can, so one load tells many at once. Builder shares a LoadContext with the field codecs; it
 * carries the current place and the fixups, which run once the objects exist. Prefab files are
 * read along the way and their roots join the list that includes them. ValidateAll puts each scene
 * through the same path.
 */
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
#include "engine/core/ObjectProperties.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneJson.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace engine {

namespace {

// Gives false only when the file cannot be opened. If its size cannot be told, the stream is
// simply read to its end, so an unusual file costs speed and not content.
bool ReadText(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.clear();
  // A file is read at once at its size (a level runs to megabytes), then whatever a stream has left.
  if (std::error_code ec; fs::is_regular_file(p, ec)) {
    const std::uintmax_t size = fs::file_size(p, ec);
    if (!ec) {
      out.resize(size_t(size));
      in.read(out.data(), std::streamsize(size));
      // The size is a first guess: cutting back to gcount drops the zero bytes left over when
      // fewer came, and whatever lies beyond the guess is appended from the stream below.
      out.resize(size_t(in.gcount()));
      in.clear();
    }
  }
  std::ostringstream rest;
  rest << in.rdbuf();
  out += rest.str();
  return true;
}

// One Builder serves a whole load, nested prefabs included, so the object budget, the cycles
// already told and the pending handler checks span all files read for it. It holds references to
// the scene, the context and the error list, which must outlive it.
class Builder {
 public:
  Builder(Scene& scene, LoadContext& ctx, std::vector<std::string>& errors)
      : scene_(scene), ctx_(ctx), errors_(errors) {}

  void Err(const std::string& place, const std::string& msg) { errors_.push_back(place + ": " + msg); }

  // place: the object's; the property's own name joins it only in a message.
  void Property(GameObject* go, const ObjectProperty& p, const json& v, const std::string& place) {
    ctx_.place = place;
    std::string err;
    if (p.write(*go, v, ctx_, err)) return;
    ctx_.place = place + " > " + p.name;
    // A refused property always leaves a message, even when the writer gave none. ReadFields below
    // differs: there an empty err means no message is added.
    ctx_.Error(err.empty() ? "bad value" : err);
  }

  // Fills the fields of one component from a JSON object, skipping "type" and "enabled".
  void ReadFields(const TypeInfo& type, engine::Component* instance, const json& o, const std::string& place,
                  bool rewrite = false) {
    for (auto it = o.begin(); it != o.end(); ++it) {
      // Component has used "type" to get here and applies "enabled" itself once the fields are in.
      if (it.key() == "type" || it.key() == "enabled") continue;
      // Built in the context's own buffer: a level has tens of thousands of fields.
      ctx_.place.assign(place).append(" > ").append(type.name).append(1, '.').append(it.key());
      const FieldInfo* f = type.FindField(it.key());
      if (!f) {
        ctx_.Error("no field \"" + it.key() + "\" in " + type.name);
        continue;
      }
      if (f->IsProperty()) {
        ctx_.Error("\"" + it.key() + "\" is read-only");
        continue;
      }
      if (f->IsStatic()) {
        ctx_.Error("\"" + it.key() + "\" is class-wide; set it in the scene's settings");
        continue;
      }
      std::string err;
      // The context must know the instance and the field before the codec runs. rewrite is true
      // only for a "set" override, which writes to a component that has already been built.
      ctx_.BeginField(instance, f, rewrite);
      if (!f->codec->Read(f->Resolve(instance), *it, ctx_, err)) {
        // A failed read leaves out the handler check and the changed call for this field, but the
        // component's other fields are still read.
        if (!err.empty()) ctx_.Error(err);
        continue;
      }
      // The receiver may stand further down in the data, so the name is only noted here and looked
      // up by CheckHandlers after everything is built.
      if ((f->flags & kFieldHandlerName) && it->is_string() && !it->get<std::string>().empty())
        handlerChecks_.push_back({ctx_.place, it->get<std::string>(), f->receiver, instance->gameObject()});
      if (f->changed) f->changed(instance);
    }
  }

  // treeRoot: a template, whose paths resolve inside itself first.
  GameObject* Object(const json& o, Transform* parent, bool isTemplate, const std::string& placeIn,
                     bool treeRoot = false) {
    // Null comes back only for a value that is not an object or when the budget is spent. Other
    // mistakes are recorded and the object is kept, so its remaining parts are checked too.
    if (!o.is_object()) {
      Err(placeIn, "expected an object {name, components, ...}");
      return nullptr;
    }
    if (!Spend(placeIn)) return nullptr;
    GameObject* go = scene_.NewObject("GameObject", parent, isTemplate);
    // One pass over the keys; the properties then go in the table's order ("active" last).
    const auto& table = ObjectProperties();
    // Slot i holds the value given for table[i]. The index comes from p - table.data(), so
    // FindObjectProperty has to return a pointer into this same table. The slots point into o and
    // copy nothing.
    const json* given[16] = {};  // more than the table holds
    const json *components = nullptr, *children = nullptr;
    // Held back until the name is known, so that the messages can carry it.
    std::vector<std::string> unknown;
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string& key = it.key();
      if (key == "components")
        components = &scene_json::Components(*it);
      else if (key == "children")
        children = &*it;
      else if (const ObjectProperty* p = FindObjectProperty(key); p && p->inData)
        given[p - table.data()] = &*it;
      else
        unknown.push_back(key);
    }
    // The name is written ahead of the other properties because each later message quotes it, as
    // in: objects[3] "Door" > components[0].
    const size_t nameAt = static_cast<size_t>(FindObjectProperty("name") - table.data());
    if (given[nameAt]) Property(go, table[nameAt], *given[nameAt], placeIn);
    const std::string place = placeIn + " \"" + go->name() + "\"";
    for (const std::string& key : unknown) Err(place, "unknown key \"" + key + "\"");
    // The object at the limit stays in the tree with its name alone; its other properties,
    // components and children are passed over. This return comes before ctx_.root changes, so
    // there is nothing to restore.
    if (depth_ >= kMaxObjectDepth) {
      Err(place, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return go;
    }
    // Only a template root replaces the context's root. Its components and children are read with
    // it in place, and the former root is put back at the end.
    GameObject* savedRoot = ctx_.root;
    if (treeRoot) ctx_.root = go;
    const json* active = nullptr;
    for (size_t i = 0; i < table.size(); ++i) {
      if (!given[i] || i == nameAt) continue;
      if (std::string_view(table[i].name) == "active")
        active = given[i];  // last, so children inherit it
      else
        Property(go, table[i], *given[i], place);
    }
    if (const json* it = components) {
      if (!it->is_array()) {
        Err(place + " > components", "expected an array");
      } else {
        for (size_t i = 0; i < it->size(); ++i) Component(go, (*it)[i], place, place + " > components", i);
      }
    }
    if (const json* it = children) {
      if (!it->is_array()) {
        Err(place + " > children", "expected an array");
      } else {
        // Children go straight to Object and not through Objects, so a prefab include is expanded
        // only in a top-level list. depth_ counts levels of children and must be back at its old
        // value before the next sibling.
        ++depth_;
        for (size_t i = 0; i < it->size(); ++i)
          Object((*it)[i], go->transform(), isTemplate, place + " > children[" + std::to_string(i) + "]");
        --depth_;
      }
    }
    if (active) Property(go, *FindObjectProperty("active"), *active, place);
    ctx_.root = savedRoot;
    return go;
  }

  // list: where the component list is ("... > components"), i: the component's place in it.
  void Component(GameObject* go, const json& c, const std::string& objPlace, const std::string& list, size_t i) {
    auto place = [&] { return list + "[" + std::to_string(i) + "]"; };  // only for a message
    const auto typeAt = c.is_object() ? c.find("type") : c.end();
    if (!c.is_object() || typeAt == c.end() || !typeAt->is_string()) {
      Err(place(), "expected {\"type\": \"ComponentName\", fields...}");
      return;
    }
    const std::string& typeName = typeAt->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // A registered type without a create function cannot be added from data and gets the same
    // message as a name nobody registered.
    if (!type || !type->create) {
      Err(place(), "unknown component type \"" + typeName + "\"");
      return;
    }
    // An object has its Transform from the start, so an entry for it fills the existing one; any
    // other type adds a component.
    engine::Component* comp = type == &Transform::StaticType() ? go->transform() : go->AddComponent(*type);
    ReadFields(*type, comp, c, objPlace);
    if (auto it = c.find("enabled"); it != c.end()) {
      if (it->is_boolean())
        comp->SetEnabled(it->get<bool>());
      else
        Err(objPlace + " > " + typeName + ".enabled", "expected true or false, got " + it->dump());
    }
  }

  // For "Door/Handle", a root named "Door" matches the prefix "Door/" and the rest, "Handle", is
  // looked up below it. The slash keeps "Doorway" from matching "Door". Among roots of the same
  // name the bare name gives the first, while a longer path goes on to the next root when the
  // first has no such child.
  static GameObject* FindIn(const std::vector<GameObject*>& roots, const std::string& path) {
    for (GameObject* r : roots) {
      if (path == r->name()) return r;
      if (path.rfind(r->name() + "/", 0) == 0)
        if (Transform* t = r->transform()->Find(path.substr(r->name().size() + 1))) return t->gameObject();
    }
    return nullptr;
  }

  // Applies "set" overrides of an included prefab: "PATH#Type.Field" or "PATH.property".
  void Override(const std::vector<GameObject*>& roots, const std::string& key, const json& value,
                const std::string& place) {
    const std::string where = place + " > set \"" + key + "\"";
    MemberName m;
    std::string err;
    if (!ParseMemberName(key, m, err)) {
      Err(where, err);
      return;
    }
    GameObject* target = FindIn(roots, m.path);
    if (!target) {
      Err(where, "no object \"" + m.path + "\" in the prefab");
      return;
    }
    // No type in the key means the "PATH.property" form: the value goes to the object itself
    // through the property table.
    if (m.type.empty()) {
      const ObjectProperty* p = FindObjectProperty(m.member);
      std::string err;
      ctx_.place = where;
      if (!p || !p->inData)
        Err(where, "cannot set \"" + m.member + "\" on an object");
      else if (!p->write(*target, value, ctx_, err))
        Err(where, err.empty() ? "bad value" : err);
      return;
    }
    const TypeInfo* type = TypeRegistry::Find(m.type);
    engine::Component* c = type ? target->GetComponent(*type) : nullptr;
    if (!c) {
      Err(where, "object \"" + m.path + "\" has no " + m.type);
      return;
    }
    if (m.member == "enabled") {  // not a field: the component's own switch, as in an object's entry
      if (value.is_boolean())
        c->SetEnabled(value.get<bool>());
      else
        Err(where, "expected true or false, got " + value.dump());
      return;
    }
    // The single value is wrapped as a one-field object so that ReadFields applies its usual
    // checks: unknown, read-only and class-wide members are refused here as in a component's own
    // entry.
    json o = json::object();
    o[m.member] = value;
    ReadFields(*type, c, o, where, /*rewrite=*/true);
  }

  // The entry must hold a "prefab" key, which Objects has checked: reading a missing key from a
  // const JSON object is undefined. An include that fails gives an empty list and a message,
  // unless the budget message was given before.
  std::vector<GameObject*> Include(const json& entry, const std::string& place, int depth) {
    std::vector<GameObject*> roots;
    const std::string prefab = entry["prefab"].is_string() ? entry["prefab"].get<std::string>() : "";
    if (prefab.empty() || prefab.find('/') != std::string::npos || prefab.find("..") != std::string::npos) {
      Err(place, "expected a prefab name");
      return roots;
    }
    if (auto at = std::find(including_.begin(), including_.end(), prefab); at != including_.end()) {
      // The first turn of a cycle ends it; a cycle met again (from another include, or entered at
      // another of its prefabs) is told once.
      std::vector<std::string> members(at, including_.end());
      std::string path;
      for (const std::string& m : members) path += m + " > ";
      // With A > B > C being included and C naming B, members is B, C and the message shows B > C
      // > B. Turning the smallest name to the front gives the key "B/C/" whether the cycle was
      // entered at B or at C. The order within the cycle is kept, so a different cycle through the
      // same prefabs has its own key.
      std::rotate(members.begin(), std::min_element(members.begin(), members.end()), members.end());
      std::string key;
      for (const std::string& m : members) key += m + "/";
      if (cycles_.insert(key).second) Err(place, "prefab \"" + prefab + "\" includes itself: " + path + prefab);
      return roots;
    }
    // An include in the scene's own list has depth 0 and each prefab's list adds one, so nine
    // nested includes pass and the tenth is refused.
    if (depth > 8) {
      Err(place, "prefabs include each other too deeply");
      return roots;
    }
    if (!Spend(place)) return roots;
    const fs::path file = fs::path(Application::dataPath) / "prefabs" / (prefab + ".json");
    std::string text;
    if (!ReadText(file, text)) {
      Err(place, "no prefab \"" + prefab + "\" (" + file.string() + ")");
      return roots;
    }
    // The component lists are links into this document, so it has to live until the prefab's
    // objects are built. It is freed on return, and the objects stay.
    scene_json::Document parsed;
    if (!scene_json::Parse(text, prefab + ".json", parsed, errors_)) return roots;
    const json& doc = parsed.root;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      Err(prefab + ".json", "expected {\"objects\": [...]}");
      return roots;
    }
    including_.push_back(prefab);
    // Fixups from this index on were added while this prefab was read. They run against its roots
    // before "add" and "set" below, while its objects still bear the names its own references were
    // written with.
    const size_t firstFixup = ctx_.fixups.size();
    roots = Objects(doc["objects"], prefab + ".json: objects", depth + 1);
    including_.pop_back();
    ctx_.RunFixupsWithin(firstFixup, roots);
    // The JSON library keeps object keys sorted, so "add" comes before "set" whatever the order in
    // the file. An override can therefore set fields of a component added by the same include, and
    // "add" paths use the names from before any rename.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() == "prefab") continue;
      if ((it.key() != "set" && it.key() != "add") || !it->is_object()) {
        Err(place, "unknown key \"" + it.key() + "\" (an include takes \"prefab\", \"set\" and \"add\")");
        continue;
      }
      if (it.key() == "set") {
        // Renames last, so that the other overrides can still name the prefab's objects as it does.
        auto isRename = [](const std::string& key) {
          // "Door.name" renames an object; "Door#Label.name" has a '#' and sets a component's
          // field, so it counts as an ordinary override.
          return key.size() > 5 && key.compare(key.size() - 5, 5, ".name") == 0 && key.find('#') == std::string::npos;
        };
        for (auto s = it->begin(); s != it->end(); ++s)
          if (!isRename(s.key())) Override(roots, s.key(), *s, place);
        // Children before their parents, whose new names the children's paths do not know.
        std::vector<std::pair<std::string, const json*>> renames;
        for (auto s = it->begin(); s != it->end(); ++s)
          if (isRename(s.key())) renames.emplace_back(s.key(), &*s);
        auto depthOf = [](const std::string& key) { return std::count(key.begin(), key.end(), '/'); };
        // "Door/Handle.name" has one slash and runs before "Door.name", which has none. Were Door
        // renamed to Gate first, the path "Door/Handle" would find nothing.
        std::stable_sort(renames.begin(), renames.end(),
                         [&](const auto& a, const auto& b) { return depthOf(a.first) > depthOf(b.first); });
        for (const auto& [key, value] : renames) Override(roots, key, *value, place);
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
        for (size_t i = 0; i < a->size(); ++i) Component(target, (*a)[i], where, where + " > components", i);
      }
    }
    return roots;
  }

  // depth counts nested includes, not levels of children, and is only passed on to Include. The
  // roots of an include take its place in the list, and entries that failed are left out.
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

  // Class-wide fields, read into values of their own: nothing live changes until the scene is
  // installed, and a refused scene changes nothing at all.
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
      for (auto f = it->begin(); f != it->end(); ++f) {
        ctx_.place = place + " > " + type->name + "." + f.key();
        const FieldInfo* fi = type->FindField(f.key());
        if (!fi || !fi->IsStatic()) {
          ctx_.Error("no class-wide field \"" + f.key() + "\" in " + type->name);
          continue;
        }
        // A class-wide field needs no instance, hence Resolve(nullptr). The fresh value starts as
        // a copy of the live one, and a failed read just drops it.
        std::shared_ptr<void> value = fi->make();
        fi->copy(value.get(), fi->Resolve(nullptr));  // a record or array keeps what the data leaves out
        std::string err;
        // The scene's own context will not do here: Build has already run its fixups, so one added
        // now would stay unresolved.
        LoadContext now;  // resolved at once: the scene's objects exist by now
        now.scene = &scene_;
        now.immediate = true;
        now.errors = &errors_;
        now.place = ctx_.place;
        if (!fi->codec->Read(value.get(), *f, now, err)) {
          if (!err.empty()) now.Error(err);
          continue;
        }
        // The scene takes over the value along with the field it belongs to.
        scene_.AddSetting(fi, std::move(value));
      }
    }
  }

  // Handler names against the types of the object that receives them, where that object is known.
  void CheckHandlers() {
    // Needs the finished scene, since receivers are looked up by path under their final names.
    for (const HandlerCheck& h : handlerChecks_) {
      GameObject* receiver = nullptr;
      // A receiver of "." is the object that holds the field; any other text is looked up in the
      // scene. With no receiver named or none found, the name only has to be a handler of some
      // registered type.
      if (h.receiver && std::string_view(h.receiver) == ".")
        receiver = h.own;
      else if (h.receiver)
        receiver = scene_.Find(h.receiver, true);
      if (!receiver) {
        if (!TypeRegistry::AnyHandler(h.name)) Err(h.place, "no component has a handler \"" + h.name + "\"");
        continue;
      }
      const MessageId id = Messages::Lookup(h.name);
      bool found = false;
      // A name without a message id gives a zero id and so matches no component.
      for (const engine::Component* c : receiver->components()) found |= id && c->GetType().HasHandler(id);
      if (!found)
        Err(h.place, "no component of \"" + receiver->Path() + "\" has a handler \"" + h.name + "\"");
    }
  }

 private:
  // Object calls itself once per level of children. Roots are at depth 0, so 64 levels are filled
  // in and an object on the next one is reported.
  static constexpr int kMaxObjectDepth = 64;
  // Objects and includes one load may build: prefabs that include others many times over multiply.
  static constexpr size_t kMaxBuilt = 50000;
  bool Spend(const std::string& place) {
    // The call that finds the count at exactly 50000 reports it and moves the count past the
    // limit, so later calls fail without repeating the message.
    if (built_ == kMaxBuilt) Err(place, "more than " + std::to_string(kMaxBuilt) + " objects and includes");
    return ++built_ <= kMaxBuilt;
  }
  // The texts are copies because ctx_.place is overwritten by the next field and a prefab's JSON
  // is gone before the check runs. The receiver is borrowed from the field's description.
  struct HandlerCheck {
    std::string place, name;
    const char* receiver;
    GameObject* own;
  };
  Scene& scene_;
  LoadContext& ctx_;
  std::vector<std::string>& errors_;
  std::vector<HandlerCheck> handlerChecks_;
  int depth_ = 0;
  std::vector<std::string> including_;  // the prefabs being included, outermost first
  std::set<std::string> cycles_;        // told already
  size_t built_ = 0;
};

// Any entry in errors makes the result null, even one that was there before the call, so callers
// must pass an empty list to get a scene.
std::unique_ptr<Scene> Build(const std::string& name, const json& doc, std::vector<std::string>& errors) {
  const std::string file = name + ".json";
  if (!doc.is_object()) {
    errors.push_back(file + ": expected a JSON object with \"objects\"");
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name);
  // Still set when the scene is returned; ending the loading state is up to the caller.
  scene->SetLoading(true);
  LoadContext ctx;
  ctx.scene = scene.get();
  ctx.errors = &errors;
  Builder b(*scene, ctx, errors);
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "templates" && it.key() != "settings")
      errors.push_back(file + ": unknown key \"" + it.key() + "\"");
  if (auto it = doc.find("templates"); it != doc.end()) {
    if (!it->is_object()) {
      errors.push_back(file + ": templates: expected {\"Name\": object}");
    } else {
      for (auto t = it->begin(); t != it->end(); ++t) {
        // Copied so that the template's key can become its name, replacing any "name" written
        // inside. Shared component lists are links, so the copy does not duplicate them. A value
        // that is no object goes on unchanged and is reported by Object.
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
  // The order matters from here: references are resolved once all templates and objects exist,
  // settings may then look objects up at once, and handler names are checked last against the
  // complete scene.
  ctx.RunFixups();
  if (auto it = doc.find("settings"); it != doc.end()) b.Settings(*it, file + ": settings");
  b.CheckHandlers();
  if (!errors.empty()) return nullptr;
  return scene;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadFromText(const std::string& name, const std::string& text,
                                                 std::vector<std::string>& errors) {
  // Must stay in place until Build returns, because objects in doc.root refer to entries of its
  // sharedLists by address.
  scene_json::Document doc;
  if (!scene_json::Parse(text, name + ".json", doc, errors)) return nullptr;
  return Build(name, doc.root, errors);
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
  // With the error code given, a missing folder yields no entries instead of an exception. The
  // names are sorted because a directory is listed in no fixed order.
  for (auto& e : fs::directory_iterator(fs::path(Application::dataPath) / "scenes", ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// Built from the object upwards: "Handle", then "Door/Handle", then "Room/Door/Handle" once the
// root is reached.
std::string ObjectPath(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* p = go.transform()->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Adds one line per label, in the form "level1: Room/Door#Type.field[2] label".
void ListSlotLabels(const Scene& scene, std::vector<std::string>& out) {
  for (const GameObject* go : scene.objects())
    for (const Component* c : go->components())
      c->EachSlotLabel([&](const std::string& field, size_t index, const std::string& label) {
        out.push_back(scene.name() + ": " + ObjectPath(*go) + "#" + c->GetType().name + "." + field + "[" +
                      std::to_string(index) + "] " + label);
      });
}
}  // namespace

// Loads each scene in full and drops it again. slots may be null; when given, it receives labels
// only from scenes that loaded without a mistake.
std::vector<std::string> SceneLoader::ValidateAll(std::vector<std::string>* slots) {
  std::vector<std::string> all;
  const auto names = SceneNames();
  if (names.empty()) all.push_back("no scenes in " + (fs::path(Application::dataPath) / "scenes").string());
  for (const std::string& n : names) {
    // A new list for each scene: with a shared one, the first bad scene would make Build refuse
    // all that follow, and their slot labels would be lost.
    std::vector<std::string> errors;
    auto scene = Load(n, errors);
    all.insert(all.end(), errors.begin(), errors.end());
    if (scene && slots) ListSlotLabels(*scene, *slots);
  }
  return all;
}

}  // namespace engine
