// The zone pool of the maze: lookups, placing a tile, and recycling far zones.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/worldgen/LevelGenerate.h"
#include "game/worldgen/ObjectInfo.h"

using namespace engine;

Vector3 LevelGenerate::PlayerPosition() const {
  return PlayerT ? PlayerT->position() : Vector3(0);
}

void LevelGenerate::AddObject(GameObject* Obj, int x, int z, int Ty, int GenRotationValue) {
  if (!Obj) return;
  FindZoneX = x;
  FindZoneY = z;
  FindZone();
  if (DetectedZone < 0) return;
  GenerationZones& zone = GenZones[static_cast<size_t>(DetectedZone)];
  zone.GeneradedObj = -1;
  for (int i = static_cast<int>(zone.GeneratedObjets.size()) - 1; i >= 0; --i)
    if (!zone.GeneratedObjets[static_cast<size_t>(i)].GenObject) {
      zone.GeneradedObj = i;
      break;
    }
  if (zone.GeneradedObj < 0) return;
  const Quaternion yaw = Math::FromEuler(Vector3(0, static_cast<float>(GenRotationValue), 0));
  GameObject* copy = Instantiate(Obj, Vector3(0), yaw);
  if (!copy) return;
  ++placedThisFrame_;
  GeneratedObjecct& slot = zone.GeneratedObjets[static_cast<size_t>(zone.GeneradedObj)];
  slot.GenObject = copy;
  slot.PositionX = x;
  slot.PositionZ = z;
  slot.Rotation = GenRotationValue;
  slot.Type = Ty;

  Transform* t = copy->transform();
  const float S = ObjectSize;
  Renderer* part = copy->GetComponentInChildren<Renderer>(true);
  if (part) {
    const float width = part->bounds().size().x;
    if (width > 0) {
      const float factor = S / width;
      const Vector3 s = t->localScale();
      t->SetLocalScale(Vector3(s.x * factor, s.y, s.z * factor));
    }
  }
  const Vector3 centre = part ? part->bounds().center : t->position();
  const Vector3 at = t->position();
  t->SetPosition(at + Vector3(S * x + S / 2 - centre.x, StartPointY - at.y, S * z + S / 2 - centre.z));
  t->SetParent(parentT_ ? parentT_ : transform(), true);
  if (auto* info = copy->GetComponent<ObjectInfo>()) info->SetCoordinates(x, z);
}

GeneratedObjecct* LevelGenerate::FindSlot(int x, int z) {
  FindZoneX = x;
  FindZoneY = z;
  FindZone();
  if (DetectedZone < 0) return nullptr;
  auto& slots = GenZones[static_cast<size_t>(DetectedZone)].GeneratedObjets;
  for (int i = static_cast<int>(slots.size()) - 1; i >= 0; --i) {
    GeneratedObjecct& s = slots[static_cast<size_t>(i)];
    if (s.Type != -1 && s.PositionX == x && s.PositionZ == z) return &s;
  }
  return nullptr;
}

bool LevelGenerate::FindObject() {
  GeneratedObjecct* s = FindSlot(FindZoneX, FindZoneY);
  found_ = s ? s->GenObject.get() : nullptr;
  return s != nullptr;
}

int LevelGenerate::GetObjectType(int x, int z) {
  GeneratedObjecct* s = FindSlot(x, z);
  return s ? s->Type : -1;
}

void LevelGenerate::FindZone() {
  const int XPr = ZoneOf(FindZoneX), ZPr = ZoneOf(FindZoneY);
  RandomPoint.XPr = XPr;
  RandomPoint.ZPr = ZPr;
  const int length = static_cast<int>(GenZones.size());
  for (int i = length - 1; i >= 0; --i) {
    const GenerationZones& z = GenZones[static_cast<size_t>(i)];
    if (z.InUse && z.PositionX == XPr && z.PositionZ == ZPr) {
      DetectedZone = i;
      return;
    }
  }
  ++ZonesUsing;
  if (WipePointer != -1) {
    WipeZone();
    ZonesUsing = wipedIndex_;
    if (wipedIndex_ < length - 1) WipePointer = wipedIndex_ + 1;
  }
  if (ZonesUsing >= 0 && ZonesUsing < length - 1) {
    GenerationZones& z = GenZones[static_cast<size_t>(ZonesUsing)];
    z.PositionX = XPr;
    z.PositionZ = ZPr;
    z.InUse = true;
    DetectedZone = ZonesUsing;
    return;
  }
  // The end of the pool: this lookup gets nothing, and recycling starts again from the middle.
  DetectedZone = -1;
  WipePointer = length / 2;
}

// A zone may go only when no probe and no neighbour check can reach it: wholly outside the probed
// square grown by one cell. (Measuring from the zone's corner alone could wipe the zone under the
// player's feet when zones are larger than the probed square.)
bool LevelGenerate::ZoneIsFar(const GenerationZones& zone) const {
  if (!zone.InUse) return true;
  const Vector3 p = PlayerPosition();
  const double S = ObjectSize;
  const auto reach = [&](double centre, int& lo, int& hi) {
    lo = static_cast<int>(std::floor((centre - LocationSize) / S)) - 1;
    hi = static_cast<int>(std::ceil((centre + LocationSize) / S)) + 1;
  };
  int loX, hiX, loZ, hiZ;
  reach(p.x, loX, hiX);
  reach(p.z, loZ, hiZ);
  const int zx = zone.PositionX * kZoneCells, zz = zone.PositionZ * kZoneCells;
  return zx + kZoneCells - 1 < loX || zx > hiX || zz + kZoneCells - 1 < loZ || zz > hiZ;
}

void LevelGenerate::WipeZone() {
  const int length = static_cast<int>(GenZones.size());
  int i = WipePointer;
  while (i < length - 1) {
    if (ZoneIsFar(GenZones[static_cast<size_t>(i)])) break;
    ++i;
    ++WipePointer;
  }
  wipedIndex_ = i;
  if (i >= length - 1) return;  // the never-used last zone: nothing to destroy
  // The slots are free at once. The copies, outside the probed square and so beyond the fog, go one a
  // frame: every destroy walks the whole scene and the physics world, and a hundred in one frame is a
  // hitch the player would feel.
  GenerationZones& zone = GenZones[static_cast<size_t>(i)];
  for (GeneratedObjecct& s : zone.GeneratedObjets) {
    if (s.GenObject) wiped_.push_back(s.GenObject);
    s = GeneratedObjecct();
  }
  zone.PositionX = zone.PositionZ = -1;
  zone.InUse = false;
  zone.GeneradedObj = -1;
}

int LevelGenerate::LiveTiles() const {
  int n = 0;
  for (const GenerationZones& z : GenZones)
    if (z.InUse)
      for (const GeneratedObjecct& s : z.GeneratedObjets)
        if (s.GenObject) ++n;
  return n;
}

int LevelGenerate::ZonesInUse() const {
  int n = 0;
  for (const GenerationZones& z : GenZones) n += z.InUse ? 1 : 0;
  return n;
}

void LevelGenerate::DestroyOneWiped() {
  while (!wiped_.empty()) {
    GameObject* go = wiped_.back().get();
    wiped_.pop_back();
    if (go) {
      Destroy(go);
      return;
    }
  }
}

// Distance in metres from the player to the centre of cell (x, z), on the ground.
static double CellDistance(const Vector3& p, double S, int x, int z) {
  const double dx = S * x + S / 2 - p.x, dz = S * z + S / 2 - p.z;
  return std::sqrt(dx * dx + dz * dz);
}

bool LevelGenerate::Defers(int x, int z) const {
  if (streamedFrames_ < kFillFrames || !PlayerT) return false;
  return CellDistance(PlayerPosition(), ObjectSize, x, z) > LocationSize / 2;
}

void LevelGenerate::Queue(int x, int z) {
  const std::pair<int, int> cell{x, z};
  if (std::find(queued_.begin(), queued_.end(), cell) != queued_.end()) return;
  // The square holds about (2 * LocationSize / ObjectSize)^2 cells; a queue longer than that only
  // repeats what later probes find again.
  const double side = 2 * LocationSize / ObjectSize + 2;
  if (double(queued_.size()) < side * side) queued_.push_back(cell);
}

void LevelGenerate::FillQueued() {
  if (queued_.empty()) return;
  const Vector3 p = PlayerPosition();
  const double S = ObjectSize;
  // Cells the player walked away from (now outside the probed square) are dropped; the rest go nearest
  // first.
  const double reach = LocationSize + S;
  queued_.erase(std::remove_if(queued_.begin(), queued_.end(),
                               [&](const std::pair<int, int>& c) {
                                 return std::fabs(S * c.first + S / 2 - p.x) > reach ||
                                        std::fabs(S * c.second + S / 2 - p.z) > reach;
                               }),
                queued_.end());
  std::sort(queued_.begin(), queued_.end(), [&](const std::pair<int, int>& a, const std::pair<int, int>& b) {
    return CellDistance(p, S, a.first, a.second) < CellDistance(p, S, b.first, b.second);
  });
  size_t taken = 0;
  while (taken < queued_.size() && placedThisFrame_ < kPlacementsPerFrame) {
    const auto [x, z] = queued_[taken++];
    FindZoneX = x;
    FindZoneY = z;
    if (FindObject()) continue;
    RandomPoint.X = x;
    RandomPoint.Z = z;
    FillProbeCell();  // may find no tile that fits: later probes try the cell again
  }
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<long>(taken));
}
