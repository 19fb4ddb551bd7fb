#pragma once
// Everything the player opens: hinged and sliding doors, doors to another level, teleport doors, doors
// that call a story handler, and doors that stay locked. A door may need a key item, may open and close
// by itself as the player comes and goes, and plays its own sounds.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

enum class DoorM {
  Door = 0,
  DoorToAnotherLocation = 1,
  Teleport = 2,
  CallFunction = 3,
  AlwaysLocked = 4,
  SliderDoor = 5
};

class DoorsAndKeys : public engine::Component {
  TARNEL_COMPONENT(DoorsAndKeys, engine::Component)

 public:
  DoorM DoorMode = DoorM::Door;
  bool LockedWithKey = false;
  int DoorID = 0;  // exit point of the level this door loads; the door arrivals with that number use
  bool AutoClose = false;
  bool AutoOpen = false;
  float AutoDistance = 2;
  float CloseAfter = 2;  // seconds an open automatic door waits with the player away
  float CAV = 0;
  int Angle = -90;     // degrees about the vertical axis
  int SlideRange = 1;  // along the local x axis
  int Speed = 4;       // each frame covers frame time x Speed of the remaining way
  int KeyItemID = 0;
  std::string LoadLevel;
  engine::Handle<engine::Transform> ExitHere;
  engine::Handle<engine::GameObject> ScriptedObject;
  std::string FunctionName;
  // Clips left empty take the sound registry's door clips of the same use on the first frame.
  std::shared_ptr<engine::AudioClip> LockedSound, CloseSound, OpenSound, OpendWithKeySound;
  engine::Handle<engine::AudioSource> ASourse;
  int DoorState = 0;  // 0 and 5 closed, 1 opening, 2 and 3 open, 4 closing
  float ClickDelay = 0;
  float Diff = 0;
  engine::Handle<engine::Transform> DoorT;
  engine::Vector3 StartXYZ{0, 0, 0};
  engine::Vector2 FromTo{0, 0};  // current value and target of the motion
  float distance = 100500;

  void Start() override;
  void Update() override;

  void Click() { Process(); }
  void RemoteClick() { Process(); }
  // Locked for the rest of the level.
  void Lock() { DoorMode = DoorM::AlwaysLocked; }
  void Process();
  void OpenClose();
  void SetDifDoor();
  void SetDifSlide();
  float GetDif();
  void GetDist();
  void AutoDoorProcess();
  void PlayLockedSound() { Play(LockedSound); }
  void PlayCloseSound() { Play(CloseSound); }
  void PlayOpenSound() { Play(OpenSound); }
  void PlayOpenWithKey() { Play(OpendWithKeySound); }

  bool Closed() const { return DoorState == 0 || DoorState == 5; }
  bool Open() const { return DoorState == 2 || DoorState == 3; }

 private:
  void Play(const std::shared_ptr<engine::AudioClip>& Clip);
  void TakeRegistryClips();
  void Arrive();
  void MoveHinge();
  void MoveSlider();
};
