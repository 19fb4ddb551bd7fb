#pragma once
// The one table of keys the game answers to, read from "KeyBindings.json" in the data folder: every reader
// (the player, the level's binding rows, the interface, the story, the dialog) asks it by action, so a
// key is rebound in one place.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

enum class KeyAction {
  Forward,
  Backward,
  StrafeLeft,
  StrafeRight,
  Run,
  Jump,
  Crouch,
  Interact,
  Take,
  Inventory,
  Pause,
  Light,
  Shoot,         // attacks with the weapon in hand
  ChangeWeapon,  // takes the next owned weapon
  Back,           // closes the top panel; in a play level with none open it pauses
  HideInterface,
  NextSlide,
  Answer1,
  Answer2,
  Answer3,
  Answer4,
  Leave,          // leaves a conversation
  RemovePossession,
  Count
};

class KeyBindings {
 public:
  TARNEL_RECORD(KeyBindings)
  static constexpr const char* kFile = "KeyBindings.json";
  static constexpr size_t kCount = static_cast<size_t>(KeyAction::Count);

  // The name an action has in the file ("Forward", "Take" ...); nullptr past the table.
  static const char* Name(KeyAction a);
  // KeyAction::Count for a name the table does not have.
  static KeyAction FromName(std::string_view name);

  // The keys of an action; the file is read on first use.
  static const std::vector<engine::KeyCode>& Keys(KeyAction a);
  static bool Held(KeyAction a);     // any of its keys held
  static bool Pressed(KeyAction a);  // any of its keys went down this frame
  // The first key's name, as the hints show it ("F", "Escape"); empty for an action without keys.
  static std::string Label(KeyAction a);

  // Reads the table from JSON text ({"Take": ["F", "PadX"], ...}). Every action must be present with
  // known key names; on a problem nothing changes and the reason is returned.
  static std::string Read(const std::string& text);
  // Reads the data folder's file again (after a rebinding, or a test that changed the folder).
  static bool Reload();
  // Reads a binding file; on a problem it logs it and no key is bound.
  static bool Load(const std::string& path);
  static void Rebind(KeyAction a, std::vector<engine::KeyCode> keys);

  // ---- rebinding from the settings page; the player's changes are kept in the settings store ----
  static bool IsPadKey(engine::KeyCode k);
  // A key as the hints and the settings page write it: "Left Shift", "Space", "Mouse 1", "3", pad "RB".
  static std::string HintName(engine::KeyCode k);
  // The action's first key of the keyboard and mouse (pad false) or of the gamepad; None without one.
  static engine::KeyCode KeyOf(KeyAction a, bool pad);
  // Another action that answers to the key (Count for none), so the page can ask before taking it.
  static KeyAction UserOf(engine::KeyCode k, KeyAction except);
  // Puts the key in the place of the action's first key of its device (or adds it). With swap, the
  // action that held the key before gets this one's old key in its place.
  static void SetKey(KeyAction a, engine::KeyCode k, bool swap);
  // Back to the shipped file, forgetting every change the player made.
  static void RestoreDefaults();
  // The console's form of SetKey: "Forward=UpArrow" (swap with whoever had it); false on a bad text.
  static bool Bind(const std::string& actionAndKey);
  // Every row the player changed, written to the store under "keys.NAME" (others removed).
  static void SaveChanges();

 private:
  static void EnsureLoaded();
  static void ApplyStoredChanges();
  static inline std::array<std::vector<engine::KeyCode>, kCount> table_{};
  static inline std::array<std::vector<engine::KeyCode>, kCount> shipped_{};  // the file's rows
  static inline bool loaded_ = false;
};
