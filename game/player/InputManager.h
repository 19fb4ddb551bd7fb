#pragma once
// The level's key bindings: while a bound key is held, its handler is sent to its object every frame.
// Handlers that must act once per press debounce themselves.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"

struct AllB {
  TARNEL_RECORD(AllB)
  std::string Name;  // the handler sent
  engine::Handle<engine::GameObject> ObjectToCall;
  std::vector<engine::KeyCode> Keys = std::vector<engine::KeyCode>(10, engine::KeyCode::None);
  // A row of the game's key-binding table ("Take", "Inventory" ...): when set, its keys are the ones that
  // fire, and Keys is not read.
  std::string Action;
};

class InputManager : public engine::Component {
  TARNEL_COMPONENT(InputManager, engine::Component)

 public:
  std::vector<AllB> AllButtons = std::vector<AllB>(10);

  void ButtonPressed(int ID);
  // Interface buttons fire these bindings by name.
  void ButtonZero() { ButtonPressed(0); }
  void ButtonOne() { ButtonPressed(1); }
  void ButtonSix() { ButtonPressed(6); }
  void ButtonSeven() { ButtonPressed(7); }

  void Start() override;
  void Update() override;

 private:
  const std::vector<engine::KeyCode>& KeysOf(const AllB& b) const;
};
