#pragma once
// What the console's names point at ("GameStat.mainQuest[3]", "Door#DoorsAndKeys.Angle", "Floor.active",
// "player.position", "scene"), and how values are written and compared.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace tarnel::console {

// Where a console name points: a field value with its codec, or a property of an object.
struct Target {
  void* address = nullptr;
  const engine::FieldCodec* codec = nullptr;
  void* instance = nullptr;
  const engine::FieldInfo* field = nullptr;  // the top field, for its change hook
  engine::GameObject* object = nullptr;
  engine::Component* component = nullptr;  // for the "enabled" property of a component
  std::string property;                    // an object property, or "scene"
  bool computed = false;                   // a read-only value, already read into value
  nlohmann::json value;
  std::string error;
  std::string label;  // what the slot is for, when the name ends at a labelled slot of a component's list
};

Target Resolve(const std::string& name);
// The value behind a resolved name; false (with error) when there is none.
bool ReadTarget(const Target& t, nlohmann::json& out, std::string& error);
bool WriteTarget(const Target& t, const nlohmann::json& v, std::string& error);

// A value written in a command: JSON when it parses ("text", 1, [1,2,3], true), else the bare word.
nlohmann::json ParseValue(const std::string& word);
// A message or function argument: an int, a float, "text" or @PATH.
bool ParseArg(const std::string& word, engine::MessageArg& arg);
// As the console prints values: floats shortest, bad bytes in texts replaced.
std::string Print(const nlohmann::json& v);
// Numbers within 1e-4, "none" and null alike.
bool Same(const nlohmann::json& a, const nlohmann::json& b);
// Every class-wide field of every registered type, and the scene's name.
nlohmann::json DumpGameState();
bool ValidUtf8(std::string_view s);

}  // namespace tarnel::console
