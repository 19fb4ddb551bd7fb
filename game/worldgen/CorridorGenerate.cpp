/*
 * Grows a chain of rooms along one axis, at most one room per frame. Start measures the room size
 * and enters the start room as record 0 of GeneratedRooms; until that succeeds ready_ stays false
 * and Update does nothing. Update draws a random index near the player, gives up if a room stands
 * there, and otherwise leaves the index, part and position in GenVal, ChosenPart and PlaceForPart
 * for GenRoom or GenLastRoom. Those two take no arguments, so the members must be set first.
 */
#include "game/worldgen/CorridorGenerate.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/core/GearBox.h"
#include "game/core/MessageNames.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void CorGen::Reflect(TypeBuilder<CorGen>& t) {
  t.Field("ObjectGen", &CorGen::ObjectGen);
  t.Field("AppearFromStart", &CorGen::AppearFromStart);
}
TARNEL_IMPLEMENT(CorGen, "CorGen")

void CorridorGenerate::Reflect(TypeBuilder<CorridorGenerate>& t) {
  RegisterEnum<GetS>("GetS", {{"StartObject", GetS::StartObject}, {"InputSizes", GetS::InputSizes}});
  RegisterEnum<GenO>("GenO", {{"HorizontalZ", GenO::HorizontalZ},
                              {"HorizontalX", GenO::HorizontalX},
                              {"VerticalY", GenO::VerticalY}});
  RegisterEnum<Dirr>("Dirr", {{"Both", Dirr::Both}, {"Minus", Dirr::Minus}, {"Plus", Dirr::Plus}});
  t.Field("GetSizesFrom", &CorridorGenerate::GetSizesFrom);
  t.Field("GenOrientation", &CorridorGenerate::GenOrientation);
  t.Field("GenDirection", &CorridorGenerate::GenDirection);
  t.Field("InputSizes", &CorridorGenerate::InputSizes);
  t.Field("FirstRoom", &CorridorGenerate::FirstRoom);
  t.Field("LastRoom", &CorridorGenerate::LastRoom);
  t.Field("StartObject", &CorridorGenerate::StartObject);
  t.Field("EndObject", &CorridorGenerate::EndObject);
  t.Field("PartsToGenerate", &CorridorGenerate::PartsToGenerate);
  t.Property("PlayerRoomOrFloor", &CorridorGenerate::GetPlayerRoomOrFloor);
}
TARNEL_IMPLEMENT(CorridorGenerate, "CorridorGenerate")

int CorridorGenerate::AxisIndex(const Vector3& p) const {
  // Floor rather than a plain cast keeps indices even across zero: with a room size of 4, z = -0.5
  // gives -1, where truncation would give 0 and make that room twice as long.
  switch (GenOrientation) {
    case GenO::HorizontalZ:
      return static_cast<int>(std::floor(p.z / ZRoomSize));
    case GenO::HorizontalX:
      return static_cast<int>(std::floor(p.x / XRoomSize));
    case GenO::VerticalY:
      return static_cast<int>(std::floor(p.y / YRoomSize));
  }
  return 0;
}

int CorridorGenerate::RecordAxis(const GeneratedR& r) const {
  return GenOrientation == GenO::HorizontalZ ? r.z : GenOrientation == GenO::HorizontalX ? r.x : r.y;
}

void CorridorGenerate::Start() {
  GeneratedRooms.assign(kRoomRecords, GeneratedR());
  GameObject* start = StartObject.get();
  if (!start) return;
  if (GetSizesFrom == GetS::StartObject) {
    auto* r = start->GetComponentInChildren<Renderer>(true);
    const Vector3 size = r ? r->bounds().size() : Vector3(0);
    XRoomSize = size.x;
    YRoomSize = size.y;
    ZRoomSize = size.z;
  } else {
    XRoomSize = InputSizes.x;
    YRoomSize = InputSizes.y;
    ZRoomSize = InputSizes.z;
  }
  // Room indices divide by the sizes: a chain without a size along its axis cannot grow.
  const float axisSize = GenOrientation == GenO::HorizontalZ   ? ZRoomSize
                         : GenOrientation == GenO::HorizontalX ? XRoomSize
                                                               : YRoomSize;
  // All three sizes must be positive, not just the axis one, since the start room's index is
  // worked out on each axis below. The negated comparisons also turn away NaN.
  if (!(axisSize > 0) || !(XRoomSize > 0) || !(YRoomSize > 0) || !(ZRoomSize > 0)) return;
  const Vector3 p = start->transform()->position();
  GenXFS = p.x;
  GenYFS = p.y;
  GenZFS = p.z;
  GeneratedR& first = GeneratedRooms[0];
  first.x = static_cast<int>(std::floor(GenXFS / XRoomSize));
  first.y = static_cast<int>(std::floor(GenYFS / YRoomSize));
  first.z = static_cast<int>(std::floor(GenZFS / ZRoomSize));
  // Record 0 is the reference for floor numbers and the last floor, and its object keeps Update
  // from building over the start room.
  first.GeneratedObject = start;
  first.Generated = true;
  if (GenOrientation == GenO::VerticalY) RoomNShift = std::abs(first.y - FirstRoom);
  ready_ = true;
}

void CorridorGenerate::Update() {
  if (!ready_) return;
  GearBox::CleanRandom();
  Transform* player = TarnelCore::PlayerT.get();
  if (!player) return;
  PlayerPosHotel = AxisIndex(player->position());
  if (PlayerStartPoint == 0) PlayerStartPoint = PlayerPosHotel;
  const int P = PlayerPosHotel;
  switch (GenDirection) {
    case Dirr::Both:
      GenVal = Random::Range(P - 10, P + 10);
      break;
    case Dirr::Minus:
      GenVal = Random::Range(P - 10, P);
      break;
    case Dirr::Plus:
      GenVal = Random::Range(P, P + 10);
      break;
  }
  // The distance is counted in rooms and has no sign, so AppearFromStart works the same in both
  // directions of the chain.
  GenFromStart = std::abs(GenVal - PlayerStartPoint);
  CheckGenerated = false;
  // Unused records have index 0 on every axis, so the object test is needed to keep them from
  // claiming index 0.
  for (const GeneratedR& r : GeneratedRooms)
    if (RecordAxis(r) == GenVal && r.GeneratedObject) {
      CheckGenerated = true;
      return;
    }
  ChosenPart = Random::Range(0, static_cast<int>(PartsToGenerate.size()));
  switch (GenOrientation) {
    case GenO::HorizontalZ:
      // Along the axis a room stands at its index times the size, not at an offset from the start
      // room: index 3 with size 4 lands at 12. The other two coordinates are the start room's.
      PlaceForPart = Vector3(GenXFS, GenYFS, ZRoomSize * GenVal);
      GenRoom();
      break;
    case GenO::HorizontalX:
      PlaceForPart = Vector3(XRoomSize * GenVal, GenYFS, GenZFS);
      GenRoom();
      break;
    case GenO::VerticalY:
      PlaceForPart = Vector3(GenXFS, YRoomSize * GenVal, GenZFS);
      // The stairwell ends LastRoom floors below the start: with the start at index 0 and LastRoom
      // 40, index -39 still gets a room, while -40 and anything lower leads to the end object.
      if (GenVal > GeneratedRooms[0].y - LastRoom)
        GenRoom();
      else
        GenLastRoom();
      break;
  }
}

void CorridorGenerate::GenRoom() {
  if (ChosenPart < 0 || ChosenPart >= static_cast<int>(PartsToGenerate.size())) return;
  const CorGen& part = PartsToGenerate[static_cast<size_t>(ChosenPart)];
  // A part that may not appear this close to the start leaves the index empty for now; a later
  // probe can draw another part for it.
  if (!part.ObjectGen || GenFromStart < part.AppearFromStart) return;
  int free = -1;
  // The search runs from the last record down to 1, leaving record 0 to the start room. This class
  // never frees a record, so after 999 new rooms the chain stops growing.
  for (int i = static_cast<int>(GeneratedRooms.size()) - 1; i >= 1; --i)
    if (!GeneratedRooms[static_cast<size_t>(i)].Generated) {
      free = i;
      break;
    }
  if (free < 0) return;
  GeneratedR& room = GeneratedRooms[static_cast<size_t>(free)];
  room.Generated = true;
  (GenOrientation == GenO::HorizontalZ   ? room.z
   : GenOrientation == GenO::HorizontalX ? room.x
                                         : room.y) = GenVal;
  room.GeneratedPart = ChosenPart;
  GameObject* copy = Instantiate(part.ObjectGen.get(), PlaceForPart, Quaternion(1, 0, 0, 0));
  room.GeneratedObject = copy;
  // Floors count from FirstRoom at the start room: with FirstRoom 5, the floor three below gets 2.
  // Corridor rooms are told 0.
  room.RoomN = GenOrientation == GenO::VerticalY ? FirstRoom + (room.y - GeneratedRooms[0].y) : 0;
  if (copy) copy->SendMessage(Msg::Refresh, MessageArg(room.RoomN), false);
}

void CorridorGenerate::GenLastRoom() {
  if (LastRoomGenerated) return;
  // Set before the EndObject check, so the end is handled once even when there is no object to
  // place.
  LastRoomGenerated = true;
  if (!EndObject) return;
  // The height comes from the limit, not from GenVal, because a probe several floors below the
  // limit can get here first.
  const Vector3 at(PlaceForPart.x, YRoomSize * static_cast<float>(GeneratedRooms[0].y - LastRoom),
                   PlaceForPart.z);
  LastRoomObj = Instantiate(EndObject.get(), at, Quaternion(1, 0, 0, 0));
}
