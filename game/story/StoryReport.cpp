// The situation report the player asks for: what the story says depends on the play mode, the level
// and the region, and deep in the two generated places on how far the player has gone.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/MessageNames.h"
#include "game/story/EventHandler.h"
#include "game/story/StorySteps.h"

using namespace engine;
using namespace Story;

namespace {

// The maze and the corridor generators do not build on the story, nor it on them: their readings are
// taken through the type table, as the console does. A slot without that generator reads 0. The
// corridor's room index is its reader PlayerRoomOrFloor (or its field PlayerPosHotel). A generator that
// no longer has the field is an error in the log, never a quiet 0.
float Reading(GameObject* go, const char* type, const char* field, const char* otherName = "") {
  const TypeInfo* t = go ? TypeRegistry::Find(type) : nullptr;
  Component* c = t ? go->GetComponent(*t) : nullptr;
  const FieldInfo* f = c ? t->FindField(field) : nullptr;
  if (c && !f && *otherName) f = t->FindField(otherName);
  if (c && !f) Debug::LogError(std::string("the report reads ") + type + "." + field + ", which is gone");
  if (!f) return 0;
  float value = 0;
  auto take = [&](const void* v) {
    if (f->codec == FloatCodec()) value = *static_cast<const float*>(v);
    if (f->codec == IntCodec()) value = static_cast<float>(*static_cast<const int*>(v));
  };
  if (f->IsProperty())
    f->read(c, take);
  else
    take(f->Resolve(c));
  return value;
}

void ShowDeeper() {
  ShowText(Text(3) + " " + Text(7));
}

}  // namespace

void EventHandler::Report() {
  GameStat::InvState = 0;
  if (DClass()) ReportDClass();
  if (Agent()) ReportAgent();
}

void EventHandler::ReportDClass() {
  const std::string& region = GameStat::RegionName;
  if (IsLevel("Forest")) {
    if (Side(15) <= 1) OpenDialog(0);
    if (Side(15) == 2) OpenDialog(1);
    if (Side(15) == 3) OpenDialog(2);
  }
  if (IsLevel("Bunker")) Show(2);
  if (IsLevel("Bunker_combat") && region == "Wardobe") {
    if (Reading(Slot(0), "LevelGenerate", "DistanceFromStart") > 40)
      Show(3);
    else
      Show(101);
  }
  if (IsLevel("Bunker_combat") && region == "Ladder") {
    const float floor = Reading(Slot(1), "CorridorGenerate", "PlayerRoomOrFloor", "PlayerPosHotel");
    if (floor < -49) {
      ShowDeeper();
    } else {
      if (Side(15) == 3)
        Show(103);
      else
        Show(102);
      if (floor < -23) gameObject()->SendMessage(Msg::DMissionComplete, {}, true);
    }
  }
  if (IsLevel("BRealm")) Show(112);
}

void EventHandler::ReportAgent() {
  const std::string& region = GameStat::RegionName;
  if (IsLevel("BRealm")) Show(34);
  if (IsLevel("Forest")) OpenDialog(3);
  if (IsLevel("Abandoned")) {
    if (region == "Desert") Show(15);
    if (region == "ScaredForest") Show(12);
    if (region == "StaticTower") Show(13);
  }
  if (IsLevel("Bunker_combat")) {
    if (region == "Wardobe") {
      if (Reading(Slot(0), "LevelGenerate", "DistanceFromStart") > 40)
        ShowDeeper();
      else
        Show(10);
    }
    if (region == "Ladder") {
      if (Reading(Slot(1), "CorridorGenerate", "PlayerRoomOrFloor", "PlayerPosHotel") < -49)
        ShowDeeper();
      else
        Show(30);
    }
    if (region == "ZombieWorld") Show(3);
  }
  if (IsLevel("Bunker") && Main(3) == 1) Show(16);
  if (IsLevel("Bunker") && Main(3) != 1) Show(2);
}
