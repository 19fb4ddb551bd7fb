#pragma once
// A scene event: a list of records that raise a main quest, set a side quest, call an object or move
// the player, run all together or one picked at random. Location triggers and dialog replies start it.
#include <string>
#include <vector>

#include "engine/core/Component.h"

enum class RunE { All = 0, OneRandom = 1 };
enum class RndE { Always = 0, OnsePerInGameHour = 1, OnsePerGame = 2 };
enum class EventT { IncreaseValueTo = 0, CallObject = 1, SetValueAndCallObject = 2, MovePlayerTo = 3 };
enum class AffV { MainQuest = 0, SideQuest = 1 };

struct AllE {
  TARNEL_RECORD(AllE)
  EventT EventType = EventT::IncreaseValueTo;
  AffV AffectedValue = AffV::MainQuest;
  int ValueInstance = 0;  // quest index
  int ValueItself = 0;
  engine::Handle<engine::GameObject> ObjectToCall;
  std::string MessToCall;
};

class EventTarnel : public engine::Component {
  TARNEL_COMPONENT(EventTarnel, engine::Component)

 public:
  std::vector<AllE> AllEvents = std::vector<AllE>(10);
  RunE EventMode = RunE::All;
  RndE RandomMode = RndE::Always;
  int RandomChoise = 0;
  bool FirstTime = false;

  void Start() override;
  // Reseeds the shared generator (by frame, or by in-game hour and day) before it draws.
  void CallEvent();
  void RandChoise();
  void ProcessEvent(int ID);
};
