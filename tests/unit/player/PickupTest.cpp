/*
 * Puts pickups, levers, tap targets and notices into a scene, runs whole frames and checks the
 * hub's item counts, the table of taken keys and the active flags. Components start in the first
 * frame, so a Frames call comes between building an object and clicking it. Clicks arrive as
 * messages or direct calls, while approach pickups watch the player that PlayerAt binds to the
 * hub. The counts and GameStat tables are static and outlive a scene, so a second scene still sees
 * them.
 */
#include "engine/core/Random.h"
#include "game/core/Inventory.h"
#include "engine/core/Application.h"
#include "game/core/Lang.h"
#include "game/player/Click3D.h"
#include "game/player/Notice.h"
#include "game/player/Pickups.h"
#include "tests/unit/player/PlayerFixture.h"

using namespace engine;

namespace {

class Pickups : public PlayerTest {
 protected:
  // With bounds of 3 and 4 the tests count on a draw of 3, the upper bound lying outside the
  // range. Fields set on the returned pointer before the next frame are in place when the
  // component starts.
  TakableItem* Pickup(const Vector3& at, int item = 39) {
    GameObject* go = Box("Pickup", at, Vector3(0.3f));
    auto* p = go->AddComponent<TakableItem>();
    p->ItemID = item;
    p->QuantityMin = 3;
    p->QuantityMax = 4;
    return p;
  }
  GameObject* PlayerAt(const Vector3& at) {
    GameObject* p = GameObject::Create("FPSController");
    p->transform()->SetPosition(at);
    TarnelCore::Player = p;
    TarnelCore::PlayerT = p->transform();
    return p;
  }
};

TEST_F(Pickups, PackedKeys) {
  struct Case {
    Vector3 at;
    int key;
  };
  // The keys fit 100, 200 and 300 times x, y and z, once each is cut toward zero. (12.7, 0.4,
  // -3.9) becomes 12, 0, -3, so 1200 - 900 = 300; (-1.9, 2.5, 1.1) becomes -1, 2, 1, so -100 + 400
  // + 300 = 600. Rounding down would turn -3.9 into -4 and give 0.
  const Case cases[] = {
      {{12.7f, 0.4f, -3.9f}, 300}, {{0.5f, 0.9f, 0.2f}, 0}, {{-1.9f, 2.5f, 1.1f}, 600}, {{3, 1, -1}, 200}};
  for (const Case& c : cases) EXPECT_EQ(TakableItem::PackPosition(c.at), c.key) << c.at.x;
}

TEST_F(Pickups, QuantityIsSeededByPlaceAndScaledByTheModifier) {
  GameStat::ItemQModifer = 1.5f;
  Pickup({2, 0, 2});
  Frames(1);
  GameObject::Find("Pickup")->SendMessage("Click", {}, false);
  EXPECT_EQ(TarnelCore::Item[39], 4) << "3 x 1.5 = 4.5, truncated";
  // Find passes over inactive objects, so null means the box was switched off.
  EXPECT_FALSE(GameObject::Find("Pickup")) << "taken: deactivated";

  // The same place and level seed give the same draw, whatever the generator did before.
  GameStat::ItemQModifer = 1;
  int first = -1;
  for (int round = 0; round < 2; ++round) {
    Engine::InstallScene(new Scene("Again"));
    TarnelCore::Item[39] = 0;
    auto* p = Pickup({7.2f, 0.1f, -4.6f});
    p->QuantityMin = 1;
    p->QuantityMax = 100;
    Frames(1);
    // The shared generator stands at seed 5, then 982, just before the click. A draw from that
    // running state would hardly agree twice within bounds as wide as 1 to 100.
    Random::InitState(round * 977 + 5);
    p->Click();
    if (round == 0)
      first = TarnelCore::Item[39];
    else
      EXPECT_EQ(TarnelCore::Item[39], first);
  }
  EXPECT_GE(first, 1);
}

TEST_F(Pickups, OnceOnlyPickupsStayTakenAcrossASaveAndLoad) {
  auto* p = Pickup({12.7f, 0.4f, -3.9f});
  p->UniqeObject = true;
  auto* twin = Pickup({12.2f, 0.9f, -3.1f});  // truncates to the same key
  twin->UniqeObject = true;
  Frames(1);
  EXPECT_EQ(p->PackedPosion, 300);
  // One of the two is clicked. The table records the key and not the object, which is why the twin
  // is gone too after the load.
  p->Click();
  EXPECT_EQ(GameStat::UniqueItemsTaken[199], 300) << "stored in the last free entry";

  GameStat::BuildSaveText();
  const std::string saved = GameStat::SaveFileText;
  // Emptying the table means a record found later must come from the saved text.
  GameStat::ResetGame();
  EXPECT_EQ(GameStat::UniqueItemsTaken[199], 0) << "a new game forgets them";
  ASSERT_TRUE(GameStat::ReadSaveText(saved));

  // The pickups are built after the load because they look up their key when they start, in the
  // frame below.
  Engine::InstallScene(new Scene("NextVisit"));
  Pickup({12.7f, 0.4f, -3.9f})->UniqeObject = true;
  Pickup({12.2f, 0.9f, -3.1f})->UniqeObject = true;
  auto* other = Pickup({20.5f, 0, 1});
  other->UniqeObject = true;
  Frames(1);
  int present = 0;
  for (GameObject* go : Engine::ActiveScene()->RootObjects())
    if (go->activeSelf()) ++present;
  EXPECT_EQ(present, 1) << "both at key 300 are gone, the other one is there";
}

TEST_F(Pickups, KeyZeroIsNotRememberedButStillShows) {
  // The coordinates truncate to 0, 0, 0, giving key 0, the value that also marks a free entry.
  auto* p = Pickup({0.5f, 0.9f, 0.2f});
  p->UniqeObject = true;
  GameStat::UniqueItemsTaken.fill(0);
  Frames(1);
  EXPECT_TRUE(p->gameObject()->activeSelf()) << "a free entry is not a record of it";
  p->Click();
  EXPECT_EQ(GameStat::UniqueItemsTaken[199], 0) << "nothing stored that would read as free";
}

TEST_F(Pickups, ApproachAndInventoryUniqueModes) {
  GameObject* player = PlayerAt({0, 1, 0});
  // At first the box is sqrt(1 + 9) = 3.16 from the player, too far to be taken.
  auto* near = Pickup({0, 0, 3}, 8);
  near->TakeModeMode = TMode::CloseToObject;
  auto* unique = Pickup({5, 0, 5}, 47);
  unique->InventoryUnique = true;
  Frames(2);
  EXPECT_TRUE(near->gameObject()->activeSelf());
  player->transform()->SetPosition({0, 0.5f, 1.7f});  // 1.38 away
  Frames(1);
  EXPECT_FALSE(near->gameObject()->activeSelf()) << "taken on approach, without a press";
  EXPECT_EQ(TarnelCore::Item[8], 3);
  EXPECT_TRUE(unique->gameObject()->activeSelf());
  // The count rises after the pickup has started, so the check has to go on while it runs.
  TarnelCore::Item[47] = 1;
  Frames(1);
  EXPECT_FALSE(unique->gameObject()->activeSelf()) << "the player holds one already";
}

TEST_F(Pickups, TakeItemByClickOrByComingClose) {
  GameObject* player = PlayerAt({0, 1, 0});
  GameObject* clicked = Box("Clicked", {0, 0, 5}, Vector3(0.3f));
  clicked->AddComponent<TakeItem>()->ItemID = 17;
  GameObject* walked = Box("Walked", {0, 0, -5}, Vector3(0.3f));
  auto* w = walked->AddComponent<TakeItem>();
  w->ItemID = 18;
  w->InteractorMode = TakeM::PlayerComeClose;
  Frames(1);
  walked->SendMessage("Click", {}, false);
  clicked->SendMessage("Click", {}, false);
  Frames(1);
  EXPECT_EQ(TarnelCore::Item[17], 1);
  EXPECT_FALSE(GameObject::Find("Clicked"));
  EXPECT_EQ(TarnelCore::Item[18], 0) << "a come-close pickup ignores clicks";
  player->transform()->SetPosition({0, 0, -4.2f});
  Frames(2);
  EXPECT_EQ(TarnelCore::Item[18], 1);
  EXPECT_FALSE(GameObject::Find("Walked"));
}

TEST_F(Pickups, ClickHandlerCallsOrHandsOutItems) {
  GameObject* target = GameObject::Create("Target");
  auto* probe = target->AddComponent<MessageProbe>();
  GameObject* lever = GameObject::Create("Lever");
  auto* h = lever->AddComponent<Click3DHandler>();
  h->CallObject = target;
  h->CallFunction = "TakeDamage";
  // AddVal is the argument of the called function here and the item number in GiveItem mode below.
  // The probe takes a float, so the integer is converted on delivery.
  h->AddVal = 7;
  Frames(1);
  lever->SendMessage("Click", {}, false);
  EXPECT_FLOAT_EQ(probe->damage, 7) << "the handler with its integer";
  probe->damage = 0;
  lever->SendMessage("Take", {}, false);
  EXPECT_FLOAT_EQ(probe->damage, 0) << "the take key does not work a lever";
  h->Mode = Click3DHandler::Md::GiveItem;
  h->AddVal = 5;
  h->QuantityMin = h->QuantityMax = 2;
  lever->SendMessage("Take", {}, false);  // the take key hands items out as a click does
  EXPECT_EQ(TarnelCore::Item[5], 2) << "equal bounds give the least";
  EXPECT_FALSE(lever->activeSelf());
}

TEST_F(Pickups, TapWithoutVerticalSlideClicksTheObjectUnderIt) {
  Eye();
  GameObject::Create("Taps")->AddComponent<Click3DObject>();
  GameObject* target = Box("Target", {0, 0, 3}, Vector3(1));
  target->SetTag("Crate");
  auto* probe = target->AddComponent<MessageProbe>();
  Frames(1);
  EXPECT_EQ(Click3DObject::Return, "nan");
  struct Case {
    Vector2 lift;
    int clicks;
  };
  // Down at the centre, lifted after a slide: 3 pixels sideways still taps, 3 pixels up does not.
  for (const Case c : {Case{{643, 360}, 1}, Case{{640, 357}, 0}}) {
    probe->clicks = 0;
    // Down and up go into separate frames, at the centre of the 1280 x 720 screen, where the
    // camera's ray meets the target.
    Input::InjectTouch(0, TouchPhase::Began, {640, 360});
    Frames(1);
    Input::InjectTouch(0, TouchPhase::Ended, c.lift);
    Frames(1);
    EXPECT_EQ(probe->clicks, c.clicks) << c.lift.x << "," << c.lift.y;
    Frames(1);
  }
  EXPECT_EQ(Click3DObject::ReturnTag, "nan") << "no touches this frame";
  Input::InjectTouch(0, TouchPhase::Began, {640, 360});
  Frames(1);
  Input::InjectTouch(0, TouchPhase::Ended, {640, 360});
  Frames(1);
  EXPECT_EQ(Click3DObject::ReturnTag, "Crate");
}

// A note in the world shows its story line on the message line when clicked; one without a line, or with
// a number past the text table, shows nothing and leaves the line as it was.
TEST_F(Pickups, ANoticeShowsItsStoryLineWhenClicked) {
  Application::dataPath = TARNEL_DATA_DIR;
  Lang::Reset();
  GameObject* sign = Box("Sign", Vector3(0, 0, 3), Vector3(1));
  auto* notice = sign->AddComponent<Notice>();
  Frames(1);
  const struct {
    int line;
    bool shows;
  } cases[] = {{3100, true}, {-1, false}, {Lang::kTableSize, false}, {31, true}};
  for (const auto& c : cases) {
    GameStat::MessageLineText = "before";
    notice->TextLine = c.line;
    sign->SendMessage("Click", {}, true);
    const std::string expected = c.shows ? Lang::Translate(c.line) : "before";
    // An empty translation would match an emptied message line and hide a text table that did not
    // load.
    ASSERT_FALSE(expected.empty()) << c.line;
    EXPECT_EQ(GameStat::MessageLineText, expected) << c.line;
  }
}

}  // namespace
