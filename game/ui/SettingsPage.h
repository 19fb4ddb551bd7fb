#pragma once
// The state of the settings page the menu and the pause panel open: which tab shows, and a key being
// rebound (waiting for the press, or asking whether to swap with the action that has it).
#include "engine/core/TypeRegistry.h"

namespace MenuState {
inline constexpr int Settings = 60;  // the menu's page number while the settings page covers it
}

struct SettingsPage {
  TARNEL_RECORD(SettingsPage)

  enum Tab { General = 0, Picture, Sound, Controls, TabCount };

  static inline bool Open = false;
  static inline int Tab = General;
  static inline int Waiting = -1;      // the action waiting for its new key, -1 for none
  static inline bool WaitingPad = false;  // for its gamepad button, not a keyboard or mouse key
  static inline int WaitSince = 0;     // the frame the wait began: the click that began it is no answer
  static inline int PendingKey = 0;    // a key another action has, waiting for "swap" (a KeyCode)
  static inline int PendingOwner = -1;  // that action
  static inline int ReturnMenState = 0;  // the page under the settings, shown again on closing

  static void Show();   // from the menu or the pause panel
  static void Close();
  static void CancelWait();
};
