#pragma once
// The one table of keys the game answers to, read from "KeyBindings.json" in the data folder: every reader
// (the player, the level's binding rows, the interface, the story, the dialog) asks it by action, so a
// key is rebound in one place.
#include <array>
#include <string>
#include <string_view>
#include <vector>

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

 private:
  static void EnsureLoaded();
  static inline std::array<std::vector<engine::KeyCode>, kCount> table_{};
  static inline bool loaded_ = false;
};
