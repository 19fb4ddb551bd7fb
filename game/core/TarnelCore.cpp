/*
 * Binds the level's player and camera when it wakes, moves the player, and loads levels by a
 * countdown. LoadLevel only records the request; Update counts down and hands the name to the
 * engine. The arrival number set with the request waits in class-wide fields until the level it is
 * meant for takes it.
 */
#include "game/core/TarnelCore.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/core/GameStat.h"

using namespace engine;

Handle<CharacterController> TarnelCore::CharContrloller;
Handle<Camera> TarnelCore::PlayerCamera;

void TarnelCore::Reflect(TypeBuilder<TarnelCore>& t) {
  t.Field("PlayerObject", &TarnelCore::PlayerObject);
  t.Static("ScriptObject", &TarnelCore::ScriptObject);
  t.Static("Player", &TarnelCore::Player);
  t.Static("PlayerT", &TarnelCore::PlayerT);
  t.Static("CharContrloller", &TarnelCore::CharContrloller);
  t.Static("PlayerCamera", &TarnelCore::PlayerCamera);
  t.Static("PlayerCameraT", &TarnelCore::PlayerCameraT);
  t.Static("PlayerP", &TarnelCore::PlayerP);
  t.Static("PlayerSetP1", &TarnelCore::PlayerSetP1);
  t.Static("LastEntredDoor", &TarnelCore::LastEntredDoor);
  t.Static("ArrivalLevel", &TarnelCore::ArrivalLevel);
  t.Static("LoadingScreen", &TarnelCore::LoadingScreen);
  t.Static("NextLevelToLoad", &TarnelCore::NextLevelToLoad);
  t.Static("Item", &TarnelCore::Item);
  t.Handler("MovePlayer", &TarnelCore::MovePlayerToObject);
  t.Function("FindPlayer", &TarnelCore::FindPlayer);
  t.Function("LoadLevel", +[](const std::string& level) { LoadLevel(level, 0); });
}
TARNEL_IMPLEMENT(TarnelCore, "TarnelCore")

void TarnelCore::FindPlayer() {
  // Each search runs only while Player is still empty, so a player already bound is kept and the
  // name "FPSController" goes before the tag.
  if (!Player) Player = GameObject::Find("FPSController");
  if (!Player) Player = GameObject::FindWithTag("Player");
  if (!Player) Player = GameObject::Find("Player");
  if (!Player) return;
  PlayerT = Player->transform();
  if (auto* cc = Player->GetComponent<CharacterController>()) CharContrloller = cc;
}

void TarnelCore::MovePlayer(const Vector3& MoveTo) {
  if (!PlayerT) return;  // a level without a player: nothing to move
  CharacterController* cc = CharContrloller.get();
  if (cc) cc->SetEnabled(false);
  PlayerT->SetPosition(MoveTo);
  if (cc) cc->SetEnabled(true);
  GameStat::ShowScanCoolDoown = 0;  // the caption named what stood in the old view
}

void TarnelCore::MovePlayer(GameObject* MoveTo) {
  if (MoveTo) MovePlayer(MoveTo->transform()->position());
}

void TarnelCore::MovePlayer(Transform* MoveTo) {
  if (MoveTo) MovePlayer(MoveTo->position());
}

void TarnelCore::PlacePlayer(Transform* point) {
  if (!point) return;
  MovePlayer(point);
  if (PlayerT) PlayerT->SetRotation(point->rotation());
}

void TarnelCore::LoadLevel(const std::string& LevelToLoad, int EnteredDoor) {
  SetArrival(LevelToLoad, EnteredDoor);
  LoadingScreen = 2;
  NextLevelToLoad = LevelToLoad;
}

void TarnelCore::SetArrival(const std::string& level, int door) {
  LastEntredDoor = door;
  ArrivalLevel = level;
}

int TarnelCore::PendingArrival(const std::string& level) {
  // A load asked for while another level was already on its way in: that level starts first and must
  // not spend the number meant for the next one.
  return ArrivalLevel.empty() || ArrivalLevel == level ? LastEntredDoor : -1;
}

// With number 3 recorded for level "B", a call for "A" returns -1 and leaves the 3 in place; a
// call for "B" returns 3 and clears both fields, so a second call gets -1.
int TarnelCore::TakeArrival(const std::string& level) {
  const int door = PendingArrival(level);
  if (door != -1) SetArrival({}, -1);
  return door;
}

void TarnelCore::Awake() {
  ScriptObject = GameObject::Find("Script");
  // Must come before FindPlayer, which fills in the transform and controller from whatever Player
  // holds by then.
  if (PlayerObject) Player = PlayerObject;
  FindPlayer();
  PlayerCamera = Camera::main();
  PlayerCameraT = PlayerCamera ? PlayerCamera->transform() : nullptr;
  // A position asked for beforehand is used once. It has to wait until FindPlayer has run, because
  // MovePlayer does nothing without PlayerT.
  if (GameStat::GoingToPlacePlayer) {
    char line[160];
    std::snprintf(line, sizeof line, "Set player to: %g %g %g", PlayerSetP1.x, PlayerSetP1.y, PlayerSetP1.z);
    Debug::Log(line);
    MovePlayer(PlayerSetP1);
    GameStat::GoingToPlacePlayer = false;
    // The player already stands where it should, so the pending arrival number is dropped, or it
    // could still be taken for placing the player.
    SetArrival({}, -1);
  }
}

void TarnelCore::Update() {
  if (LoadingScreen > 0) {
    LoadingScreen -= Time::Current().deltaTime;
    // Starting from 2, the load is requested after a little over one second. Clearing the name
    // keeps it to a single request while the countdown runs on to 0.
    if (LoadingScreen < 1 && !NextLevelToLoad.empty()) {
      Engine::LoadSceneAtEndOfFrame(NextLevelToLoad);
      NextLevelToLoad.clear();
    }
  }
  // Refreshes the shared copy of the player's position once per frame; without a player the last
  // one stays.
  if (PlayerT) PlayerP = PlayerT->position();
}
