/*
 * Fills the ground around the player with tiles whose edges fit together. Prepare turns each
 * template into up to four rotated variants, kept under the same index in TileObjectsGen and
 * ObjetsStandart. Update runs StartUp until a player or camera is found, then Stream, which probes
 * random cells near the player. A probe hands its cell on through RandomPoint, FindZoneX and
 * FindZoneY rather than as arguments, so these must be set before FindObject or FillProbeCell is
 * called.
 */
#include "game/worldgen/LevelGenerate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/worldgen/ObjectInfo.h"

using namespace engine;

namespace {
// Variant side s takes template side kRotationTable[mode][s] (Up, Down, Left, Right).
constexpr int kRotationTable[4][4] = {{0, 1, 2, 3}, {2, 3, 1, 0}, {1, 0, 3, 2}, {3, 2, 0, 1}};
// The side of the neighbour that faces side s.
constexpr int kFacing[4] = {1, 0, 3, 2};
// Up is +X, Down -X, Left +Z and Right -Z; the order must match the side numbers in the tables
// above.
constexpr int kStepX[4] = {1, -1, 0, 0};
constexpr int kStepZ[4] = {0, 0, 1, -1};
}  // namespace

// The side runs from 0 to 3 as Up, Down, Left, Right and is not checked here, so callers must keep
// to that range.
int ObjectToGenerate::Own(int side) const {
  const int own[4] = {OwnSidesUp, OwnSidesDown, OwnSidesLeft, OwnSidesRight};
  return own[side];
}

const std::array<int, 10>& ObjectToGenerate::Con(int side) const {
  const std::array<int, 10>* con[4] = {&ConnectWithUp, &ConnectWithDown, &ConnectWithLeft, &ConnectWithRight};
  return *con[side];
}

void ObjectToGenerate::SetSide(int side, int own, const std::array<int, 10>& con) {
  int* owns[4] = {&OwnSidesUp, &OwnSidesDown, &OwnSidesLeft, &OwnSidesRight};
  std::array<int, 10>* cons[4] = {&ConnectWithUp, &ConnectWithDown, &ConnectWithLeft, &ConnectWithRight};
  *owns[side] = own;
  *cons[side] = con;
}

void LevelGenerate::Reflect(TypeBuilder<LevelGenerate>& t) {
  t.Field("GenCollection", &LevelGenerate::GenCollection);
  t.Field("DetectSize", &LevelGenerate::DetectSize);
  t.Field("LocationSize", &LevelGenerate::LocationSize);
  t.Field("StartPointY", &LevelGenerate::StartPointY);
  t.Field("LocationName", &LevelGenerate::LocationName);
  t.Field("ZonePoolLength", &LevelGenerate::ZonePoolLength);
  t.Property("DistanceFromStart", &LevelGenerate::GetDistanceFromStart);
  t.Property("ObjectSize", &LevelGenerate::TileSize);
  t.Property("TileObjectsInUse", &LevelGenerate::VariantCount);
  t.Property("ZonesInUse", &LevelGenerate::ZonesInUse);
  t.Property("LiveTiles", &LevelGenerate::LiveTiles);
}
TARNEL_IMPLEMENT(LevelGenerate, "LevelGenerate")

int LevelGenerate::ProbeCell(double worldCoordinate, double tileSize) {
  // Rounds to the nearest cell, so a cell is centred on a multiple of the tile size. Exact halves
  // go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
  const double q = worldCoordinate / tileSize;
  const double f = std::floor(q);
  const double rest = q - f;
  if (rest > 0.5) return static_cast<int>(f) + 1;
  if (rest < 0.5) return static_cast<int>(f);
  return std::fmod(f, 2.0) == 0 ? static_cast<int>(f) : static_cast<int>(f) + 1;
}

int LevelGenerate::ZoneOf(int cell) {
  // Division that rounds down for negative cells too: cells -kZoneCells to -1 make up zone -1.
  // Plain division would put most of them into zone 0 along with the positive ones.
  return cell >= 0 ? cell / kZoneCells : -((-cell + kZoneCells - 1) / kZoneCells);
}

void LevelGenerate::Awake() {
  Prepare();
}

void LevelGenerate::Prepare() {
  parentT_ = transform();
  GenZones.assign(static_cast<size_t>(std::max(2, ZonePoolLength)), GenerationZones());
  ::GenCollection* collection = GenCollection ? GenCollection->GetComponent<::GenCollection>() : nullptr;
  // Entry 0 must be set even if others are, since the tile size is measured on it; without it no
  // variants are built.
  if (!collection || collection->TileObjects.empty() || !collection->TileObjects[0]) return;
  // The tile size is measured on entry 0; the copy stays in the scene, switched off.
  GameObject* sizing =
      Instantiate(collection->TileObjects[0].get(), Vector3(0, -1000, 0), Quaternion(1, 0, 0, 0));
  // The collection's size holds unless detection is on and finds a renderer with a positive width.
  ObjectSize = collection->ObjectSize;
  if (sizing) {
    if (DetectSize)
      if (auto* r = sizing->GetComponentInChildren<Renderer>(true); r && r->bounds().size().x > 0)
        ObjectSize = r->bounds().size().x;
    sizing->SetActive(false);
  }
  if (ObjectSize <= 0) ObjectSize = 1;  // a zero size would put every probe into one cell
  // Templates are taken from the last to the first, four variants each. With three templates and
  // empty tables, template 2 gets variants 0 to 3 and template 0 gets 8 to 11, so the low entries
  // are the ones dropped when the tables are full.
  for (int t = static_cast<int>(collection->TileObjects.size()) - 1; t >= 0; --t) {
    currentTemplate_ = collection->TileObjects[static_cast<size_t>(t)].get();
    if (!currentTemplate_) continue;
    for (int mode = 0; mode < 4; ++mode) RotateParts(mode);
  }
  currentTemplate_ = nullptr;
}

int LevelGenerate::VariantCapacity() const {
  // The two tables are read with the same index, so the shorter one sets the limit.
  return static_cast<int>(std::min(TileObjectsGen.size(), ObjetsStandart.size()));
}

// Takes its template from currentTemplate_ and reads the edge data off a short-lived copy. A
// template without ObjectInfo still becomes a variant, with default edges and only its rotation
// set.
void LevelGenerate::RotateParts(int Mode) {
  const int v = TileObjectsInUse;
  if (!currentTemplate_ || v >= VariantCapacity() || Mode < 0 || Mode > 3) return;
  TileObjectsGen[static_cast<size_t>(v)] = currentTemplate_;
  GameObject* copy = Instantiate(currentTemplate_, Vector3(0, -1000, 0), Quaternion(1, 0, 0, 0));
  ObjectToGenerate entry;
  entry.Rotation = 90 * Mode;
  if (ObjectInfo* info = copy ? copy->GetComponent<ObjectInfo>() : nullptr) {
    info->LGenerate = this;
    info->Register();
    entry.Distance = info->Distance;
    for (int side = 0; side < 4; ++side) {
      // A quarter turn moves the edges round: in mode 1 the variant's Up takes the template's
      // Left. The edge code, the accepted codes and the must-not-be-empty flag have to move
      // together.
      const int from = kRotationTable[Mode][side];
      entry.SetSide(side, info->OwnN(from), info->ConN(from));
      entry.CanNotBeNull[static_cast<size_t>(side)] = info->CanNotBeEmpty[static_cast<size_t>(from)];
    }
  }
  ObjetsStandart[static_cast<size_t>(v)] = entry;
  if (copy) {
    copy->SetActive(false);
    Destroy(copy);
  }
  ++TileObjectsInUse;
  ++TileObjectsInUsePlus;
}

void LevelGenerate::Update() {
  placedThisFrame_ = 0;
  if (!Init)
    StartUp();
  else
    Stream();
  // A frame that placed tiles has had its share of work; the copies of wiped zones wait for a quiet one.
  if (placedThisFrame_ == 0) DestroyOneWiped();
}

// Runs every frame until a player is found, so an empty start cell is tried again each time. The
// main camera stands in when no object has the player tag.
void LevelGenerate::StartUp() {
  FindZoneX = 0;
  FindZoneY = 0;
  if (!FindObject()) {
    RandomPoint.X = 0;
    RandomPoint.Z = 0;
    GenerateCreateNull();
  }
  GameObject* p = GameObject::FindWithTag("Player");
  if (!p) p = GameObject::FindWithTag("MainCamera");
  if (!p) return;
  Player = p;
  PlayerT = p->transform();
  Init = true;
}

void LevelGenerate::Stream() {
  if (!PlayerT) {  // the player went with a level load: look again
    Init = false;
    streamedFrames_ = 0;
    queued_.clear();
    return;
  }
  const Vector3 p = PlayerT->position();
  // Measured from x = 0, z = 0 at height StartPointY, and needed before the probes, which compare
  // it with each variant's minimum distance.
  DistanceFromStart = std::sqrt(p.x * p.x + (p.y - StartPointY) * (p.y - StartPointY) + p.z * p.z);
  Random::InitState(Random::ClockSeed());
  for (int i = 0; i < kProbesPerFrame; ++i) GenerateScan();
  FillQueued();
  ++streamedFrames_;
}

void LevelGenerate::GenerateScan() {
  const Vector3 p = PlayerT ? PlayerT->position() : Vector3(0);
  // The point is drawn from a square with sides of twice LocationSize around the player, so
  // repeated probes fill the area in no fixed order.
  RandomPoint.XF = Random::Range(p.x - LocationSize, p.x + LocationSize);
  RandomPoint.ZF = Random::Range(p.z - LocationSize, p.z + LocationSize);
  RandomPoint.X = ProbeCell(RandomPoint.XF, ObjectSize);
  RandomPoint.Z = ProbeCell(RandomPoint.ZF, ObjectSize);
  FindZoneX = RandomPoint.X;
  FindZoneY = RandomPoint.Z;
  if (FindObject()) return;
  if (Defers(RandomPoint.X, RandomPoint.Z))
    Queue(RandomPoint.X, RandomPoint.Z);
  else
    GenerateCreate();
}

void LevelGenerate::GenerateCreate() {
  FillProbeCell();
}

// The start cell is filled by the same rules while the player's distance is still 0.
void LevelGenerate::GenerateCreateNull() {
  FillProbeCell();
}

// Draws random variants until one suits all four sides, at most TileObjectsInUse + 1 times.
// RelevancePoints counts the sides that agree and starts again with each draw. If none suits, the
// cell stays empty and a later probe may try it again.
void LevelGenerate::FillProbeCell() {
  if (TileObjectsInUse <= 0) return;
  const int X = RandomPoint.X, Z = RandomPoint.Z;
  const int types = VariantCapacity();
  // The neighbours cannot change between attempts, so they are looked up once, by the first attempt
  // that gets to them (a lookup may hand out a zone: it happens exactly when it would otherwise).
  bool neighboursKnown = false;
  for (int attempt = 0; attempt <= TileObjectsInUse; ++attempt) {
    RelevancePoints = 0;
    ChosenObject = Random::Range(0, TileObjectsInUse);
    // Forced lines win over everything; when a column and a row both claim the cell, the first
    // record met (from the last) places its tile and the others leave the cell alone.
    bool forcedPlaced = false;
    for (int r = static_cast<int>(FilledLines.size()) - 1; r >= 0; --r) {
      const FilledXZLines& line = FilledLines[static_cast<size_t>(r)];
      const int lineTypes[2] = {line.TypeX, line.TypeY};
      // A 0 in a record means no line, so column 0 and row 0 cannot be forced.
      const bool hits[2] = {line.X != 0 && line.X == X, line.Y != 0 && line.Y == Z};
      for (int k = 0; k < 2; ++k) {
        if (!hits[k]) continue;
        RelevancePoints = 4;
        ChosenObject = lineTypes[k];
        if (!forcedPlaced && ChosenObject >= 0 && ChosenObject < types) {
          AddObject(TileObjectsGen[static_cast<size_t>(ChosenObject)].get(), X, Z, ChosenObject,
                    line.Rotation);
          forcedPlaced = true;
        }
      }
    }
    // Also reached when a line claims the cell with a type outside the tables: the cell then stays
    // empty instead of getting a random tile.
    if (RelevancePoints >= 4) return;
    const ObjectToGenerate& chosen = ObjetsStandart[static_cast<size_t>(ChosenObject)];
    // A variant drawn too close to the start ends the whole call, not just this attempt. The
    // distance is the player's, not the cell's.
    if (DistanceFromStart < chosen.Distance) return;
    if (!neighboursKnown) {
      for (int side = 0; side < 4; ++side)
        NearObjType[static_cast<size_t>(side)] = GetObjectType(X + kStepX[side], Z + kStepZ[side]);
      neighboursKnown = true;
    }
    for (int side = 0; side < 4; ++side) {
      if (NearObjType[static_cast<size_t>(side)] >= 0)
        CheckNearType(side);
      else if (!chosen.CanNotBeNull[static_cast<size_t>(side)])
        ++RelevancePoints;
    }
    // Each side can give one point, so 4 means all agree: two fitting neighbours and two empty
    // sides that may stay empty make 2 + 2.
    if (RelevancePoints == 4) {
      AddObject(TileObjectsGen[static_cast<size_t>(ChosenObject)].get(), X, Z, ChosenObject, chosen.Rotation);
      return;
    }
  }
}

// Gives a point if the neighbour accepts the chosen variant's edge. The neighbour is asked about
// its facing side: for Up, the tile at X + 1 is asked about its Down list. The chosen variant's
// own list plays no part.
void LevelGenerate::CheckNearType(int Mode) {
  const int near = NearObjType[static_cast<size_t>(Mode)];
  if (Mode < 0 || Mode > 3 || near < 0 || near >= VariantCapacity()) return;
  const int own = ObjetsStandart[static_cast<size_t>(ChosenObject)].Own(Mode);
  const auto& accepts = ObjetsStandart[static_cast<size_t>(near)].Con(kFacing[Mode]);
  for (int i = static_cast<int>(accepts.size()) - 1; i >= 0; --i)
    if (accepts[static_cast<size_t>(i)] == own) {
      // Returning at the first match counts a code listed twice only once; a second point could
      // lift the sum past 4 or hide a side that does not fit.
      ++RelevancePoints;
      return;
    }
}
