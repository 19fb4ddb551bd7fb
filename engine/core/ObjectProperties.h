#pragma once
// A game object's own properties (name, tag, layer, active, position, rotation, scale, parent),
// described once. The scene loader, prefab "set", Instantiate and the console all go through this table,
// so a value is checked the same way wherever it comes from.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class FieldCodec;
struct LoadContext;

struct ObjectProperty {
  const char* name;
  const FieldCodec* codec;  // the value's form, for messages
  bool inData;              // scene data may set it ("parent" comes from the nesting there)
  // Checks and sets; false with a reason, the object unchanged.
  bool (*write)(GameObject& go, const nlohmann::json& v, LoadContext& ctx, std::string& error);
  nlohmann::json (*read)(const GameObject& go);
  // Instantiate: the value from the original onto its copy (null where the copy's own build gives it:
  // the parent, and "active", which goes last).
  void (*copy)(GameObject& dst, const GameObject& src);
};

// In the order the loader applies them ("active" last, so children inherit it).
const std::vector<ObjectProperty>& ObjectProperties();
const ObjectProperty* FindObjectProperty(std::string_view name);

}  // namespace engine
