/*
 * Resolves references between objects after the data has been read, and parses the names and
 * nesting of that data. Readers keep the current position in the context, and Defer stores a copy
 * of it with a resolver. RunFixupsWithin can settle a prefab's own references early; RunFixups
 * settles the rest and reports what fails. Resolvers can look names up with FindObject, whose
 * search depends on the root or within set for them.
 */
#include "engine/core/LoadContext.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void* ValuePath::Walk() const {
  if (!top) return nullptr;
  void* at = top->Resolve(instance);
  const FieldCodec* codec = top->codec;
  // For "Entries[0].Name" the top field gives the list, an index step gives element 0 and its
  // codec, and a field step gives Name. A null address or codec on the way ends the walk.
  for (const Step& s : steps) {
    if (!at || !codec) return nullptr;
    if (s.field) {
      at = s.field->Resolve(at);
      codec = s.field->codec;
    } else {
      at = codec->At(at, s.index);
      codec = codec->Element();
    }
  }
  return at;
}

void LoadContext::BeginField(Component* instance, const FieldInfo* field, bool rewrite) {
  component = instance;
  at.instance = instance;
  at.top = field;
  at.steps.clear();
  if (instance && field) instance->ClearSlotLabels(field->name);  // the new value brings its own
  if (rewrite)
    fixups.erase(
        std::remove_if(fixups.begin(), fixups.end(),
                       [&](const Fixup& f) { return f.at.instance == instance && f.at.top == field; }),
        fixups.end());
}

bool LoadContext::LabelSlot(size_t index, const std::string& label) {
  // Exactly one step below the top field: "Slots[2]" has one, "Slots[2].Name" has two and is
  // refused.
  if (!component || !at.top || at.steps.size() != 1) return false;
  component->SetSlotLabel(at.top->name, index, label);
  return true;
}

void LoadContext::Defer(std::function<bool(HandleBase&, std::string&)> fix) {
  // Place, root and path are copied because the readers change them as they go on.
  fixups.push_back({place, root, at, std::move(fix)});
}

void LoadContext::RunFixups() {
  // Taken out first, so a resolver that defers another adds to the new list and not to the one
  // being walked.
  auto list = std::move(fixups);
  fixups.clear();
  const std::string saved = place;
  GameObject* savedRoot = root;
  for (auto& f : list) {
    auto* handle = static_cast<HandleBase*>(f.at.Walk());
    if (!handle) continue;  // the value it was read into is gone
    std::string err;
    root = f.root;
    if (!f.fix(*handle, err)) {
      place = f.place;
      Error(err);
    }
  }
  place = saved;
  root = savedRoot;
}

// Failures are not reported here: they stay in the list for RunFixups, as do those whose value is
// gone.
void LoadContext::RunFixupsWithin(size_t from, const std::vector<GameObject*>& roots) {
  if (from >= fixups.size()) return;
  within = &roots;
  GameObject* savedRoot = root;
  size_t kept = from;
  for (size_t i = from; i < fixups.size(); ++i) {
    Fixup& f = fixups[i];
    auto* handle = static_cast<HandleBase*>(f.at.Walk());
    std::string err;
    root = f.root;
    if (handle && f.fix(*handle, err)) continue;
    // Closes the gaps in place: with from 2 and five entries, if only entry 3 resolves, entry 4
    // moves to 3 and the list shrinks to 4.
    if (kept != i) fixups[kept] = std::move(f);
    ++kept;
  }
  fixups.resize(kept);
  root = savedRoot;
  within = nullptr;
}

GameObject* LoadContext::FindObject(const std::string& path) const {
  if (!scene) return nullptr;
  if (path.rfind("template:", 0) == 0) return scene->FindTemplate(path.substr(9));
  if (within) {
    for (GameObject* r : *within) {
      if (path == r->name()) return r;
      if (path.rfind(r->name() + "/", 0) == 0)
        if (Transform* t = r->transform()->Find(path.substr(r->name().size() + 1))) return t->gameObject();
    }
    // No fallback to the whole scene, where another object could have the same name; null leaves
    // the reference waiting.
    return nullptr;
  }
  if (root) {
    // Inside a template or a copy, paths name objects of the same tree first.
    if (path == root->name()) return root;
    const std::string prefix = root->name() + "/";
    if (path.rfind(prefix, 0) == 0)
      if (Transform* t = root->transform()->Find(path.substr(prefix.size()))) return t->gameObject();
    // A path may also leave out the root's name: "Doors/Door1" is looked for below the root before
    // the scene is searched.
    if (Transform* t = root->transform()->Find(path)) return t->gameObject();
  }
  return scene->Find(path, true);
}

bool ParseMemberName(std::string_view text, MemberName& out, std::string& error) {
  out = MemberName();
  // With a '#' the path may contain dots: "Door.1#Light.Entries[0].Name" gives "Door.1", "Light"
  // and "Entries[0].Name".
  if (const auto hash = text.find('#'); hash != std::string_view::npos) {
    const std::string_view rest = text.substr(hash + 1);
    const auto dot = rest.find('.');
    if (hash == 0 || dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) {
      error = "expected PATH#Component.Field";
      return false;
    }
    out.path = text.substr(0, hash);
    out.type = rest.substr(0, dot);
    out.member = rest.substr(dot + 1);
    return true;
  }
  // The last dot splits here, so "Door.1.active" gives path "Door.1" and member "active".
  const auto dot = text.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
    error = "expected PATH#Component.Field or PATH.property";
    return false;
  }
  out.path = text.substr(0, dot);
  out.member = text.substr(dot + 1);
  return true;
}

// A bracket inside a string does not count: {"a[": [1, {}]} gives 3. Text without brackets gives
// 0.
int DataNesting(std::string_view t) {
  int depth = 0, deepest = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '"') {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      for (++i; i < t.size() && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      const auto end = t.find("*/", i + 2);
      i = end == std::string_view::npos ? t.size() : end + 1;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace engine
