#pragma once
// On-screen sticks for touch devices: the finger's offset from the stick's centre becomes integer steps
// from -4 to 4 per axis, published in GameStat for the player. Three kinds: a fixed stick in the lower
// left (movement), one in the lower right, and a floating pad over the right half of the screen.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Texture;
}

enum class JoyM { LeftJoy = 0, RightJoy = 1, RightPad = 2 };

class Joystick : public engine::Component {
  TARNEL_COMPONENT(Joystick, engine::Component)

 public:
  std::shared_ptr<engine::Texture> JoystickBase;  // drawn as the base and again as the knob
  JoyM JoyMode = JoyM::LeftJoy;
  engine::Rect JoystickBaseR;
  engine::Rect StickR;
  engine::Rect ExeptR;
  engine::Vector2 touchPosition{0, 0};
  engine::Vector2 JoystickStartPoint{0, 0};
  engine::Vector2 StickVector{0, 0};
  engine::Vector2 StickStartVector{0, 0};
  int x = 0, y = 0;
  float ShowCD = 0;

  // Size of an offset (a fraction of the screen), with its sign: 0 up to 0.035, then 1, 2 from 0.05,
  // 3 from 0.125, 4 from 0.2.
  static int Step(float d);
  // A gamepad stick (-1..1) in the same steps: walking tops out at step 2, running (held run button)
  // reaches 4.
  static int PadStep(float stick, bool run);

  void Awake() override;
  void Update() override;
  void OnGUI() override;

 private:
  void Publish();
};
