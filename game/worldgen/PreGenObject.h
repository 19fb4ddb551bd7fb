#pragma once
// Pins a chosen tile to a cell of a tile maze, with a variant type of its own after all the random ones,
// and can force it along the cell's whole column and/or row.
#include "engine/core/Component.h"

class LevelGenerate;
namespace engine {
class Renderer;
}

enum class RotateM { R0, R90, R180, R270 };

class PreGenObject : public engine::Component {
  TARNEL_COMPONENT(PreGenObject, engine::Component)

 public:
  engine::Handle<engine::GameObject> GenObject;
  int CoordinateX = 0, CoordinateZ = 0;
  bool FillAllXLine = false, FillAllYLine = false;
  RotateM RotateMode = RotateM::R0;
  int Rotation = 0;
  bool ShowInEditor = true;
  engine::Handle<LevelGenerate> LGenerate;
  float MazeStartHight = 0;

  // Run-time (the preview's working state).
  float ObjectSize = 0;
  engine::Handle<engine::GameObject> PlaceCorrector;
  engine::Handle<engine::GameObject> ShowAnEditor;
  engine::Handle<engine::Renderer> OwnRnd;
  int Count = 0;

  void Start() override;
  void InitInspector();
  void GenAndPlace();
  void GenRotate(engine::GameObject* placed, int type);
  void SetFill(int type);

  // For a level tool, never called in play: show where the tile will land, and take the preview away.
  void GenAndPlaceEditor();
  void DestroyInEditor();
};
