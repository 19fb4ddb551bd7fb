/*
 * Tests the touch sticks, the key binding table and the InputManager rows that turn held keys into
 * messages. Touches and keys are injected into Input, a frame is run, and the outcome is read from
 * GameStat or from a counter component that the messages reach. The bindings are shared by the
 * whole process, so tests that rely on the table's contents load the shipped file first.
 */
#include "engine/core/Application.h"
#include "game/core/KeyBindings.h"
#include "game/player/InputManager.h"
#include "game/player/Joystick.h"
#include "tests/unit/player/PlayerFixture.h"

using namespace engine;

namespace {

class Controls : public PlayerTest {};

TEST_F(Controls, StepSizes) {
  struct Case {
    float d;
    int step;
  };
  // The values sit close to the thresholds: 0.035 gives 0 and 0.036 gives 1, while 0.124 gives 2
  // and 0.125 gives 3. From 0.2 on the step stays at 4, and a negative distance gives the same
  // step with a minus sign.
  const Case cases[] = {{0, 0},      {0.035f, 0}, {0.036f, 1},  {-0.049f, -1}, {0.05f, 2},
                        {0.124f, 2}, {0.125f, 3}, {-0.19f, -3}, {0.2f, 4},     {-0.9f, -4}};
  for (const Case& c : cases) EXPECT_EQ(Joystick::Step(c.d), c.step) << c.d;
  // A gamepad stick walks at step 2 and runs at 4 with the run button.
  EXPECT_EQ(Joystick::PadStep(-1, false), -2);
  EXPECT_EQ(Joystick::PadStep(-1, true), -4);
  // A deflection of 0.3 still counts as rest.
  EXPECT_EQ(Joystick::PadStep(0.3f, false), 0);
}

TEST_F(Controls, StickGeometryOfTheThreeModes) {
  Screen(1920, 1080);
  struct Case {
    JoyM mode;
    Rect base;
    Vector2 centre;
  };
  // On this screen the left base is a square of half the height, 540, with its centre at 540 + 270
  // = 810 down; the right one's is at 1344 + 270 = 1614 across. The pad covers the whole screen
  // and has no centre until it is touched.
  const Case cases[] = {{JoyM::LeftJoy, {0, 540, 540, 540}, {270, 810}},
                        {JoyM::RightJoy, {1344, 540, 540, 540}, {1614, 810}},
                        {JoyM::RightPad, {0, 0, 1920, 1080}, {0, 0}}};
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Stick");
    // Kept inactive until JoyMode is set, because the geometry is worked out from the mode when
    // the stick comes alive.
    go->SetActive(false);
    auto* j = go->AddComponent<Joystick>();
    j->JoyMode = c.mode;
    go->SetActive(true);
    EXPECT_EQ(j->JoystickBaseR, c.base);
    EXPECT_EQ(j->JoystickStartPoint, c.centre);
    // The stick's corner lies 67.5 from the centre, so for the left stick it is at (202.5, 742.5).
    EXPECT_EQ(j->StickStartVector, c.centre - Vector2(67.5f));
  }
}

TEST_F(Controls, RightPadCentresOnTheFirstTouchInItsHalf) {
  Screen(1920, 1080);
  GameObject* go = GameObject::Create("Pad");
  go->SetActive(false);
  auto* pad = go->AddComponent<Joystick>();
  pad->JoyMode = JoyM::RightPad;
  go->SetActive(true);
  Input::InjectTouch(0, TouchPhase::Began, {200, 500});  // left half: not the pad's
  Frames(1);
  EXPECT_EQ(pad->JoystickStartPoint, Vector2(0, 0));
  Input::InjectTouch(0, TouchPhase::Ended, {200, 500});
  Input::InjectTouch(1, TouchPhase::Began, {1500, 500});
  Frames(1);
  EXPECT_EQ(pad->JoystickStartPoint, Vector2(1500, 500));
  Input::InjectTouch(1, TouchPhase::Moved, {1300, 500});  // 200 / 1920 = 0.104 to the left
  Frames(1);
  // 0.104 lies between the thresholds 0.05 and 0.125, hence step 2. The sign is that of start
  // minus current, so a move to the left is positive.
  EXPECT_EQ(GameStat::JoyInputRX, 2);
  EXPECT_EQ(GameStat::JoyInputX, 0) << "the right pair only";
}

class Counter : public Component {
  TARNEL_COMPONENT(Counter, Component)
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

TEST_F(Controls, BindingsFireEveryFrameAKeyIsHeld) {
  Counter::StaticType();
  GameObject* target = GameObject::Create("Target");
  auto* counter = target->AddComponent<Counter>();
  GameObject* go = GameObject::Create("Input");
  auto* im = go->AddComponent<InputManager>();
  im->AllButtons[0].Name = "Hit";
  im->AllButtons[0].ObjectToCall = target;
  im->AllButtons[0].Keys = {KeyCode::E, KeyCode::Mouse0};
  // This row gets no keys, so only the ButtonSix message below can fire it.
  im->AllButtons[6].Name = "Hit";
  im->AllButtons[6].ObjectToCall = target;
  im->AllButtons[1].Name = "Hit";  // no object: skipped
  im->AllButtons[1].Keys = {KeyCode::E};
  Input::InjectKey(KeyCode::E, true);
  Frames(3);
  EXPECT_EQ(counter->hits, 3);
  Input::InjectKey(KeyCode::Mouse0, true);
  Frames(1);
  // E and the mouse button are both held, so this one frame adds 2 to the 3 from before.
  EXPECT_EQ(counter->hits, 5) << "one call per held key";
  GameStat::InvState = 1;
  Frames(1);
  EXPECT_EQ(counter->hits, 5) << "not while the inventory is open";
  GameStat::InvState = 0;
  GameStat::DetectedPlatform = 1;
  // With E released, the mouse button is the only bound key still down.
  Input::InjectKey(KeyCode::E, false);
  Frames(1);
  EXPECT_EQ(counter->hits, 5) << "on a touch device the mouse buttons do not count";
  // The message acts at once, without a frame. Rows count from 0, so ButtonSix is AllButtons[6].
  go->SendMessage("ButtonSix", {}, false);
  go->SendMessage("ButtonSeven", {}, false);  // an empty row
  EXPECT_EQ(counter->hits, 6);
}

TEST_F(Controls, KeyBindingTableIsCheckedWhole) {
  ASSERT_TRUE(KeyBindings::Load(TARNEL_DATA_DIR "/KeyBindings.json"));
  EXPECT_EQ(KeyBindings::Keys(KeyAction::Take), (std::vector<KeyCode>{KeyCode::F, KeyCode::PadX}));
  EXPECT_EQ(KeyBindings::Label(KeyAction::Answer1), "1");
  EXPECT_EQ(KeyBindings::Label(KeyAction::Back), "Escape");
  struct Case {
    const char* text;
    const char* problem;
  };
  // The last text is well formed but incomplete: a table must have a row for each action, and the
  // first one missing is reported.
  const Case cases[] = {
      {"[]", "not a JSON object"},
      {R"({"Fly": ["W"]})", "unknown action \"Fly\""},
      {R"({"Take": "F"})", "\"Take\": expected a list of key names"},
      {R"({"Take": ["Fx"]})", "\"Take\": unknown key \"Fx\""},
      {R"({"Take": ["F"]})", "no row for \"Forward\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyBindings::Read(c.text), c.problem) << c.text;
    // The two keys are F and PadX from the shipped table loaded above.
    EXPECT_EQ(KeyBindings::Keys(KeyAction::Take).size(), 2u) << "a bad table changes nothing: " << c.text;
  }
}

TEST_F(Controls, SettingAKeyKeepsTheOtherDeviceAndSwapsOrTakes) {
  using K = KeyCode;
  using A = KeyAction;
  struct Case {
    A action;
    K key;
    bool swap;
    std::vector<K> mine, other;  // the action's keys afterwards, and those of the key's old owner
    // Count means that no other action uses the key. UserOf leaves out the asking action, so
    // UpArrow, which Forward itself holds, has no owner here.
    A owner;
  };
  const Case cases[] = {
      // A free key takes the place of the first keyboard key; the arrow and the pad stay.
      {A::Forward, K::K, false, {K::K, K::UpArrow}, {}, A::Count},
      // The pad's place only changes with a pad button.
      {A::Take, K::PadB, true, {K::F, K::PadB}, {K::C, K::LeftControl, K::RightControl, K::PadX}, A::Crouch},
      // Swapped, the old owner gets the old key where it had the new one.
      {A::StrafeLeft, K::D, true, {K::D, K::LeftArrow}, {K::A, K::RightArrow}, A::StrafeRight},
      // Taken without a swap, the old owner loses it.
      {A::StrafeLeft, K::D, false, {K::D, K::LeftArrow}, {K::RightArrow}, A::StrafeRight},
      // A key the action already has further down its list moves to the front.
      {A::Forward, K::UpArrow, true, {K::UpArrow}, {}, A::Count},
  };
  for (const Case& c : cases) {
    // Loaded anew each round, as the last SetKey changed the table.
    ASSERT_TRUE(KeyBindings::Load(TARNEL_DATA_DIR "/KeyBindings.json"));
    EXPECT_EQ(KeyBindings::UserOf(c.key, c.action), c.owner) << KeyName(c.key);
    KeyBindings::SetKey(c.action, c.key, c.swap);
    EXPECT_EQ(KeyBindings::Keys(c.action), c.mine) << KeyBindings::Name(c.action) << " " << KeyName(c.key);
    if (c.owner != A::Count) {
      EXPECT_EQ(KeyBindings::Keys(c.owner), c.other) << KeyBindings::Name(c.owner);
    }
  }
  KeyBindings::RestoreDefaults();
  EXPECT_EQ(KeyBindings::Keys(A::StrafeLeft), (std::vector<K>{K::A, K::LeftArrow}));
  EXPECT_FALSE(KeyBindings::Bind("Forward")) << "no key named";
  EXPECT_FALSE(KeyBindings::Bind("Fly=K"));
}

TEST_F(Controls, ARowNamingAnActionFollowsItsRebinding) {
  ASSERT_TRUE(KeyBindings::Load(TARNEL_DATA_DIR "/KeyBindings.json"));
  Counter::StaticType();
  GameObject* target = GameObject::Create("Target");
  auto* counter = target->AddComponent<Counter>();
  auto* im = GameObject::Create("Input")->AddComponent<InputManager>();
  im->AllButtons[0].Name = "Hit";
  im->AllButtons[0].ObjectToCall = target;
  im->AllButtons[0].Action = "Take";
  im->AllButtons[0].Keys = {KeyCode::E};  // not read: the action's keys decide
  // E is in the row's own list but is not a key of Take, so holding it must do nothing.
  Input::InjectKey(KeyCode::E, true);
  Frames(1);
  EXPECT_EQ(counter->hits, 0);
  Input::InjectKey(KeyCode::F, true);
  Frames(1);
  EXPECT_EQ(counter->hits, 1);
  // F stays held during the rebinding, so the unchanged count shows that the row looks up the
  // action's keys anew.
  KeyBindings::Rebind(KeyAction::Take, {KeyCode::G});
  Frames(1);
  EXPECT_EQ(counter->hits, 1) << "F is no longer the take key";
  Input::InjectKey(KeyCode::G, true);
  Frames(1);
  EXPECT_EQ(counter->hits, 2);
  KeyBindings::Load(TARNEL_DATA_DIR "/KeyBindings.json");  // the shipped table again
}

TEST_F(Controls, KeyboardIsDetectedByTheWalkingKeys) {
  ASSERT_TRUE(KeyBindings::Load(TARNEL_DATA_DIR "/KeyBindings.json"));
  GameStat::DetectedPlatform = 1;  // a touch device: only a used keyboard counts
  GameObject::Create("Input")->AddComponent<InputManager>();
  struct Case {
    KeyCode key;
    bool detected;
  };
  // C is bound to crouching and must not count; the others are walking keys, LeftArrow being the
  // second key of its action.
  for (const Case& c : {Case{KeyCode::C, false}, Case{KeyCode::D, true}, Case{KeyCode::W, true},
                        Case{KeyCode::LeftArrow, true}}) {
    GameStat::KeyboardDetected = false;
    Input::InjectKey(c.key, true);
    Frames(1);
    // Released before the check, so the next key is judged alone and the flag must outlast the
    // press.
    Input::InjectKey(c.key, false);
    Frames(1);
    EXPECT_EQ(GameStat::KeyboardDetected, c.detected) << KeyName(c.key);
  }
  // The platform is shared state; left at 1, later tests would run as on a touch device.
  GameStat::DetectedPlatform = 0;
}

}  // namespace

void Counter::Reflect(TypeBuilder<Counter>& t) {
  // The rows above call this handler by the text in their Name field, "Hit".
  t.Handler("Hit", &Counter::Hit);
}
TARNEL_IMPLEMENT(Counter, "Counter")
