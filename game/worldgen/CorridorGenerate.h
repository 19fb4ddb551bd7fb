#pragma once
// An endless straight chain of rooms along one axis (a corridor along X or Z, or a stairwell of floors
// along Y) grown around a designer-placed start room. Each frame one random room index near the player
// is probed and, when empty, gets a random room template. Each new room is told its number ("Refresh").
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class GetS { StartObject, InputSizes };
enum class GenO { HorizontalZ, HorizontalX, VerticalY };
enum class Dirr { Both, Minus, Plus };

struct CorGen {
  TARNEL_RECORD(CorGen)
  engine::Handle<engine::GameObject> ObjectGen;
  int AppearFromStart = 0;
};

struct GeneratedR {
  int x = 0, y = 0, z = 0;
  int GeneratedPart = 0;
  int RoomN = 0;
  bool Generated = false;
  engine::Handle<engine::GameObject> GeneratedObject;
};

class CorridorGenerate : public engine::Component {
  TARNEL_COMPONENT(CorridorGenerate, engine::Component)

 public:
  static constexpr int kRoomRecords = 1000;

  GetS GetSizesFrom = GetS::StartObject;
  GenO GenOrientation = GenO::HorizontalZ;
  Dirr GenDirection = Dirr::Both;
  engine::Vector3 InputSizes{0, 0, 0};
  int FirstRoom = 0;
  int LastRoom = 40;
  engine::Handle<engine::GameObject> StartObject;
  engine::Handle<engine::GameObject> EndObject;
  std::vector<CorGen> PartsToGenerate = std::vector<CorGen>(100);

  // Run-time state.
  std::vector<GeneratedR> GeneratedRooms;
  float XRoomSize = 0, YRoomSize = 0, ZRoomSize = 0;
  float GenXFS = 0, GenYFS = 0, GenZFS = 0;
  int PlayerPosHotel = 0;
  int PlayerStartPoint = 0;
  int GenVal = 0;
  int GenFromStart = 0;
  int ChosenPart = 0;
  int RoomNShift = 0;
  bool CheckGenerated = false;
  bool LastRoomGenerated = false;
  engine::Vector3 PlaceForPart{0, 0, 0};
  engine::Handle<engine::GameObject> LastRoomObj;

  void Start() override;
  void Update() override;
  float GetPlayerRoomOrFloor() const { return static_cast<float>(PlayerPosHotel); }
  void GenRoom();
  void GenLastRoom();
  // The room index of a world position along the chain's axis.
  int AxisIndex(const engine::Vector3& p) const;

 private:
  int RecordAxis(const GeneratedR& r) const;
  bool ready_ = false;
};
