/*
 * Puts one chosen tile on a fixed cell of the maze through the generator and adds a variant entry
 * for it, with its sides turned to match RotateMode. Start finds the generator first and then
 * places the tile; the outcome of each generator call is read back from the generator's own
 * fields. Two further methods build and remove a preview copy on the same cell.
 */
#include "game/worldgen/PreGenObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/worldgen/LevelGenerate.h"
#include "game/worldgen/ObjectInfo.h"

using namespace engine;

namespace {
// Row is the rotation mode, column the side of the turned tile, value the template side that ends
// up there. In row 1, {2, 3, 1, 0}, up shows the old left side, down the old right, left the old
// down and right the old up.
constexpr int kSideMap[4][4] = {{0, 1, 2, 3}, {2, 3, 1, 0}, {1, 0, 3, 2}, {3, 2, 0, 1}};
}

void PreGenObject::Reflect(TypeBuilder<PreGenObject>& t) {
  RegisterEnum<RotateM>(
      "RotateM",
      {{"R0", RotateM::R0}, {"R90", RotateM::R90}, {"R180", RotateM::R180}, {"R270", RotateM::R270}});
  t.Field("GenObject", &PreGenObject::GenObject);
  t.Field("CoordinateX", &PreGenObject::CoordinateX);
  t.Field("CoordinateZ", &PreGenObject::CoordinateZ);
  t.Field("FillAllXLine", &PreGenObject::FillAllXLine);
  t.Field("FillAllYLine", &PreGenObject::FillAllYLine);
  t.Field("RotateMode", &PreGenObject::RotateMode);
  t.Field("Rotation", &PreGenObject::Rotation);
  t.Field("ShowInEditor", &PreGenObject::ShowInEditor);
  t.Field("LGenerate", &PreGenObject::LGenerate);
  t.Field("MazeStartHight", &PreGenObject::MazeStartHight);
}
TARNEL_IMPLEMENT(PreGenObject, "PreGenObject")

void PreGenObject::Start() {
  InitInspector();
  GenAndPlace();
}

void PreGenObject::InitInspector() {
  if (!LGenerate) LGenerate = GetComponent<LevelGenerate>();
  if (LGenerate) MazeStartHight = LGenerate->StartPointY;
}

void PreGenObject::GenAndPlace() {
  LevelGenerate* gen = LGenerate.get();
  if (!gen || !GenObject) return;
  // T is the first index behind the variants in use; it becomes the type of this tile.
  const int T = gen->TileObjectsInUsePlus;
  if (T >= static_cast<int>(gen->ObjetsStandart.size()) || T >= static_cast<int>(gen->TileObjectsGen.size()))
    return;  // the variant table is full
  // FindObject takes its cell from these two fields. A cell that already holds a tile is left
  // alone.
  gen->FindZoneX = CoordinateX;
  gen->FindZoneY = CoordinateZ;
  if (gen->FindObject()) return;
  gen->AddObject(GenObject.get(), CoordinateX, CoordinateZ, T, Rotation);
  // AddObject returns nothing, so success is read from the zone and slot it chose. It leaves
  // DetectedZone at -1 when no zone was given, GeneradedObj at -1 when the zone is full, and an
  // empty slot when the copy failed.
  if (gen->DetectedZone < 0) return;
  const GenerationZones& zone = gen->GenZones[static_cast<size_t>(gen->DetectedZone)];
  if (zone.GeneradedObj < 0) return;
  const GeneratedObjecct& slot = zone.GeneratedObjets[static_cast<size_t>(zone.GeneradedObj)];
  if (!slot.GenObject || slot.Type != T || slot.PositionX != CoordinateX || slot.PositionZ != CoordinateZ)
    return;
  GenRotate(slot.GenObject.get(), T);
  gen->TileObjectsGen[static_cast<size_t>(T)] = GenObject.get();
  SetFill(T);
  // The count goes up last, so an attempt given up earlier leaves index T free for the next one.
  ++gen->TileObjectsInUsePlus;
}

void PreGenObject::GenRotate(GameObject* placed, int type) {
  ObjectInfo* info = placed ? placed->GetComponent<ObjectInfo>() : nullptr;
  if (!info) return;
  info->LGenerate = LGenerate.get();
  // Registering needs LGenerate, set just above, and must come before OwnN and ConN are read.
  info->Register();
  ObjectToGenerate& entry = LGenerate->ObjetsStandart[static_cast<size_t>(type)];
  const int mode = static_cast<int>(RotateMode);
  for (int side = 0; side < 4; ++side) {
    const int from = kSideMap[mode][side];
    entry.SetSide(side, info->OwnN(from), info->ConN(from));
  }
}

// Each requested line takes the last entry whose coordinate is still 0. X and Y are searched
// separately, so an X line and a Y line can share one entry, and then its Rotation too. With no
// entry free the line is not recorded.
void PreGenObject::SetFill(int type) {
  auto& lines = LGenerate->FilledLines;
  if (FillAllXLine)
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
      if (lines[static_cast<size_t>(i)].X == 0) {
        lines[static_cast<size_t>(i)].X = CoordinateX;
        lines[static_cast<size_t>(i)].TypeX = type;
        lines[static_cast<size_t>(i)].Rotation = Rotation;
        break;
      }
  if (FillAllYLine)
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
      if (lines[static_cast<size_t>(i)].Y == 0) {
        lines[static_cast<size_t>(i)].Y = CoordinateZ;
        lines[static_cast<size_t>(i)].TypeY = type;
        lines[static_cast<size_t>(i)].Rotation = Rotation;
        break;
      }
}

void PreGenObject::GenAndPlaceEditor() {
  if (!GenObject) {
    DestroyInEditor();
    return;
  }
  GameObject* corrector = GameObject::Create("PlaceCorrector");
  PlaceCorrector = corrector;
  if (!ShowAnEditor) {
    const Quaternion yaw = Math::FromEuler(Vector3(0, static_cast<float>(Rotation), 0));
    ShowAnEditor = Instantiate(GenObject.get(), Vector3(0), yaw);
    if (ShowAnEditor) ShowAnEditor->SetTag("EditorOnly");
  }
  GameObject* preview = ShowAnEditor.get();
  if (!preview) {
    DestroyImmediate(corrector);
    return;
  }
  OwnRnd = preview->GetComponentInChildren<Renderer>(true);
  const Bounds b = OwnRnd ? OwnRnd->bounds() : Bounds(preview->transform()->position(), Vector3(0));
  ObjectSize = b.size().x;
  // The corrector goes to the middle of the tile's bounds before the tile is hung under it, so
  // moving the corrector centres the tile even if its pivot is off centre. With size 15 and
  // CoordinateX 2 the centre lands at 15 * 2.5 = 37.5.
  corrector->transform()->SetPosition(Vector3(b.center.x, preview->transform()->position().y, b.center.z));
  preview->transform()->SetParent(corrector->transform(), true);
  corrector->transform()->SetPosition(
      Vector3(ObjectSize * (CoordinateX + 0.5f), MazeStartHight, ObjectSize * (CoordinateZ + 0.5f)));
  // The preview must leave the corrector before that is destroyed, or it would go with its parent.
  preview->transform()->SetParent(transform(), true);
  DestroyImmediate(corrector);
}

void PreGenObject::DestroyInEditor() {
  if (GameObject* preview = ShowAnEditor.get()) DestroyImmediate(preview);
  ShowAnEditor.reset();
}
