/*
 * Turns held keys into messages to scene objects. While InvState is 0, Update goes through the
 * rows, takes the keys KeysOf gives for each, and passes the row's index to ButtonPressed, which
 * sends the row's handler name to its object. The interface handlers enter at ButtonPressed too,
 * with fixed indices, so rows 0, 1, 6 and 7 must keep their places in the table. Start and Update
 * also raise GameStat::KeyboardDetected, and nothing here lowers it again.
 */
#include "game/player/InputManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"

using namespace engine;

void AllB::Reflect(TypeBuilder<AllB>& t) {
  t.Field("Name", &AllB::Name).flags = kFieldHandlerName;
  t.Field("ObjectToCall", &AllB::ObjectToCall);
  t.Field("Keys", &AllB::Keys);
  t.Field("Action", &AllB::Action);
}
TARNEL_IMPLEMENT(AllB, "AllB")

void InputManager::Reflect(TypeBuilder<InputManager>& t) {
  t.Field("AllButtons", &InputManager::AllButtons);
  t.Handler("ButtonPressed", &InputManager::ButtonPressed);
  t.Handler("ButtonZero", &InputManager::ButtonZero);
  t.Handler("ButtonOne", &InputManager::ButtonOne);
  t.Handler("ButtonSix", &InputManager::ButtonSix);
  t.Handler("ButtonSeven", &InputManager::ButtonSeven);
}
TARNEL_IMPLEMENT(InputManager, "InputManager")

namespace {
bool IsMouseButton(KeyCode k) {
  return k >= KeyCode::Mouse0 && k <= KeyCode::Mouse5;
}
}  // namespace

void InputManager::ButtonPressed(int ID) {
  if (ID < 0 || ID >= static_cast<int>(AllButtons.size())) return;  // an interface row past the table
  AllB& b = AllButtons[static_cast<size_t>(ID)];
  if (b.ObjectToCall && !b.Name.empty()) b.ObjectToCall->SendMessage(b.Name, {}, false);
}

// Returns a reference, so the per-frame loop copies no key list. A row with an Action follows the
// binding table as it stands at that moment.
const std::vector<KeyCode>& InputManager::KeysOf(const AllB& b) const {
  if (b.Action.empty()) return b.Keys;
  return KeyBindings::Keys(KeyBindings::FromName(b.Action));
}

void InputManager::Start() {
  if (GameStat::DetectedPlatform == 0) GameStat::KeyboardDetected = true;
  for (const AllB& b : AllButtons)
    if (!b.Action.empty() && KeyBindings::FromName(b.Action) == KeyAction::Count)
      Debug::LogError("InputManager " + gameObject()->Path() + ": no key binding \"" + b.Action +
                      "\"; the row " + b.Name + " has no keys");
}

void InputManager::Update() {
  if (GameStat::InvState == 0) {
    // On touch devices a finger also reads as the left mouse button: the mouse buttons do not count there.
    const bool touch = GameStat::DetectedPlatform == 1 || GameStat::DetectedPlatform == 2;
    for (size_t i = 0; i < AllButtons.size(); ++i) {
      if (!AllButtons[i].ObjectToCall) continue;
      for (KeyCode k : KeysOf(AllButtons[i])) {
        if (k == KeyCode::None || (touch && IsMouseButton(k))) continue;
        // The loop goes on after a hit: two keys of one row held together send its handler twice
        // in the same frame.
        if (Input::GetKey(k)) ButtonPressed(static_cast<int>(i));
      }
    }
  }
  // Walking by keyboard shows a keyboard is there (the controls hint waits for it on touch devices). The
  // arrows are the engine's own walking axis.
  if (KeyBindings::Held(KeyAction::Forward) || KeyBindings::Held(KeyAction::Backward) ||
      KeyBindings::Held(KeyAction::StrafeLeft) || KeyBindings::Held(KeyAction::StrafeRight))
    GameStat::KeyboardDetected = true;
  for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
    if (Input::GetKey(k)) GameStat::KeyboardDetected = true;
}
