#include "game/player/InputManager.h"

#include "engine/core/GameObject.h"
#include "game/core/GameStat.h"

using namespace engine;

void AllB::Reflect(TypeBuilder<AllB>& t) {
  t.Field("Name", &AllB::Name).flags = kFieldHandlerName;
  t.Field("ObjectToCall", &AllB::ObjectToCall);
  t.Field("Keys", &AllB::Keys);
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

void InputManager::Start() {
  if (GameStat::DetectedPlatform == 0) GameStat::KeyboardDetected = true;
}

void InputManager::Update() {
  if (GameStat::InvState == 0) {
    // On touch devices a finger also reads as the left mouse button: the mouse buttons do not count there.
    const bool touch = GameStat::DetectedPlatform == 1 || GameStat::DetectedPlatform == 2;
    for (size_t i = 0; i < AllButtons.size(); ++i) {
      if (!AllButtons[i].ObjectToCall) continue;
      for (KeyCode k : AllButtons[i].Keys) {
        if (k == KeyCode::None || (touch && IsMouseButton(k))) continue;
        if (Input::GetKey(k)) ButtonPressed(static_cast<int>(i));
      }
    }
  }
  for (KeyCode k : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::C, KeyCode::UpArrow, KeyCode::DownArrow,
                    KeyCode::LeftArrow, KeyCode::RightArrow})
    if (Input::GetKey(k)) {
      GameStat::KeyboardDetected = true;
      break;
    }
}
