#pragma once
// What a field codec needs while reading: where it is (for error messages) and a way to resolve object
// references once every object of the scene exists.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;
class GameObject;

// While an object tree is written out for copying, references into that tree are written relative to
// its root, so that the copy points at its own parts (and at itself) rather than at the original's.
void SetReferenceRoot(const GameObject* root);

struct LoadContext {
  Scene* scene = nullptr;
  GameObject* root = nullptr;  // the object tree being built (templates resolve paths inside it first)
  std::string place;           // "Bunker.json: objects[3] \"Door1\" > DoorsAndKeys.Angle"
  std::vector<std::string>* errors = nullptr;
  // Resolvers run after all objects exist; each returns false with a message on failure.
  struct Fixup {
    std::string place;
    GameObject* root;
    std::function<bool(std::string&)> fix;
  };
  std::vector<Fixup> fixups;
  // The console resolves at once instead of deferring.
  bool immediate = false;

  void Error(const std::string& message) {
    if (errors) errors->push_back(place.empty() ? message : place + ": " + message);
  }
  void Defer(std::function<bool(std::string&)> fix);
  // Runs the deferred resolvers, reporting each failure at its own place.
  void RunFixups();
  GameObject* FindObject(const std::string& path) const;
};

}  // namespace engine
