#pragma once
// A creeping anomaly. Possessed objects (tagged "Monster", named alike) carry a level and show the stage
// object that level reaches; a source spends a budget drawn from one of the coin counters on raising
// the levels around it, near ones more often; a third mode shows stages by the counter alone. It all
// runs on a slow beat, one frame in 101.
#include <string>
#include <vector>

#include "engine/core/Component.h"

enum class MdP { Normal = 0, Source = 1, AnomalityLevell = 2 };

struct PossesionSt {
  TARNEL_RECORD(PossesionSt)
  engine::Handle<engine::GameObject> Object;
  int StartFrom = 0;  // the lowest level this stage shows at
};

class Posession : public engine::Component {
  TARNEL_COMPONENT(Posession, engine::Component)

 public:
  MdP Mode = MdP::Normal;
  std::string Name;
  int StartPoints = 0;
  int PointsFromCoinsTotal = 0;  // which coin counter
  std::vector<PossesionSt> PossesionStages = std::vector<PossesionSt>(10);

  int AnomalityLevel = 0;
  int MaxPoints = 0;
  int LastCheck = 0, LastPossCheck = 0;
  int PointsToSpend = 0, LastPointsCheck = 0;
  std::vector<engine::Handle<engine::GameObject>> NearestPosessed =
      std::vector<engine::Handle<engine::GameObject>>(50);
  int Beat = 0;  // frames until the next action

  static constexpr int kBeatFrames = 100;
  static constexpr float kRaiseBelow = 50;  // a raise when a draw from [0, d + 100] falls below this

  bool UpAnimality();
  void CheckPoss();
  void CheckPoints();

  void Start() override;
  void Update() override;

 private:
  int Counter() const;
  void FindMaxPoints();
};
