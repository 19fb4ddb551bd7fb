#include "game/core/KeyBindings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/Files.h"

using namespace engine;

namespace {
// In enumeration order: the names the file and the level's binding rows use.
constexpr std::array<const char*, KeyBindings::kCount> kNames = {
    "Forward", "Backward", "StrafeLeft", "StrafeRight", "Run",     "Jump",    "Crouch",
    "Interact", "Take",    "Inventory",  "Pause",       "Light",   "Shoot",   "ChangeWeapon",
    "Back",     "HideInterface",
    "NextSlide", "Answer1", "Answer2",   "Answer3",     "Answer4", "Leave",   "RemovePossession",
};
static_assert(kNames[KeyBindings::kCount - 1] != nullptr, "every action needs a name");
}  // namespace

const char* KeyBindings::Name(KeyAction a) {
  const auto i = static_cast<size_t>(a);
  return i < kCount ? kNames[i] : nullptr;
}

KeyAction KeyBindings::FromName(std::string_view name) {
  for (size_t i = 0; i < kCount; ++i)
    if (name == kNames[i]) return static_cast<KeyAction>(i);
  return KeyAction::Count;
}

std::string KeyBindings::Read(const std::string& text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
  if (!doc.is_object()) return "not a JSON object";
  std::array<std::vector<KeyCode>, kCount> table;
  for (const auto& [name, keys] : doc.items()) {
    const KeyAction a = FromName(name);
    if (a == KeyAction::Count) return "unknown action \"" + name + "\"";
    if (!keys.is_array()) return "\"" + name + "\": expected a list of key names";
    for (const auto& k : keys) {
      const KeyCode code = k.is_string() ? KeyFromName(k.get<std::string>()) : KeyCode::None;
      if (code == KeyCode::None) return "\"" + name + "\": unknown key " + k.dump();
      table[static_cast<size_t>(a)].push_back(code);
    }
  }
  for (size_t i = 0; i < kCount; ++i)
    if (!doc.contains(kNames[i])) return std::string("no row for \"") + kNames[i] + "\"";
  table_ = std::move(table);
  loaded_ = true;
  return {};
}

bool KeyBindings::Reload() {
  return Load(Files::Join(Application::dataPath, kFile));
}

bool KeyBindings::Load(const std::string& path) {
  loaded_ = true;  // one complaint, not one a frame
  const auto text = Files::ReadFile(path);
  if (!text) {
    Debug::LogError("Key bindings: cannot read " + path + "; no key is bound");
    table_ = {};
    return false;
  }
  if (std::string problem = Read(*text); !problem.empty()) {
    Debug::LogError("Key bindings: " + path + ": " + problem + "; no key is bound");
    table_ = {};
    return false;
  }
  return true;
}

void KeyBindings::EnsureLoaded() {
  if (!loaded_) Reload();
}

void KeyBindings::Rebind(KeyAction a, std::vector<KeyCode> keys) {
  EnsureLoaded();
  if (static_cast<size_t>(a) < kCount) table_[static_cast<size_t>(a)] = std::move(keys);
}

const std::vector<KeyCode>& KeyBindings::Keys(KeyAction a) {
  static const std::vector<KeyCode> kNone;
  EnsureLoaded();
  const auto i = static_cast<size_t>(a);
  return i < kCount ? table_[i] : kNone;
}

bool KeyBindings::Held(KeyAction a) {
  for (KeyCode k : Keys(a))
    if (Input::GetKey(k)) return true;
  return false;
}

bool KeyBindings::Pressed(KeyAction a) {
  for (KeyCode k : Keys(a))
    if (Input::GetKeyDown(k)) return true;
  return false;
}

std::string KeyBindings::Label(KeyAction a) {
  const auto& keys = Keys(a);
  if (keys.empty()) return {};
  const KeyCode k = keys.front();
  if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9)  // the digit row shows as its digit
    return std::string(1, static_cast<char>('0' + (static_cast<int>(k) - static_cast<int>(KeyCode::Alpha0))));
  return KeyName(k);
}
