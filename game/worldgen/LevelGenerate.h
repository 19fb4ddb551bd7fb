#pragma once
// The endless tile maze: square tiles on a horizontal grid, streamed around the player. Each frame 26
// random probes fill empty cells with tile variants whose sides the tiles already around them accept.
// Tiles live in a pool of zones of 10 x 10 cells; far zones are wiped and reused.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ObjectInfo;

struct RegistredSide {
  std::string Name;
  int GivenNumber = 0;
};

// One rotated variant of a tile template; its index in the table is the tile's type.
struct ObjectToGenerate {
  int OwnSidesUp = 0, OwnSidesDown = 0, OwnSidesLeft = 0, OwnSidesRight = 0;
  int Rotation = 0;
  std::array<int, 10> ConnectWithUp{}, ConnectWithDown{}, ConnectWithLeft{}, ConnectWithRight{};
  std::array<bool, 4> CanNotBeNull{};
  float Distance = 0;

  int Own(int side) const;
  const std::array<int, 10>& Con(int side) const;
  void SetSide(int side, int own, const std::array<int, 10>& con);
};

struct GeneratedObjecct {
  engine::Handle<engine::GameObject> GenObject;
  int PositionX = -1, PositionZ = -1;
  int Rotation = 0;
  int Type = -1;
};

struct GenerationZones {
  int PositionX = -1, PositionZ = -1;
  bool InUse = false;  // coordinates (-1, -1) are a real zone, so "free" needs its own flag
  int GeneradedObj = -1;
  std::vector<GeneratedObjecct> GeneratedObjets = std::vector<GeneratedObjecct>(100);
};

struct FilledXZLines {
  int X = 0, Y = 0;
  int TypeX = 0, TypeY = 0;
  int Rotation = 0;
};

struct RandomPointContainer {
  float XF = -1, ZF = -1;
  int X = -1, Z = -1;
  int XPr = -1, ZPr = -1;
};

class LevelGenerate : public engine::Component {
  TARNEL_COMPONENT(LevelGenerate, engine::Component)

 public:
  static constexpr int kProbesPerFrame = 26;
  static constexpr int kZoneCells = 10;
  // Once the start square is filled (its first second), a probe that finds an empty cell in the far half
  // of the square queues it, and at most this many tiles are placed in a frame, the queued cells nearest
  // the player first: a burst of placements is spread over frames instead of being one long frame, and
  // the near half, which the player can see, is still filled the moment a probe finds a gap.
  static constexpr int kPlacementsPerFrame = 1;
  static constexpr int kFillFrames = 60;

  // Scene data.
  engine::Handle<engine::GameObject> GenCollection;
  bool DetectSize = true;
  float LocationSize = 100;
  float StartPointY = 0;
  std::string LocationName;
  // Zones in the pool; half of them (the first needed) are kept for good, the rest are recycled.
  int ZonePoolLength = 100;

  // Shared by every generator.
  static inline engine::Handle<engine::GameObject> Player;
  static inline engine::Handle<engine::Transform> PlayerT;

  // Run-time state.
  bool Init = false;
  float DistanceFromStart = 0;
  float ObjectSize = 0;
  int ChosenObject = 0;
  int RelevancePoints = 0;
  std::array<int, 4> NearObjType{-1, -1, -1, -1};
  int FindZoneX = 0, FindZoneY = 0;
  int DetectedZone = -1;
  int ZonesUsing = -1;
  int WipePointer = -1;

  std::vector<RegistredSide> RegistredSides = std::vector<RegistredSide>(100);
  std::vector<engine::Handle<engine::GameObject>> TileObjectsGen =
      std::vector<engine::Handle<engine::GameObject>>(10000);
  std::vector<ObjectToGenerate> ObjetsStandart = std::vector<ObjectToGenerate>(1000);
  int TileObjectsInUse = 0;
  int TileObjectsInUsePlus = 0;
  std::vector<GenerationZones> GenZones = std::vector<GenerationZones>(100);
  std::vector<FilledXZLines> FilledLines = std::vector<FilledXZLines>(20);
  RandomPointContainer RandomPoint;

  void Awake() override;
  void Update() override;

  float GetDistanceFromStart() const { return DistanceFromStart; }
  void AddObject(engine::GameObject* Obj, int x, int z, int Ty, int GenRotationValue);
  bool FindObject();
  int GetObjectType(int x, int z);
  void FindZone();
  void WipeZone();
  void RotateParts(int Mode);
  void GenerateScan();
  void GenerateCreate();
  void GenerateCreateNull();
  void CheckNearType(int Mode);

  // Cell of a world coordinate as a probe computes it: halves round to the even neighbour.
  static int ProbeCell(double worldCoordinate, double tileSize);
  // Zone coordinate of a cell: the floor of cell / 10.
  static int ZoneOf(int cell);
  // The placed copy the last successful FindObject found.
  engine::GameObject* FoundObject() const { return found_; }
  // Number of placed tiles in zones in use (for tests, the console and the soak benchmark).
  int LiveTiles() const;
  // Copies of wiped zones still waiting to be destroyed.
  int WipedWaiting() const { return static_cast<int>(wiped_.size()); }
  // Far cells found empty and waiting for their tile.
  int QueuedCells() const { return static_cast<int>(queued_.size()); }
  int ZonesInUse() const;
  float TileSize() const { return ObjectSize; }
  int VariantCount() const { return TileObjectsInUse; }

 private:
  void Prepare();
  void StartUp();
  void Stream();
  void FillProbeCell();
  engine::Vector3 PlayerPosition() const;
  bool ZoneIsFar(const GenerationZones& zone) const;
  GeneratedObjecct* FindSlot(int x, int z);
  int VariantCapacity() const;

  engine::Transform* parentT_ = nullptr;
  engine::GameObject* currentTemplate_ = nullptr;
  engine::GameObject* found_ = nullptr;
  int wipedIndex_ = -1;
  std::vector<engine::Handle<engine::GameObject>> wiped_;  // copies of wiped zones, destroyed a few a frame
  void DestroyOneWiped();
  bool Defers(int x, int z) const;
  void Queue(int x, int z);
  void FillQueued();
  int placedThisFrame_ = 0;
  int streamedFrames_ = 0;
  std::vector<std::pair<int, int>> queued_;
};
