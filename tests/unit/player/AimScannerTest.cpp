#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"
#include "game/core/Lang.h"
#include "game/player/Click3D.h"
#include "game/player/Interactor.h"
#include "game/player/Pickups.h"
#include "tests/unit/player/PlayerFixture.h"

using namespace engine;

// Makes the methods reachable by message name, so the scanner's calls can be counted without it
// knowing this class.
void MessageProbe::Reflect(TypeBuilder<MessageProbe>& t) {
  t.Handler("Click", &MessageProbe::Click);
  t.Handler("Detected", &MessageProbe::Detected);
  t.Handler("Take", &MessageProbe::Take);
  t.Handler("TakeDamage", &MessageProbe::TakeDamage);
}
TARNEL_IMPLEMENT(MessageProbe, "MessageProbe")

namespace {

// Stand-ins with the shape of the story's click effect and door, registered under their names: the
// scanner knows them only by their tables.
enum class TestActivate { Click = 0, InitTalk = 1 };
enum class TestEffect {
  None,
  CallFuction,
  ShowMessage,
  StartDialog,
  IncreaseGameValueTo,
  CallFuctionWithGameValue,
  SetValue
};
struct TestEff {
  TARNEL_RECORD(TestEff)
  TestEffect Effect = TestEffect::None;
  TestActivate ActivateAt = TestActivate::Click;
};
class TestClickEffect : public Component {
  TARNEL_COMPONENT(TestClickEffect, Component)
 public:
  // Three records with the effect None, so a test sets only the ones it cares about.
  std::vector<TestEff> AllEffects = std::vector<TestEff>(3);
};
class TestDoor : public Component {
  TARNEL_COMPONENT(TestDoor, Component)
 public:
  bool AutoOpen = false;
};
// Once seen, takes itself out of the rays' way: by its layer, or by switching itself off.
class SeeThrough : public Component {
  TARNEL_COMPONENT(SeeThrough, Component)
 public:
  bool switchOff = false;
  int detected = 0;
  // Runs in the middle of a scan, as soon as a ray has seen the object. The count would go past 1
  // if a later ray of that frame still met it.
  void Detected() {
    ++detected;
    if (switchOff)
      gameObject()->SetActive(false);
    else
      gameObject()->SetLayer(LayerMask::kIgnoreRaycastLayer);
  }
};
}  // namespace

void TestEff::Reflect(TypeBuilder<TestEff>& t) {
  // The enums get table names that differ from the C++ ones: TestActivate becomes "TestActivateF"
  // and TestEffect becomes "TestClickEff".
  RegisterEnum<TestActivate>("TestActivateF",
                             {{"Click", TestActivate::Click}, {"InitTalk", TestActivate::InitTalk}});
  RegisterEnum<TestEffect>("TestClickEff",
                           {{"None", TestEffect::None},
                            {"CallFuction", TestEffect::CallFuction},
                            {"ShowMessage", TestEffect::ShowMessage},
                            {"StartDialog", TestEffect::StartDialog},
                            {"IncreaseGameValueTo", TestEffect::IncreaseGameValueTo},
                            {"CallFuctionWithGameValue", TestEffect::CallFuctionWithGameValue},
                            {"SetValue", TestEffect::SetValue}});
  t.Field("Effect", &TestEff::Effect);
  t.Field("ActivateAt", &TestEff::ActivateAt);
}
TARNEL_IMPLEMENT(TestEff, "TestEff")
void TestClickEffect::Reflect(TypeBuilder<TestClickEffect>& t) {
  t.Field("AllEffects", &TestClickEffect::AllEffects);
}
TARNEL_IMPLEMENT(TestClickEffect, "ClickEffect")
void TestDoor::Reflect(TypeBuilder<TestDoor>& t) {
  t.Field("AutoOpen", &TestDoor::AutoOpen);
}
TARNEL_IMPLEMENT(TestDoor, "DoorsAndKeys")
void SeeThrough::Reflect(TypeBuilder<SeeThrough>& t) {
  t.Handler("Detected", &SeeThrough::Detected);
}
TARNEL_IMPLEMENT(SeeThrough, "SeeThrough")

namespace {

class AimScanner : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    TestClickEffect::StaticType();
    TestDoor::StaticType();
    MessageProbe::StaticType();
    SeeThrough::StaticType();
    for (int line : {26, 27, 28, 31, 32})
      Lang::AllTextsConst[static_cast<size_t>(line)] = "line " + std::to_string(line);
    cam = Eye();
    // The scanner sits on the camera's own object, so moving the camera moves the rays.
    scanner = cam->gameObject()->AddComponent<Interactor>();
  }
  // A 1-unit box straight ahead whose near face is `distance` from the eye.
  GameObject* Ahead(const char* name, float distance) {
    // The centre lies half the box's depth behind the near face: for a distance of 3.9 it is at
    // 4.4 and the face at 3.9.
    return Box(name, Vector3(0, 0, distance + 0.5f), Vector3(1));
  }
  Camera* cam = nullptr;
  Interactor* scanner = nullptr;
};

TEST_F(AimScanner, GridOfAWideScreenAndItsRandomOffset) {
  GameObject* wall = Box("Wall", Vector3(0, 0, 20), Vector3(1000, 1000, 1));
  auto* probe = wall->AddComponent<MessageProbe>();
  std::set<int> xs, ys;
  for (int i = 0; i < 40; ++i) {
    // Reset each round, so the 256 below counts the rays of a single frame.
    probe->detected = 0;
    Frames(1);
    EXPECT_EQ(scanner->XGrid, 85);
    EXPECT_EQ(scanner->YGrid, 48);
    // The offset stays below the grid step: 0 to 84 across and 0 to 47 down.
    ASSERT_GE(scanner->OffsetX, 0);
    ASSERT_LT(scanner->OffsetX, 85);
    ASSERT_GE(scanner->OffsetY, 0);
    ASSERT_LT(scanner->OffsetY, 48);
    xs.insert(scanner->OffsetX);
    ys.insert(scanner->OffsetY);
    EXPECT_EQ(probe->detected, 256) << "every ray of the 16 x 16 grid hits the wall";
  }
  // Forty random draws from 85 and 48 possible values will repeat some, so the test asks only for
  // more than 10 different ones.
  EXPECT_GT(xs.size(), 10u) << "successive frames sample different pixels";
  EXPECT_GT(ys.size(), 10u);
}

TEST_F(AimScanner, RaysAfterASeenObjectMeetTheWorldItsMessageLeft) {
  // A pane across the whole view in front of a wall: the first ray sees the pane, which then takes
  // itself out of the way, and every later ray of the same frame goes on to the wall.
  for (const bool switchOff : {false, true}) {
    GameObject* wall = Box("Wall", Vector3(0, 0, 20), Vector3(1000, 1000, 1));
    auto* probe = wall->AddComponent<MessageProbe>();
    GameObject* pane = Box("Pane", Vector3(0, 0, 10), Vector3(1000, 1000, 1));
    auto* see = pane->AddComponent<SeeThrough>();
    see->switchOff = switchOff;
    Frames(1);
    EXPECT_EQ(see->detected, 1) << switchOff;
    // Of the 256 rays one is spent on the pane, which leaves 255 for the wall. A scan that
    // collected its hits first and sent the messages afterwards would leave the wall with none.
    EXPECT_EQ(probe->detected, 255) << switchOff;
    // Both go at once, or the old wall and pane would stand in the second round's view.
    DestroyImmediate(wall);
    DestroyImmediate(pane);
  }
}

TEST_F(AimScanner, PickupCaptionWithinReachOnly) {
  struct Case {
    float distance;
    bool caption;
  };
  // The two distances lie on either side of the reach, which is about 4 units.
  for (const Case c : {Case{3.9f, true}, Case{4.1f, false}}) {
    GameObject* item = Ahead("Item", c.distance);
    item->AddComponent<TakableItem>();
    // The round before left a caption and a counter of 3; without the reset they could be taken
    // for this round's result.
    GameStat::ScanObjectText.clear();
    GameStat::ShowScanCoolDoown = 0;
    Frames(1);
    EXPECT_EQ(GameStat::ScanObjectText, c.caption ? "F: line 26" : "") << c.distance;
    EXPECT_EQ(GameStat::ShowScanCoolDoown, c.caption ? 3 : 0) << c.distance;
    EXPECT_EQ(static_cast<bool>(scanner->Hit), c.caption) << c.distance;
    DestroyImmediate(item);
  }
}

TEST_F(AimScanner, CaptionsOfClickEffectsAndDoors) {
  struct Case {
    const char* what;
    TestActivate at;
    TestEffect effect;
    const char* caption;
  };
  const Case cases[] = {
      {"dialog", TestActivate::Click, TestEffect::StartDialog, "E: line 28"},
      {"call", TestActivate::Click, TestEffect::CallFuction, "E: line 32"},
      {"call with value", TestActivate::Click, TestEffect::CallFuctionWithGameValue, "E: line 32"},
      {"raise", TestActivate::Click, TestEffect::IncreaseGameValueTo, "E: line 32"},
      {"set", TestActivate::Click, TestEffect::SetValue, "E: line 32"},
      {"message", TestActivate::Click, TestEffect::ShowMessage, "E: line 27"},
      {"none", TestActivate::Click, TestEffect::None, ""},
      {"a dialog-start record", TestActivate::InitTalk, TestEffect::StartDialog, ""},
  };
  for (const Case& c : cases) {
    GameObject* thing = Ahead("Thing", 2);
    auto* effect = thing->AddComponent<TestClickEffect>();
    effect->AllEffects[0].ActivateAt = c.at;
    effect->AllEffects[0].Effect = c.effect;
    effect->AllEffects[1].Effect = TestEffect::ShowMessage;  // only the first record counts
    thing->AddComponent<TakableItem>();  // a click effect wins over the pickup, whatever its effect
    GameStat::ScanObjectText.clear();
    Frames(1);
    EXPECT_EQ(GameStat::ScanObjectText, c.caption) << c.what;
    DestroyImmediate(thing);
  }
  for (bool autoOpen : {false, true}) {
    GameObject* door = Ahead("Door", 2);
    door->AddComponent<TestDoor>()->AutoOpen = autoOpen;
    GameStat::ScanObjectText.clear();
    Frames(1);
    EXPECT_EQ(GameStat::ScanObjectText, autoOpen ? "" : "E: line 31")
        << "a door that opens by itself says nothing";
    DestroyImmediate(door);
  }
  using Md = Click3DHandler::Md;
  // The handler's mode decides both the key and the text: giving an item reads like a pickup,
  // calling an object like a click effect that calls.
  for (Md mode : {Md::GiveItem, Md::CallObject}) {
    GameObject* box = Ahead("Box", 2);
    box->AddComponent<Click3DHandler>()->Mode = mode;
    GameStat::ScanObjectText.clear();
    Frames(1);
    EXPECT_EQ(GameStat::ScanObjectText, mode == Md::GiveItem ? "F: line 26" : "E: line 32")
        << "a box that hands out items is taken, one that calls is used";
    DestroyImmediate(box);
  }
}

// The caption leads with the key that does it, as the player has bound it; a touch screen has its own button.
TEST_F(AimScanner, CaptionsNameTheBoundKeyExceptOnTouchScreens) {
  Ahead("Item", 2)->AddComponent<TakableItem>();
  // Kept to be put back at the end, because the bindings are shared by all tests in the process.
  const std::vector<KeyCode> keys = KeyBindings::Keys(KeyAction::Take);
  // The gamepad button comes first in the list, yet the caption is expected to say G: the label
  // looks for a keyboard key.
  KeyBindings::Rebind(KeyAction::Take, {KeyCode::PadX, KeyCode::G});
  struct Case {
    int platform;
    const char* caption;
  };
  for (const Case c : {Case{Platform::Desktop, "G: line 26"}, Case{Platform::Android, "line 26"},
                       Case{Platform::Touch, "line 26"}}) {
    GameStat::DetectedPlatform = c.platform;
    Frames(1);
    EXPECT_EQ(GameStat::ScanObjectText, c.caption) << c.platform;
  }
  GameStat::DetectedPlatform = Platform::Desktop;
  KeyBindings::Rebind(KeyAction::Take, keys);
}

TEST_F(AimScanner, InteractClicksOncePerCoolDownAndTakeAlways) {
  auto* probe = Ahead("Lever", 2)->AddComponent<MessageProbe>();
  // One scan has to run first, so that the presses have a target.
  Frames(1);
  scanner->Interact();
  Frames(1);
  scanner->Interact();
  EXPECT_EQ(probe->clicks, 1) << "two presses in consecutive frames click once";
  // With the single frame above, this makes ten frames since the first click.
  Frames(9);
  scanner->Interact();
  EXPECT_EQ(probe->clicks, 2) << "ten frames later it clicks again";
  // Two calls within one frame both count, as Take has no cool-down.
  scanner->Take();
  scanner->Take();
  EXPECT_EQ(probe->takes, 2);
  GameStat::TimeStat = 3;  // hours passing: no aiming
  // Twenty frames are more than the cool-down, so a missing click can only come from TimeStat.
  Frames(20);
  scanner->Interact();
  scanner->Take();
  EXPECT_EQ(probe->clicks, 2);
  EXPECT_EQ(probe->takes, 2);
}

// A press right after the view was moved (a teleport, an arrival point) acts on what is in front of the
// player now, before the next scan has run, and never on what stood in the old view.
TEST_F(AimScanner, APressAfterTheViewMovedAimsAfresh) {
  auto* before = Ahead("Lever", 2)->AddComponent<MessageProbe>();
  // Its near face is 2 units from where the eye will be, as the lever's is now. At 50 units to the
  // side it is out of reach until the camera moves.
  auto* after = Box("Crate", Vector3(50, 0, 2.5f), Vector3(1))->AddComponent<MessageProbe>();
  Frames(1);
  ASSERT_TRUE(scanner->Hit);
  // No frame runs after the move, so the last scan's result still belongs to the lever.
  cam->transform()->SetPosition(Vector3(50, 0, 0));
  scanner->Interact();
  scanner->Take();
  EXPECT_EQ(before->clicks + before->takes, 0) << "the target of the old view";
  EXPECT_EQ(after->clicks, 1);
  EXPECT_EQ(after->takes, 1);
  cam->transform()->SetPosition(Vector3(-50, 0, 0));
  // Nothing stands in front of this third place, so the total stays at the one take from the
  // crate.
  scanner->Take();
  EXPECT_EQ(before->takes + after->takes, 1) << "nothing in reach: nothing taken";
}

TEST_F(AimScanner, RaysPassThroughThePlayersOwnBody) {
  GameObject* body = GameObject::Create("Player");
  auto* cc = body->AddComponent<CharacterController>();
  // Names this controller as the player's own, which is the one the rays must ignore; the item 3
  // units ahead is what they should find.
  TarnelCore::CharContrloller = cc;
  Ahead("Item", 3)->AddComponent<TakableItem>();
  Frames(1);
  ASSERT_TRUE(scanner->Hit);
  EXPECT_EQ(scanner->Hit.gameObject()->name(), "Item");
  EXPECT_TRUE(cc->enabled()) << "the body is back once the scan is done";
}

TEST_F(AimScanner, AttackSendsDamageTheHitEffectAndTheWeaponsMessage) {
  // Static, so that the lambda can reach it without a capture. It is cleared because a static
  // would keep its entries if the test were repeated.
  static std::vector<std::string> effects;
  effects.clear();
  Interactor::HitEffect = [](const Vector3&, const std::string& what) { effects.push_back(what); };
  GameObject* target = Ahead("Dummy", 5);
  auto* probe = target->AddComponent<MessageProbe>();
  Frames(1);
  // Damage 12, range 10 and the message to send; the target's near face is at 5, within range.
  scanner->AttackInteract(12, 10, "Click");
  EXPECT_FLOAT_EQ(probe->damage, 12);
  EXPECT_EQ(probe->clicks, 1) << "the weapon's own message";
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0], "Dummy") << "no material under the hit: the object's name picks the effect";
  // The hit point is on the near face, not at the box's centre, which is at 5.5.
  EXPECT_FLOAT_EQ(scanner->HitPoint.z, 5);
  scanner->AttackInteract(0, 10, "Click");
  EXPECT_FLOAT_EQ(probe->damage, 12) << "no damage, no effect, but the message";
  EXPECT_EQ(effects.size(), 1u);
  EXPECT_EQ(probe->clicks, 2);
  // A range of 4 falls short of the face at 5, so not even the message is sent.
  scanner->AttackInteract(12, 4, "Click");
  EXPECT_EQ(probe->clicks, 2) << "out of range";
  // The hook is shared, so it is taken off before other tests make attacks.
  Interactor::HitEffect = nullptr;
}

}  // namespace
