#pragma once
// The hub every level carries: binds the player, its controller, the main camera and the "Script"
// object into class-wide fields, moves the player safely, and runs the level-loading countdown.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CharacterController;
class Camera;
}  // namespace engine

class TarnelCore : public engine::Component {
  TARNEL_COMPONENT(TarnelCore, engine::Component)

 public:
  // The player object of this level; when set it wins over the search by name and tag.
  engine::Handle<engine::GameObject> PlayerObject;

  static inline engine::Handle<engine::GameObject> ScriptObject;
  static inline engine::Handle<engine::GameObject> Player;
  static inline engine::Handle<engine::Transform> PlayerT;
  static engine::Handle<engine::CharacterController> CharContrloller;
  static engine::Handle<engine::Camera> PlayerCamera;
  static inline engine::Handle<engine::Transform> PlayerCameraT;
  static inline engine::Vector3 PlayerP{0, 0, 0};
  static inline engine::Vector3 PlayerSetP1{0, 0, 0};
  // The arrival number the next level places the player by (-1: none), and the level it is meant for
  // (empty: whichever level starts next). A level the number is not for leaves it for the one it is.
  static inline int LastEntredDoor = -1;
  static inline std::string ArrivalLevel;
  static inline float LoadingScreen = 0;
  static inline std::string NextLevelToLoad;
  static inline std::array<int, 100> Item{};

  static void FindPlayer();
  // The controller is switched off during the move, so the player lands exactly on the target.
  static void MovePlayer(const engine::Vector3& MoveTo);
  static void MovePlayer(engine::GameObject* MoveTo);
  static void MovePlayer(engine::Transform* MoveTo);
  // Moves the player onto a point and turns it the way the point faces (arrivals, doors, go-tos).
  static void PlacePlayer(engine::Transform* point);
  // Shows the loading screen for 2 seconds; the level loads when the countdown falls below 1.
  static void LoadLevel(const std::string& LevelToLoad, int EnteredDoor);
  // Records the arrival number a level load is to place the player by.
  static void SetArrival(const std::string& level, int door);
  // The arrival number meant for this level (-1 when none is); Take also spends it.
  static int PendingArrival(const std::string& level);
  static int TakeArrival(const std::string& level);

  void Awake() override;
  void Update() override;

 private:
  // Named-message forms, so scene data and the console can reach them.
  void MovePlayerToObject(engine::GameObject* target) { MovePlayer(target); }
};
