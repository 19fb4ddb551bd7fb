#pragma once
// The story script every level carries on its "Script" object. On the first frame it adjusts the game
// state for the level just entered, every frame it runs the level's standing checks, and it carries the
// story handlers that doors, click effects, dialogs, buttons and key bindings call by name.
//
// The frame is StoryFrame.cpp; the handlers live in one file per thread (StoryAgent.cpp, StoryRealms.cpp,
// StoryRuns.cpp with StoryReport.cpp, StoryThreads.cpp for the D-class mission and the side threads,
// StoryFindings.cpp for findings and trade); each file also holds the table rows that make its handlers
// named messages, so a thread is read in one place. Handlers nothing else calls are written as those
// rows directly.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Texture;
class Transform;
}  // namespace engine

class EventHandler : public engine::Component {
  TARNEL_COMPONENT(EventHandler, engine::Component)

 public:
  // A handler nothing else calls, written out in its table row: t.Handler("X", Row([](EventHandler& e)
  // {...}))
  using Row = std::function<void(EventHandler&)>;
  std::string LevelName;
  std::string TempTextValue;
  int RandomVal = 0;
  int Thicker = 0;
  int PrevObsGet = 0;
  int ShowGlitch = 0;
  int TipShown = 0;
  float Oms = 0;
  static inline int GiveInfPoints = 0;
  static inline int RandomValue = 0;
  // Slot tables of the level; each level gives each slot its own meaning, and scene data may make them
  // longer (up to slot 52 is used).
  std::vector<engine::Handle<engine::GameObject>> ObjectsDep =
      std::vector<engine::Handle<engine::GameObject>>(50);
  std::vector<engine::Handle<engine::GameObject>> Beacons =
      std::vector<engine::Handle<engine::GameObject>>(20);
  std::vector<engine::Handle<engine::Transform>> ExitPoints =
      std::vector<engine::Handle<engine::Transform>>(20);
  std::vector<std::shared_ptr<engine::Texture>> Sprites = std::vector<std::shared_ptr<engine::Texture>>(10);

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnApplicationQuit() override;

  // The frame's own operations.
  void MovePlayerToLocation(int LocationID);
  void GoTo(int ToObject, bool IgnoreRotation);
  void CheckProgress();
  void BeackonRef();
  void InstallBeacon(int Quest, int RealBeakon);

  // Agent main quest and agent dialogs (StoryAgent.cpp).
  void AgentTalk();
  void FirstAgentDialog();
  void FirstAgentDialogEnd();
  void MainQuest_1();
  void ReadEndNote();
  void MainQuest_2();
  void MainQuest_3();
  void ExitFound();
  void RadioMonsterFound();

  // Realms, machines, beacons and the "BRealm" level (StoryRealms.cpp).
  void PortalFwd();
  void PortalBwd();
  void DoorToStreet();
  void Damaged(const std::string& Name);
  void Dead(const std::string& Name);
  void StationGhostTalk();
  void TakeGhostCard();
  void RemoveGP();
  void WormMan();
  void PriestBWorld();

  // Menu entries, endings, travel, terminals and services (StoryRuns.cpp, StoryReport.cpp).
  void SetFirstScanner();
  void DClassUpgrade();
  void QuestEnding();
  void EndGameD();
  void EndDoorForest();
  void DoorInWardobe();
  void AgentEnding();
  void EndOfGame();
  void DClassEnd();
  void ContinueGame();
  void WeaponTerminal();
  void MainScreen();
  void BWorldDoor();
  void GetAid();
  void GameSave();
  void PosterCheck();
  void PassHour();
  void Report();

  // The D-class mission steps other handlers share (StoryThreads.cpp).
  void DClassMission();
  void StartDMission();
  void MCompl();  // the mission is complete, said once

  // A finding reported for the first time: its reward, and true; again: line 26, and false
  // (StoryFindings.cpp).
  bool UniItemFound(int ItemID);

  // The story steps every handler is made of (StorySteps.cpp). A step that names a slot the level left
  // empty, or one past the end of its table, does nothing.
  engine::GameObject* Slot(int S) const;
  engine::GameObject* BeaconAt(int S) const;  // the same for the Beacons table
  void OpenDialog(int S);                     // the dialog on slot S becomes the open conversation
  void TalkTo(int S);                         // "Talk" to slot S and everything below it
  void GoToSlot(int S) { GoTo(S, false); }
  void RefreshText(engine::GameObject* Target, const std::string& Text);  // its in-world text
  bool IsLevel(const char* Name) const { return LevelName == Name; }

 private:
  static void ReflectAgent(engine::TypeBuilder<EventHandler>& t);
  static void ReflectRealms(engine::TypeBuilder<EventHandler>& t);
  static void ReflectRuns(engine::TypeBuilder<EventHandler>& t);
  static void ReflectThreads(engine::TypeBuilder<EventHandler>& t);
  static void ReflectFindings(engine::TypeBuilder<EventHandler>& t);
  void FirstFrame();
  void BunkerFirstFrame();
  void MenChecks();
  void BunkerChecks();
  void EndingChecks();
  bool MenuEntry(int NeedsRank);
  bool PourMachine(int Held, int Delta);
  void PourDamaged(int Held);
  void ReportDClass();
  void ReportAgent();
};
