// The parallel realms: portals, the three machines and their readings, the station ghost, the five
// beacons, and the "BRealm" level with its worm and priest.
#include "engine/core/GameObject.h"
#include "game/core/GearBox.h"
#include "game/core/MessageNames.h"
#include "game/story/EventHandler.h"
#include "game/story/StorySteps.h"

using namespace engine;
using namespace Story;

void EventHandler::ReflectRealms(TypeBuilder<EventHandler>& t) {
  t.Handler("PortalFwd", &EventHandler::PortalFwd);
  t.Handler("PortalBwd", &EventHandler::PortalBwd);
  t.Handler("FourRealm", Row([](EventHandler&) { Realm() = 4; }));
  t.Handler("DoorToStreet", &EventHandler::DoorToStreet);
  t.Handler("PourWaterMachine", Row([](EventHandler& e) {
              if (e.PourMachine(4, +10)) Show(639);
            }));
  t.Handler("PourBloodMachine", Row([](EventHandler& e) {
              if (e.PourMachine(41, -10)) Show(641);
            }));
  t.Handler("PourWaterMachineDamaged", Row([](EventHandler& e) { e.PourDamaged(4); }));
  t.Handler("PourBloodMachineDamaged", Row([](EventHandler& e) { e.PourDamaged(41); }));
  t.Handler("Damaged", &EventHandler::Damaged);
  t.Handler("Dead", &EventHandler::Dead);
  t.Handler("StationGhostTalk", &EventHandler::StationGhostTalk);
  t.Handler("TakeGhostCard", &EventHandler::TakeGhostCard);
  t.Handler("GhostDoorLadder", Row([](EventHandler& e) { e.MovePlayerToLocation(5); }));
  t.Handler("EventOneOn", Row([](EventHandler&) { SkyFast(GameStat::RegionName == "StaticTower"); }));
  t.Handler("EventOneOff", Row([](EventHandler&) { SkyFast(false); }));
  t.Handler("Beacon18", Row([](EventHandler& e) { e.InstallBeacon(18, 1); }));
  t.Handler("Beacon19", Row([](EventHandler& e) { e.InstallBeacon(19, 2); }));
  t.Handler("Beacon22", Row([](EventHandler& e) { e.InstallBeacon(22, 2); }));
  t.Handler("Beacon24", Row([](EventHandler& e) { e.InstallBeacon(24, 3); }));
  t.Handler("Beacon25", Row([](EventHandler& e) { e.InstallBeacon(25, 4); }));
  t.Handler("PutGPOn", Row([](EventHandler&) { LoadAt("BRealm", 0); }));
  t.Handler("RemoveGP", &EventHandler::RemoveGP);
  t.Handler("WormMan", &EventHandler::WormMan);
  t.Handler("PriestBWorld", &EventHandler::PriestBWorld);
}

namespace {

// Realms 0, 5 and 6 each have a machine whose reading is a side-quest percentage.
int* MachineReading() {
  switch (Realm()) {
    case 0:
      return &Side(29);
    case 5:
      return &Side(17);
    case 6:
      return &Side(1);
    default:
      return nullptr;
  }
}

}  // namespace

void EventHandler::PortalFwd() {
  ++Realm();
  GoTo(37, true);
  ShowGlitch = 30;
}

void EventHandler::PortalBwd() {
  --Realm();
  GoTo(38, true);
  ShowGlitch = 30;
}

void EventHandler::DoorToStreet() {
  switch (Realm()) {
    case 5:
      return LoadAt("Abandoned", 2);
    case 6:
      return LoadAt("Abandoned", 3);
    case 7:
      return AgentEnding();
    case 2:
      return GoToSlot(16);
    default:
      return GoToSlot(17);
  }
}

// Water raises the machine's reading, blood lowers it, each by ten within 0..100. False when there
// is nothing to pour.
bool EventHandler::PourMachine(int Held, int Delta) {
  if (!UseOne(Held)) {
    Show(57);
    return false;
  }
  int* reading = MachineReading();
  if (reading && (Delta > 0 ? *reading < 100 : *reading > 0)) *reading += Delta;
  return true;
}

// A broken machine only spoils what is poured into it.
void EventHandler::PourDamaged(int Held) {
  if (!UseOne(Held)) return Show(57);
  ++Item(40);
  Show(644);
}

void EventHandler::Damaged(const std::string& Name) {
  if (Name.find("Zombie") == std::string::npos) return;
  RandomValue = GearBox::RandomRange(0, 100);
  if (RandomValue > 50) return Show(626);
  if (Item(40) <= 0) return Show(627);
  Show(629);
  --Item(40);
  ++Item(41);
}

// A creature killed, told by its body's name: a walking dead man goes down for the second time.
void EventHandler::Dead(const std::string& Name) { Show(Name.find("Zombie") == std::string::npos ? 6000 : 6001); }

void EventHandler::StationGhostTalk() {
  if (Side(17) >= 90) return Show(649);
  if (Item(42) > 0) return Show(653);
  OpenDialog(4);
}

void EventHandler::TakeGhostCard() {
  Item(42) = 1;
  Show(654);
}

void EventHandler::InstallBeacon(int Quest, int RealBeakon) {
  CloseDialog();
  if (Side(Quest) != 0) {
    // Already standing: the compass points at it instead.
    GameObject* compass = BeaconAt(5);
    GameObject* target = BeaconAt(RealBeakon);
    if (compass && target) compass->SendMessage(Msg::Init, target, true);
    return;
  }
  if (Item(28) <= 0) return Show(203);
  Side(Quest) = 1;
  --Item(28);
  Show(202);
}

void EventHandler::RemoveGP() {
  if (Agent()) {
    FirstTime(Main(0), 1);
    Realm() = 0;
    return LoadAt("Bunker", 1);
  }
  if (DClass()) {
    Show(237);
    GameStat::InvState = 0;
  }
}

void EventHandler::WormMan() {
  if (Item(19) > 0) {
    CloseDialog();
    return Show(157);
  }
  LoadAt("Bunker", 1);
  Side(0) = 103;
}

void EventHandler::PriestBWorld() {
  if (Item(19) > 0) return OpenDialog(12);
  Side(0) = 103;
  OpenDialog(11);
}
