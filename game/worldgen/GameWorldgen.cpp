/*
 * Calls StaticType on the component and record types of the world generation, one after another.
 * It holds no state and makes no objects. A new type of this folder joins the others with its
 * header above and a call in the list.
 */
#include "game/worldgen/GameWorldgen.h"

#include "game/worldgen/Carousel.h"
#include "game/worldgen/CorridorGenerate.h"
#include "game/worldgen/LevelGenerate.h"
#include "game/worldgen/NoSameObject.h"
#include "game/worldgen/ObjectAtRandPlace.h"
#include "game/worldgen/ObjectInfo.h"
#include "game/worldgen/PreGenObject.h"
#include "game/worldgen/RandomObject.h"
#include "game/worldgen/RoomNumberSign.h"
#include "game/worldgen/StrangePlace.h"

void RegisterGameWorldgenTypes() {
  ObjectInfo::StaticType();
  GenCollection::StaticType();
  LevelGenerate::StaticType();
  PreGenObject::StaticType();
  CorridorGenerate::StaticType();
  RoomNumberSign::StaticType();
  RandomObject::StaticType();
  ObjectAtRandPlace::StaticType();
  AllPlaces::StaticType();
  StrangePlace::StaticType();
  Carousel::StaticType();
  NoSameObject::StaticType();
}
