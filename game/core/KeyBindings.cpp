/*
 * Holds two sets of rows indexed by KeyAction: table_, which the lookups read, and shipped_, the
 * rows as the file gave them. The first lookup or change loads the file through EnsureLoaded, and
 * ApplyStoredChanges then lays the player's saved rows over table_. SetKey and Rebind change only
 * table_ in memory, while Bind and RestoreDefaults also call SaveChanges, which compares the two
 * sets to decide what to store.
 */
#include "game/core/KeyBindings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"
#include "game/core/SaveText.h"

using namespace engine;

namespace {
// In enumeration order: the names the file and the level's binding rows use.
constexpr std::array<const char*, KeyBindings::kCount> kNames = {
    "Forward", "Backward", "StrafeLeft", "StrafeRight", "Run",     "Jump",    "Crouch",
    "Interact", "Take",    "Inventory",  "Pause",       "Light",   "Shoot",   "ChangeWeapon",
    "Back",     "HideInterface",
    "NextSlide", "Answer1", "Answer2",   "Answer3",     "Answer4", "Leave",   "RemovePossession",
};
// A list that is too short leaves null pointers at its end, so testing the last entry catches a
// forgotten name. A wrong order is not caught; it would attach names to other actions.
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
  // Exceptions are off and comments are allowed; text that does not parse gives a discarded value,
  // which the object test below turns away.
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
  // An action meant to have no key still needs its row, with an empty list.
  for (size_t i = 0; i < kCount; ++i)
    if (!doc.contains(kNames[i])) return std::string("no row for \"") + kNames[i] + "\"";
  // Copied first and moved second; the other way round shipped_ would get an emptied table.
  shipped_ = table;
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
  // Must follow Read, which overwrites both sets. It changes only table_, so shipped_ still shows
  // what the file says.
  ApplyStoredChanges();
  return true;
}

void KeyBindings::EnsureLoaded() {
  if (!loaded_) Reload();
}

void KeyBindings::Rebind(KeyAction a, std::vector<KeyCode> keys) {
  // Loading first matters: a load triggered later would overwrite the new row.
  EnsureLoaded();
  if (static_cast<size_t>(a) < kCount) table_[static_cast<size_t>(a)] = std::move(keys);
}

// The reference points into table_, so it shows later rebinding, and a SetKey in the middle of a
// loop over it would upset the iteration.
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
  return HintName(keys.front());
}

// ---- rebinding ----

namespace {
constexpr const char* kStorePrefix = "keys.";

// Writes the form that ApplyStoredChanges splits again, such as "F,PadX"; an empty list becomes an
// empty string and reads back as no keys.
std::string JoinKeys(const std::vector<KeyCode>& keys) {
  std::string s;
  for (KeyCode k : keys) {
    if (!s.empty()) s += ',';
    s += KeyName(k);
  }
  return s;
}
}  // namespace

void KeyBindings::Reflect(TypeBuilder<KeyBindings>& t) {
  t.Function("Bind", +[](const std::string& s) { Bind(s); });
  t.Function("RestoreDefaults", &KeyBindings::RestoreDefaults);
}
TARNEL_IMPLEMENT(KeyBindings, "KeyBindings")

bool KeyBindings::IsPadKey(KeyCode k) {
  // Relies on the pad codes lying together in KeyCode, from PadA to PadRight.
  return k >= KeyCode::PadA && k <= KeyCode::PadRight;
}

namespace {
// The keys a hint names in words, in the player's language; letters, digits, F-keys and Escape are named as
// they are printed on the key. Empty in English, or for a line the interface file lacks.
std::string SpokenName(KeyCode k) {
  if (GameStat::Language == 0) return {};
  using K = KeyCode;
  switch (k) {
    case K::Space: return Lang::TranslateCons(421);
    case K::LeftShift: return Lang::TranslateCons(422);
    case K::RightShift: return Lang::TranslateCons(423);
    case K::LeftControl: return Lang::TranslateCons(424);
    case K::RightControl: return Lang::TranslateCons(425);
    case K::LeftAlt: return Lang::TranslateCons(426);
    case K::RightAlt: return Lang::TranslateCons(427);
    default: return {};
  }
}
}  // namespace

std::string KeyBindings::HintName(KeyCode k) {
  using K = KeyCode;
  if (k == K::None) return "\u2014";
  if (k >= K::Alpha0 && k <= K::Alpha9)
    return std::string(1, static_cast<char>('0' + (static_cast<int>(k) - static_cast<int>(K::Alpha0))));
  if (k >= K::Mouse0 && k <= K::Mouse6) {
    const std::string mouse = GameStat::Language == 0 ? std::string() : Lang::TranslateCons(420);
    return (mouse.empty() ? std::string("Mouse") : mouse) + " " +
           std::to_string(static_cast<int>(k) - static_cast<int>(K::Mouse0) + 1);
  }
  // Asked before kNamed below, which has English names for the same Shift, Ctrl and Alt keys and
  // would otherwise answer first.
  if (std::string spoken = SpokenName(k); !spoken.empty()) return spoken;
  // Gamepad buttons by the short names printed on most pads.
  static const char* const kPad[] = {"A",  "B",  "X",  "Y",  "Back",     "Start",    "LB",
                                     "RB", "L3", "R3", "D\u2191", "D\u2193", "D\u2190", "D\u2192"};
  if (IsPadKey(k)) return kPad[static_cast<int>(k) - static_cast<int>(K::PadA)];
  struct Named {
    K key;
    const char* name;
  };
  static const Named kNamed[] = {{K::LeftShift, "Left Shift"}, {K::RightShift, "Right Shift"},
                                 {K::LeftControl, "Left Ctrl"}, {K::RightControl, "Right Ctrl"},
                                 {K::LeftAlt, "Left Alt"},     {K::RightAlt, "Right Alt"},
                                 {K::Return, "Enter"},         {K::Escape, "Escape"},
                                 {K::UpArrow, "\u2191"},       {K::DownArrow, "\u2193"},
                                 {K::LeftArrow, "\u2190"},     {K::RightArrow, "\u2192"}};
  for (const Named& n : kNamed)
    if (n.key == k) return n.name;
  return KeyName(k);
}

KeyCode KeyBindings::KeyOf(KeyAction a, bool pad) {
  for (KeyCode k : Keys(a))
    if (IsPadKey(k) == pad) return k;
  return KeyCode::None;
}

KeyAction KeyBindings::UserOf(KeyCode k, KeyAction except) {
  EnsureLoaded();
  // With several users of the key, the first in enumeration order is reported.
  for (size_t i = 0; i < kCount; ++i) {
    if (static_cast<KeyAction>(i) == except) continue;
    for (KeyCode c : table_[i])
      if (c == k) return static_cast<KeyAction>(i);
  }
  return KeyAction::Count;
}

// Say Take has F and PadX, Jump has G, and Take is to get G with swap: old is F, Jump's G turns
// into F, and Take ends with G and PadX. Without swap Jump just loses G. The change is not saved
// here.
void KeyBindings::SetKey(KeyAction a, KeyCode k, bool swap) {
  EnsureLoaded();
  const auto i = static_cast<size_t>(a);
  if (i >= kCount || k == KeyCode::None) return;
  const bool pad = IsPadKey(k);
  const KeyCode old = KeyOf(a, pad);
  auto& row = table_[i];
  if (old == k) return;
  // The other action loses the key: with swap it takes the old one in its place, else it goes.
  for (size_t j = 0; j < kCount; ++j) {
    if (j == i) continue;
    auto& other = table_[j];
    // The iterator moves by hand because erase already returns the next element. A row that lists
    // old as well loses k instead of getting old twice.
    for (auto it = other.begin(); it != other.end();) {
      if (*it != k) {
        ++it;
      } else if (swap && old != KeyCode::None &&
                 std::find(other.begin(), other.end(), old) == other.end()) {
        *it++ = old;
      } else {
        it = other.erase(it);
      }
    }
  }
  // A key the action already had further down its list moves to the front of its device.
  row.erase(std::remove(row.begin(), row.end(), k), row.end());
  // Searched only after the erase, which invalidates iterators. The new key takes old's place, so
  // F, G, PadX with k = G becomes G, PadX; with no key of this device yet, k goes to the end of
  // the row.
  auto at = std::find(row.begin(), row.end(), old);
  if (old != KeyCode::None && at != row.end())
    *at = k;
  else
    row.insert(std::find_if(row.begin(), row.end(), [pad](KeyCode c) { return IsPadKey(c) == pad; }), k);
}

void KeyBindings::RestoreDefaults() {
  EnsureLoaded();
  // With both sets equal, SaveChanges deletes the stored rows.
  table_ = shipped_;
  SaveChanges();
}

bool KeyBindings::Bind(const std::string& actionAndKey) {
  // Splits at the first '=' and trims nothing, so a blank around it becomes part of a name.
  const size_t eq = actionAndKey.find('=');
  const KeyAction a = eq == std::string::npos ? KeyAction::Count : FromName(actionAndKey.substr(0, eq));
  const KeyCode k = eq == std::string::npos ? KeyCode::None : KeyFromName(actionAndKey.substr(eq + 1));
  if (a == KeyAction::Count || k == KeyCode::None) {
    Debug::LogError("KeyBindings.Bind: expected ACTION=KEY, got \"" + actionAndKey + "\"");
    return false;
  }
  SetKey(a, k, true);
  SaveChanges();
  return true;
}

// Compares table_ and shipped_ as they are and loads nothing, so the callers load first.
void KeyBindings::SaveChanges() {
  if (!Platform::Initialized()) return;
  KeyValueStore& store = Platform::Store();
  for (size_t i = 0; i < kCount; ++i) {
    const std::string key = std::string(kStorePrefix) + kNames[i];
    // A row equal to the file's is not kept in the store, where it would hide a later change of
    // the file.
    if (table_[i] == shipped_[i])
      store.DeleteKey(key);
    else
      store.SetString(key, JoinKeys(table_[i]));
  }
  store.Save();
}

void KeyBindings::ApplyStoredChanges() {
  if (!Platform::Initialized()) return;
  const KeyValueStore& store = Platform::Store();
  for (size_t i = 0; i < kCount; ++i) {
    const std::string key = std::string(kStorePrefix) + kNames[i];
    // Tells a row that was never changed from one stored empty, which takes all keys from the
    // action.
    if (!store.HasKey(key)) continue;
    std::vector<KeyCode> keys;
    bool ok = true;
    const std::string stored = store.GetString(key);  // the split views point into it
    for (std::string_view name : SaveText::Split(stored, ',')) {
      if (name.empty()) continue;
      const KeyCode k = KeyFromName(name);
      ok = ok && k != KeyCode::None;
      keys.push_back(k);
    }
    if (ok)
      table_[i] = std::move(keys);
    else
      Debug::LogWarning("Key bindings: the stored keys of " + std::string(kNames[i]) + " (" + stored +
                        ") name an unknown key; the shipped ones stay");
  }
}
