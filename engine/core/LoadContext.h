#pragma once
// What a field codec needs while reading: where it is (for error messages) and a way to resolve object
// references once every object of the scene exists.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;
class GameObject;
class HandleBase;
struct FieldInfo;

// Where a value sits: a field of an instance (or a class-wide field), then array indexes and record
// fields below it. A reference is resolved by walking this path again once every write is done, so a
// later write that resizes a list can never leave it pointing into freed storage.
struct ValuePath {
  struct Step {
    const FieldInfo* field = nullptr;  // a record field, or
    size_t index = 0;                  // an array element when field is null
  };
  void* instance = nullptr;
  const FieldInfo* top = nullptr;
  std::vector<Step> steps;
  void* Walk() const;  // null when the value is no longer there
};

struct LoadContext {
  Scene* scene = nullptr;
  GameObject* root = nullptr;  // the object tree being built (templates resolve paths inside it first)
  std::string place;           // "Bunker.json: objects[3] \"Door1\" > DoorsAndKeys.Angle"
  std::vector<std::string>* errors = nullptr;
  ValuePath at;  // the value being read, kept by the readers as they go down
  Component* component = nullptr;  // the component whose field is being read, for its slot labels
  // Resolvers run after all objects exist; each fills the handle at its path or returns false with a
  // message.
  struct Fixup {
    std::string place;
    GameObject* root;
    ValuePath at;
    std::function<bool(HandleBase&, std::string&)> fix;
  };
  std::vector<Fixup> fixups;
  // The console resolves at once instead of deferring.
  bool immediate = false;
  // While a prefab resolves the references among its own objects: the prefab's roots.
  const std::vector<GameObject*>* within = nullptr;

  void Error(const std::string& message) {
    if (errors) errors->push_back(place.empty() ? message : place + ": " + message);
  }
  // Starts reading a top field. A rewrite (a prefab "set" of a field the prefab already gave) drops the
  // resolvers still waiting for the earlier value.
  void BeginField(Component* instance, const FieldInfo* field, bool rewrite);
  // A slot of the top field being read is named ({"label": ..., "value": ...}); false when the value
  // read is no slot of a component's list.
  bool LabelSlot(size_t index, const std::string& label);
  void Defer(std::function<bool(HandleBase&, std::string&)> fix);
  // Runs the deferred resolvers, reporting each failure at its own place.
  void RunFixups();
  // Resolves the resolvers from index `from` on whose objects are among `roots` (and their children),
  // and keeps the others waiting. A prefab runs it before its "set" overrides, so a copy renamed there
  // keeps pointing at its own parts, whatever else in the scene has the same names.
  void RunFixupsWithin(size_t from, const std::vector<GameObject*>& roots);
  GameObject* FindObject(const std::string& path) const;
};

// "PATH#Type.Member" (a component's field, Member may go on: "Entries[0].Name") or "PATH.member"
// (an object property). The one reader of these names, for prefab "set" and the console.
struct MemberName {
  std::string path;
  std::string type;  // empty for an object property
  std::string member;
};
bool ParseMemberName(std::string_view text, MemberName& out, std::string& error);

// Scene data, prefabs and console values nest at most this deep.
constexpr int kMaxDataNesting = 200;
// The deepest nesting of [ and { outside strings and comments.
int DataNesting(std::string_view text);

}  // namespace engine
