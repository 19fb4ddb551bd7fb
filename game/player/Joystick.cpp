/*
 * Turns touches into integer steps for the player to read from GameStat. Awake lays out the
 * stick's area from the screen size and must run before Update, which tests each touch against
 * that area, moves the knob and publishes the steps. The left stick has its own pair of values;
 * the right stick and the right pad write to one shared pair. Any touch restarts the ShowCD
 * countdown, during which OnGUI draws the fixed sticks.
 */
#include "game/player/Joystick.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
  RegisterEnum<JoyM>(
      "JoyM", {{"LeftJoy", JoyM::LeftJoy}, {"RightJoy", JoyM::RightJoy}, {"RightPad", JoyM::RightPad}});
  t.Field("JoystickBase", &Joystick::JoystickBase);
  t.Field("JoyMode", &Joystick::JoyMode);
  t.Field("touchPosition", &Joystick::touchPosition);
  t.Field("JoystickStartPoint", &Joystick::JoystickStartPoint);
  t.Field("StickVector", &Joystick::StickVector);
  t.Field("StickStartVector", &Joystick::StickStartVector);
  t.Field("x", &Joystick::x);
  t.Field("y", &Joystick::y);
  t.Field("ShowCD", &Joystick::ShowCD);
}
TARNEL_IMPLEMENT(Joystick, "Joystick")

namespace {
constexpr float kKnob = 0.125f;  // knob size, in screen heights
constexpr float kShowSeconds = 2;
}  // namespace

int Joystick::Step(float d) {
  const float a = std::fabs(d);
  int size = 4;
  if (a <= 0.035f)
    size = 0;
  else if (a < 0.05f)
    size = 1;
  else if (a < 0.125f)
    size = 2;
  else if (a < 0.2f)
    size = 3;
  return d < 0 ? -size : size;
}

int Joystick::PadStep(float stick, bool run) {
  // The scale sets the top step: a full stick gives 0.1 walking, which is step 2, and 0.25
  // running, which is step 4.
  return Step(stick * (run ? 0.25f : 0.1f));
}

void Joystick::Awake() {
  const float W = static_cast<float>(Input::screenWidth()), H = static_cast<float>(Input::screenHeight());
  switch (JoyMode) {
    case JoyM::LeftJoy:
      JoystickBaseR = Rect(0, 0.5f * H, 0.5f * H, 0.5f * H);
      JoystickStartPoint = Vector2(0.25f * H, 0.75f * H);
      ExeptR = Rect();
      break;
    case JoyM::RightJoy:
      JoystickBaseR = Rect(0.7f * W, 0.5f * H, 0.5f * H, 0.5f * H);
      JoystickStartPoint = Vector2(0.7f * W + 0.25f * H, 0.75f * H);
      ExeptR = Rect();
      break;
    case JoyM::RightPad:
      JoystickBaseR = Rect(0, 0, W, H);
      JoystickStartPoint = Vector2(0, 0);
      ExeptR = Rect(0, 0, static_cast<float>(Input::screenWidth() / 2), H);
      break;
  }
  // These hold the knob's top left corner, not its centre. With H = 800 the left stick's centre is
  // (200, 600), the knob is 100 wide, and the corner is (150, 550).
  StickVector = StickStartVector = JoystickStartPoint - Vector2(0.5f * kKnob * H);
}

void Joystick::Publish() {
  if (JoyMode == JoyM::LeftJoy) {
    GameStat::JoyInputX = x;
    GameStat::JoyInputY = y;
  } else {
    GameStat::JoyInputRX = x;
    GameStat::JoyInputRY = y;
  }
}

void Joystick::Update() {
  const float W = static_cast<float>(Input::screenWidth()), H = static_cast<float>(Input::screenHeight());
  StickR = Rect(StickVector.x, StickVector.y, kKnob * H, kKnob * H);
  if (GameStat::TimeStat == 1 && GameStat::InvState == 0 && TarnelCore::LoadingScreen <= 0) {
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      ShowCD = kShowSeconds;
      const Vector2 p(t.position.x, H - t.position.y);
      if (JoystickBaseR.Contains(p) && !ExeptR.Contains(p)) {
        StickVector = p - Vector2(0.5f * kKnob * H);
        if (JoyMode == JoyM::RightPad && t.phase == TouchPhase::Began) JoystickStartPoint = p;
        // Start minus finger, so a finger to the right gives a negative x. With a 1600 by 800
        // screen and the start at (200, 600), a finger at (360, 480) gives (-0.1, 0.15), hence x =
        // -2 and y = -3.
        touchPosition = Vector2((JoystickStartPoint.x - p.x) / W, (JoystickStartPoint.y - p.y) / H);
        x = Step(touchPosition.x);
        y = -Step(touchPosition.y);
        Publish();
      }
      // Kept outside the area test: a finger that slid off the base before lifting must still zero
      // the steps, or the last ones published would stay in force.
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        x = y = 0;
        StickVector = StickStartVector;
        Publish();
      }
    }
  }
  if (ShowCD > 0) ShowCD -= Time::Current().deltaTime;
}

void Joystick::OnGUI() {
  if (GameStat::InvState != 0 || ShowCD <= 0 || GameStat::TimeStat != 1 || JoyMode == JoyM::RightPad) return;
  GUI::DrawTexture(JoystickBaseR, JoystickBase.get());
  GUI::DrawTexture(StickR, JoystickBase.get());
}
