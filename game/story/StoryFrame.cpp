// The story frame: first-frame set-up per level, the standing checks every frame, the glitch overlay,
// the quit hook, and the frame's own operations (moves, progress rank, beacon readouts).
#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "game/core/GearBox.h"
#include "game/core/KeyBindings.h"
#include "game/core/MessageNames.h"
#include "game/story/EventHandler.h"
#include "game/story/StorySteps.h"
#include "game/ui/GLBox.h"

using namespace engine;
using namespace Story;

// Registers fields, statics and handlers under the names that data and messages use. The five
// helpers at the end add the handlers kept with their own part of the story.
void EventHandler::Reflect(TypeBuilder<EventHandler>& t) {
  t.Field("LevelName", &EventHandler::LevelName);
  t.Field("TempTextValue", &EventHandler::TempTextValue);
  t.Field("RandomVal", &EventHandler::RandomVal);
  t.Field("Thicker", &EventHandler::Thicker);
  t.Field("PrevObsGet", &EventHandler::PrevObsGet);
  t.Field("ShowGlitch", &EventHandler::ShowGlitch);
  t.Field("TipShown", &EventHandler::TipShown);
  t.Field("Oms", &EventHandler::Oms);
  t.Static("GiveInfPoints", &EventHandler::GiveInfPoints);
  t.Static("RandomValue", &EventHandler::RandomValue);
  t.Field("ObjectsDep", &EventHandler::ObjectsDep);
  t.Field("Beacons", &EventHandler::Beacons);
  t.Field("ExitPoints", &EventHandler::ExitPoints);
  t.Field("Sprites", &EventHandler::Sprites);
  t.Handler("MovePlayerToLocation", &EventHandler::MovePlayerToLocation);
  t.Handler("CheckProgress", &EventHandler::CheckProgress);
  t.Handler("BeackonRef", &EventHandler::BeackonRef);
  ReflectAgent(t);
  ReflectRealms(t);
  ReflectRuns(t);
  ReflectThreads(t);
  ReflectFindings(t);
}
TARNEL_IMPLEMENT(EventHandler, "EventHandler")

namespace {

// Accepts null, so a slot without an object can be passed straight in.
void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// A readout value as a plain decimal of at most seven significant digits.
std::string Decimal(float v) {
  char buf[48];
  // Seven digits hide float rounding: 0.7f - 0.1f prints as 0.6.
  std::snprintf(buf, sizeof buf, "%.7g", v);
  // The %g format turns to exponents for very large or very small values. Those are printed again
  // as whole numbers, so 12345678 stays 12345678 and 0.00001 becomes 0.
  if (std::string(buf).find('e') != std::string::npos) std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

}  // namespace

void EventHandler::Start() {
  FirstFrame();
}

void EventHandler::FirstFrame() {
  SkyFast(false);
  // Sets the baseline for Update, which would otherwise announce items already held as newly
  // gained.
  if (DClass()) PrevObsGet = Item(27);
  LevelName = gameObject()->scene() ? gameObject()->scene()->name() : std::string();
  // -1 means that no arrival point is waiting. The move comes before the level's own set-up, so in
  // BRealm a D-class player is placed again at slot 1, if it is filled.
  if (const int arrival = TarnelCore::TakeArrival(LevelName); arrival != -1) {
    MovePlayerToLocation(arrival);
    GameStat::GoingToPlacePlayer = false;
  }

  if (IsLevel("Bunker")) BunkerFirstFrame();
  if (IsLevel("Men")) GameStat::MenState = MenuState::Playing;
  if (IsLevel("BRealm")) {
    Show(65);
    // Item(6) is 1 in BRealm and is cleared on entering other levels.
    Item(6) = 1;
    if (Agent()) FirstTime(Side(0), 1);
    if (DClass())
      if (GameObject* arrival = Slot(1)) TarnelCore::PlacePlayer(arrival->transform());
  } else {
    Item(6) = 0;
  }
  if (IsLevel("Ending")) {
    // A static outlives the level, so it must be cleared before counting. The total runs from 0 to
    // 4: a living player with Side(15) at 2 and twelve of item 27 gets 1 + 1 + 2 = 4.
    GiveInfPoints = 0;
    // The ending tallies are kept across games, so they are saved as soon as they change.
    if (Side(0) == 6) ++Coins(6);
    if (Side(0) == 7) ++Coins(7);
    if (Side(0) == 6 || Side(0) == 7) SaveCounters();
    if (GameStat::PlayerHP > 0) ++GiveInfPoints;
    if (Side(15) == 2 || Side(15) == 3) ++GiveInfPoints;
    if (Item(27) >= 5) ++GiveInfPoints;
    if (Item(27) >= 10) ++GiveInfPoints;
  }
}

void EventHandler::BunkerFirstFrame() {
  if (Agent()) {
    // Start values of the machine readings, which BeackonRef divides by 100: 40 is shown as 0.4.
    FirstTime(Side(29), 40);
    FirstTime(Side(1), 50);
    FirstTime(Side(17), 100);
    // Item(22) marks the first visit. It is set before the save, so a loaded game does not repeat
    // this step.
    if (Item(22) == 0) {
      Item(22) = 1;
      GameStat::SaveGame();
      Show(68);
    }
    CheckProgress();
  }
  // Assigned rather than added, so repeated visits do not pile up beacons.
  if (Side(15) == 0 && DClass() && Coins(4) > 0) Item(28) = 1;
  FirstTime(Item(3), 1);
  // The notice on the wall changes with every visit.
  RandomVal = GearBox::RandomRange(0, 7);
  const std::string notices[] = {Text(78), Text(79), Text(80), Text(81), Text(82), Text(383)};
  // Zero keeps the text already on the object, so the index is shifted by one: 1 picks the first
  // notice and 6 the last.
  if (RandomVal >= 1) RefreshText(Slot(20), notices[RandomVal - 1]);
  SetActive(Slot(20), false);
}

void EventHandler::Update() {
  if (GameStat::MenState == MenuState::Cleared) GameStat::MenState = MenuState::Playing;
  // Side(0) at 102 marks the death as handled; without it the ending would be requested again each
  // frame until the level changes.
  if (!IsLevel("Ending") && !IsLevel("Men") && GameStat::PlayerHP < 1 && Side(0) != 102) {
    LoadAt("Ending", 0);
    Side(0) = 102;
  }
  // Assigned every frame, so the bonus ends by itself when Side(7) leaves 1.
  GameStat::ItemQModifer = Side(7) == 1 ? 1.5f : 1.0f;

  if (IsLevel("Men")) MenChecks();
  if (IsLevel("Bunker")) BunkerChecks();
  if (IsLevel("Bunker_combat") && DClass() && Side(15) == 20 && (Item(32) > 0 || Item(29) > 0))
    gameObject()->SendMessage(Msg::DMissionComplete, {}, true);
  if (IsLevel("Abandoned") && GameStat::RegionName == "StaticTower")
    SkyFast(GameStat::ActiveHappenings[0] != 0);
  if (IsLevel("BRealm") && TarnelCore::PlayerT) {
    const Vector3 p = TarnelCore::PlayerT->position();
    // A player who falls below the floor is put back at the same x and z. From -1005 the height
    // becomes -998, three units above the limit, so the next frame does not trigger this at once.
    if (p.y < -1001) {
      Show(77);
      TarnelCore::MovePlayer(Vector3(p.x, -998, p.z));
    }
  }
  if (IsLevel("Ending")) EndingChecks();
  // TipShown keeps this to one showing after the first weapon, on platforms 0 and 3 only.
  if (!IsLevel("Ending") && !IsLevel("Men") && GameStat::WeaponsHave >= 1 && TipShown == 0 &&
      (GameStat::DetectedPlatform == 0 || GameStat::DetectedPlatform == 3)) {
    TipShown = 1;
    Tip(Text(46));
  }
  if (IsLevel("BRealm") && KeyBindings::Pressed(KeyAction::RemovePossession)) RemoveGP();
  if (DClass() && PrevObsGet < Item(27)) {
    // Skipped while another message is up. The baseline below still moves on, so the gain is not
    // announced late.
    if (GameStat::MessageTimer <= 0) ShowText("+ " + Text(1015));
    PrevObsGet = Item(27);
  }
}

void EventHandler::MenChecks() {
  SetButtonText(std::to_string(Coins(1)), 47);
  SetActive(Slot(2), Coins(2) != 0);
  if (GameStat::MenState == MenuState::ChargeEntry) {
    // Leaves the request state before paying, so one request is charged once, whether or not the
    // payment succeeds.
    GameStat::MenState = MenuState::EntryOpen;
    if (GameStat::InflSpend(1)) {
      ++Coins(2);
      SaveCounters();
    } else {
      Show(9, 38);
    }
  }
  // Step 3 moves on to 4 when Side(21) is set. A purchase that raises 2 to 3 reaches 4 in the same
  // frame, and the exact match then stops further saves.
  if (GameStat::MenState == MenuState::EntryOpen && Side(21) > 0 && Coins(2) == 3) {
    ++Coins(2);
    SaveCounters();  // a bought step is kept like every other
  }
}

void EventHandler::BunkerChecks() {
  // The readouts are rebuilt once in 101 frames: 100 frames count down, and the next one refreshes
  // them. The slots below are checked every frame.
  if (Thicker > 0) {
    --Thicker;
  } else {
    RefreshText(Slot(40), std::to_string(Coins(6)));
    RefreshText(Slot(41), std::to_string(Coins(7)));
    Thicker = 100;
    BeackonRef();
  }
  SetActive(Slot(13), Coins(5) > 0);
  SetActive(Slot(15), Main(3) >= 7 && Item(30) <= 0);
  SetActive(Slot(39), true);
  if (Side(14) == 1) SetActive(Slot(36), false);
}

void EventHandler::EndingChecks() {
  const bool alive = GameStat::PlayerHP > 0;
  SetButtonText(alive ? Text(83) : Text(40), 5);
  SetButtonText(alive ? Text(84) : Text(85), 11);
  if (DClass()) {
    TempTextValue = "+ " + std::to_string(GiveInfPoints);
    SetButtonText(TempTextValue, 12);
    SetButtonText(std::to_string(Item(27)), 8);
    // A run that ends in the middle of a mission (given up, or dead on the way) did not complete it either.
    SetButtonText(Side(15) == 2 || Side(15) == 3 ? Text(87) : Text(86), 6);
  }
  // The agent's result depends on the quest stage alone, not on being alive.
  if (Agent()) SetButtonText(Main(3) >= 7 ? Text(87) : Text(86), 6);
}

void EventHandler::OnGUI() {
  // Counts calls and rests at 1: the 30 set by a portal gives 29 draws.
  if (ShowGlitch > 1) {
    --ShowGlitch;
    GLBox::Glitch(true);
  }
}

// Runs EndOfGame for an agent who quits from the ending level.
void EventHandler::OnApplicationQuit() {
  Scene* s = gameObject()->scene();
  if (s && s->name() == "Ending" && Agent()) EndOfGame();
}

void EventHandler::MovePlayerToLocation(int LocationID) {
  Transform* point = LocationID >= 0 && LocationID < static_cast<int>(ExitPoints.size())
                         ? ExitPoints[LocationID].get()
                         : nullptr;
  // A number out of range and an empty exit point end alike: a log entry, with the player left in
  // place.
  if (!point) {
    Debug::Log("Can't find the location # " + std::to_string(LocationID));
    return;
  }
  Debug::Log("Set Player to loaction # " + std::to_string(LocationID));
  TarnelCore::PlacePlayer(point);
}

void EventHandler::GoTo(int ToObject, bool IgnoreRotation) {
  // With an empty slot the player stays put, but the dialog still closes.
  if (GameObject* target = Slot(ToObject)) {
    if (IgnoreRotation)
      TarnelCore::MovePlayer(target);
    else
      TarnelCore::PlacePlayer(target->transform());
  }
  CloseDialog();
}

// Rank() is read anew for each step, so one call can climb several ranks: from 0 with Main(3) at 6
// it goes to 1, then 2. The upper limit in each condition keeps a step from lowering the rank, and
// each rise is saved.
void EventHandler::CheckProgress() {
  auto step = [](bool reached, int rank) {
    if (!reached) return;
    Rank() = rank;
    SaveCounters();
  };
  step(Rank() == 0, 1);
  step(Rank() <= 1 && Main(3) >= 6, 2);
  step(Rank() <= 2 && Side(18) > 0, 3);
  step(Rank() <= 3 && Side(19) > 0 && Side(22) > 0 && Side(24) > 0 && Side(25) > 0, 4);
  step(Rank() <= 4 && Main(3) >= 10, 5);
}

void EventHandler::BeackonRef() {
  const auto& happening = GameStat::ActiveHappenings;
  struct Row {
    int quest;
    std::string name;
    bool hasValue;
    float value;
  };
  // The order is the layout: row i writes its name to beacon text i and its value to 5 + i. The
  // second row starts at 0.7 and drops to 0.6, 0.5 or 0.4 with the first happening, the second, or
  // both.
  const Row rows[5] = {
      {18, Text(160), false, 0},
      {22, Text(169), true, 0.7f - (happening[0] ? 0.1f : 0.f) - (happening[1] ? 0.2f : 0.f)},
      {19, Text(172), true, Side(29) / 100.f},
      {24, Text(160), true, Side(1) / 100.f},
      {25, Text(160), true, Side(17) / 100.f},
  };
  for (int i = 0; i < 5; ++i) {
    const Row& r = rows[i];
    // A beacon not yet installed gets the placeholder as its name, and its value text is left as
    // it was.
    if (Side(r.quest) == 0) {
      RefreshText(BeaconAt(i), Text(1020));
      continue;
    }
    RefreshText(BeaconAt(i), r.name);
    if (!r.hasValue) {
      RefreshText(BeaconAt(5 + i), Text(168));
      continue;
    }
    Oms = r.value;
    RefreshText(BeaconAt(5 + i), Decimal(Oms) + " " + Text(171));
  }
}
