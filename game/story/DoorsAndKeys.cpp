/*
 * Works doors as a small state machine driven by clicks and by the player's distance. A click goes
 * through Process, which applies the lock, the click delay and the key, and then OpenClose acts by
 * DoorMode. For moving doors OpenClose only sets DoorState and the FromTo pair; Update then eases
 * FromTo.x towards FromTo.y each frame and settles the state on arrival. Start must run first,
 * since it stores the shut pose that later targets are measured from. Level doors pass their
 * DoorID along when loading, and Arrive matches it on the other side.
 */
#include "game/story/DoorsAndKeys.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/TarnelCore.h"
#include "game/environment/Sounds.h"

using namespace engine;

void DoorsAndKeys::Reflect(TypeBuilder<DoorsAndKeys>& t) {
  RegisterEnum<DoorM>("DoorM", {{"Door", DoorM::Door},
                                {"DoorToAnotherLocation", DoorM::DoorToAnotherLocation},
                                {"Teleport", DoorM::Teleport},
                                {"CallFunction", DoorM::CallFunction},
                                {"AlwaysLocked", DoorM::AlwaysLocked},
                                {"SliderDoor", DoorM::SliderDoor}});
  t.Field("DoorMode", &DoorsAndKeys::DoorMode);
  t.Field("LockedWithKey", &DoorsAndKeys::LockedWithKey);
  t.Field("DoorID", &DoorsAndKeys::DoorID);
  t.Field("AutoClose", &DoorsAndKeys::AutoClose);
  t.Field("AutoOpen", &DoorsAndKeys::AutoOpen);
  t.Field("AutoDistance", &DoorsAndKeys::AutoDistance);
  t.Field("CloseAfter", &DoorsAndKeys::CloseAfter);
  t.Field("CAV", &DoorsAndKeys::CAV);
  t.Field("Angle", &DoorsAndKeys::Angle);
  t.Field("SlideRange", &DoorsAndKeys::SlideRange);
  t.Field("Speed", &DoorsAndKeys::Speed);
  t.Field("KeyItemID", &DoorsAndKeys::KeyItemID);
  t.Field("LoadLevel", &DoorsAndKeys::LoadLevel);
  t.Field("ExitHere", &DoorsAndKeys::ExitHere);
  t.Field("ScriptedObject", &DoorsAndKeys::ScriptedObject);
  t.Field("FunctionName", &DoorsAndKeys::FunctionName).flags = kFieldHandlerName;
  t.Field("LockedSound", &DoorsAndKeys::LockedSound);
  t.Field("CloseSound", &DoorsAndKeys::CloseSound);
  t.Field("OpenSound", &DoorsAndKeys::OpenSound);
  t.Field("OpendWithKeySound", &DoorsAndKeys::OpendWithKeySound);
  t.Field("ASourse", &DoorsAndKeys::ASourse);
  t.Field("DoorState", &DoorsAndKeys::DoorState);
  t.Field("ClickDelay", &DoorsAndKeys::ClickDelay);
  t.Field("Diff", &DoorsAndKeys::Diff);
  t.Field("DoorT", &DoorsAndKeys::DoorT);
  t.Field("StartXYZ", &DoorsAndKeys::StartXYZ);
  t.Field("FromTo", &DoorsAndKeys::FromTo);
  t.Field("distance", &DoorsAndKeys::distance);
  t.Handler("Click", &DoorsAndKeys::Click);
  t.Handler("RemoteClick", &DoorsAndKeys::RemoteClick);
  t.Handler("Lock", &DoorsAndKeys::Lock);
}
TARNEL_IMPLEMENT(DoorsAndKeys, "DoorsAndKeys")

void DoorsAndKeys::Start() {
  ASourse = GetComponent<AudioSource>();
  if (!ASourse) {
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1;  // heard at the door
    ASourse = source;
  }
  TakeRegistryClips();
  DoorT = transform();
  if (DoorMode == DoorM::Door) {
    StartXYZ = DoorT->eulerAngles();
    // SetDifDoor sets only the target when opening, so the current angle must already be here;
    // otherwise the first swing would start from 0.
    FromTo = Vector2(StartXYZ.y, StartXYZ.y);
  }
  // Sliders move in local space, so the shut position is a local one. SetDifSlide fills both
  // halves of FromTo itself.
  if (DoorMode == DoorM::SliderDoor) StartXYZ = DoorT->localPosition();
  if (DoorMode == DoorM::DoorToAnotherLocation) Arrive();
}

void DoorsAndKeys::TakeRegistryClips() {
  Scene* scene = gameObject()->scene();
  if (!scene) return;
  // Only an empty slot is filled, so a clip set on the door wins over the registry, and the first
  // registry match wins over later ones.
  auto take = [](std::shared_ptr<AudioClip>& slot, const std::shared_ptr<AudioClip>& clip, const char* name) {
    if (!slot && clip && clip->name == name) slot = clip;
  };
  for (GameObject* go : scene->objects())
    if (auto* registry = go->GetComponent<Sounds>())
      for (const AllSounds& e : registry->AllUsnigSounds) {
        take(LockedSound, e.Sound, "Door_Locked");
        take(CloseSound, e.Sound, "Door_Close");
        take(OpenSound, e.Sound, "Door_Open");
        take(OpendWithKeySound, e.Sound, "Key");
      }
}

void DoorsAndKeys::Arrive() {
  // -1 is "nobody to place": whichever of this door and the story frame runs first places the player,
  // and the other then finds nothing left to do.
  const std::string level = gameObject()->scene() ? gameObject()->scene()->name() : std::string();
  const int door = TarnelCore::PendingArrival(level);
  // A door numbered 0 never receives anyone, since 0 is turned away before the numbers are
  // compared.
  if (door == 0 || door == -1 || door != DoorID || !TarnelCore::PlayerT || !ExitHere) return;
  TarnelCore::PlacePlayer(ExitHere.get());
  // Taken only after the player has been placed: a door that returned above leaves the arrival
  // pending for another to handle.
  TarnelCore::TakeArrival(level);
}

void DoorsAndKeys::Process() {
  // Comes before the click delay, so a door that is always locked answers each click with its
  // sound.
  if (DoorMode == DoorM::AlwaysLocked) {
    PlayLockedSound();
    return;
  }
  if (ClickDelay > 0) return;
  // Set before the key test, so a refused try also starts the wait. An automatic door that lacks
  // its key calls Process every frame while the player is near, and would otherwise restart the
  // locked sound each time.
  ClickDelay = 0.5f;
  if (LockedWithKey) {
    const bool held = KeyItemID >= 0 && KeyItemID < static_cast<int>(TarnelCore::Item.size()) &&
                      TarnelCore::Item[static_cast<size_t>(KeyItemID)] > 0;
    if (!held) {
      PlayLockedSound();
      return;
    }
    if (Closed()) PlayOpenWithKey();  // the key is kept
  } else if (Closed()) {
    PlayOpenSound();
  }
  OpenClose();
}

void DoorsAndKeys::OpenClose() {
  switch (DoorMode) {
    case DoorM::DoorToAnotherLocation:
      // DoorID goes along so that Arrive in the loaded level can find the door with the same
      // number. Nothing is requested while a loading screen is up.
      if (TarnelCore::LoadingScreen <= 0) TarnelCore::LoadLevel(LoadLevel, DoorID);
      break;
    case DoorM::Door:
      // A larger difference means the door is still swinging, so a click in mid-motion changes
      // nothing.
      if (GetDif() <= 0.5f) SetDifDoor();
      break;
    case DoorM::SliderDoor:
      if (GetDif() <= 0.1f) SetDifSlide();
      break;
    case DoorM::Teleport:
      if (TarnelCore::PlayerT && ExitHere) TarnelCore::PlacePlayer(ExitHere.get());
      break;
    case DoorM::CallFunction:
      if (GameObject* to = ScriptedObject.get())
        to->SendMessage(FunctionName, {}, true);
      else
        Debug::Log("Nothing to call.");
      break;
    case DoorM::AlwaysLocked:
      break;
  }
}

void DoorsAndKeys::SetDifDoor() {
  if (Closed()) {
    DoorState = 1;
    // With a shut angle of 350 and Angle -90 the target is 260; closing later runs from 260 back
    // to 350.
    FromTo.y = StartXYZ.y + static_cast<float>(Angle);
    CAV = CloseAfter;
  } else if (Open()) {
    DoorState = 4;
    FromTo = Vector2(StartXYZ.y + static_cast<float>(Angle), StartXYZ.y);
  }
}

void DoorsAndKeys::SetDifSlide() {
  // The door opens towards smaller x: shut at 3 with a SlideRange of 1, it stands open at 2.
  const float shut = StartXYZ.x, open = StartXYZ.x - static_cast<float>(SlideRange);
  if (Closed()) {
    DoorState = 1;
    FromTo = Vector2(shut, open);
    CAV = CloseAfter;
  } else if (Open()) {
    DoorState = 4;
    FromTo = Vector2(open, shut);
  }
}

float DoorsAndKeys::GetDif() {
  Diff = std::abs(FromTo.x - FromTo.y);
  return Diff;
}

void DoorsAndKeys::GetDist() {
  if (!TarnelCore::PlayerT) {
    TarnelCore::FindPlayer();  // the last distance stands until the player is found
    return;
  }
  distance = Math::Distance(TarnelCore::PlayerT->position(), (DoorT ? DoorT.get() : transform())->position());
}

void DoorsAndKeys::AutoDoorProcess() {
  if (Open() && AutoClose && distance > AutoDistance) {
    // The wait only pauses while the player is near; it starts over only when the door opens again.
    if (CAV > 0) CAV -= Time::Current().deltaTime;
    // Calls OpenClose and not Process, so closing by itself needs no key and does not wait for
    // ClickDelay.
    if (CAV <= 0) OpenClose();
  }
  // Goes through Process, so a locked door still asks for its key. The large starting distance
  // keeps the door shut until the player has been measured.
  if (Closed() && AutoOpen && distance < AutoDistance) Process();
}

void DoorsAndKeys::Update() {
  if (ClickDelay > 0) ClickDelay -= Time::Current().deltaTime;
  const bool moves = DoorMode == DoorM::Door || DoorMode == DoorM::SliderDoor;
  if (moves && (AutoOpen || AutoClose)) {
    GetDist();
    AutoDoorProcess();
  }
  // 1 and 4 are the moving states; in the others the door's transform is left alone.
  if (DoorState != 1 && DoorState != 4) return;
  if (DoorMode == DoorM::SliderDoor) MoveSlider();
  if (DoorMode == DoorM::Door) MoveHinge();
}

void DoorsAndKeys::MoveHinge() {
  if (GetDif() > 0.5f) {
    // Along the shorter arc, so 350 -> 260 turns through 300, not through 0.
    float way = Math::Repeat360(FromTo.y - FromTo.x);
    // For 350 -> 260 the difference of -90 wraps to 270, and this brings it back to -90.
    if (way > 180) way -= 360;
    // Covers a share of what is left: at Speed 4 a frame of 0.1 s takes 40 percent, so 90 degrees
    // become 54. The clamp lets a long frame land on the target but not pass it. As the steps keep
    // shrinking, the 0.5 degree limit is what ends the motion.
    FromTo.x += way * std::clamp(Time::Current().deltaTime * static_cast<float>(Speed), 0.f, 1.f);
    DoorT->SetEulerAngles(Vector3(StartXYZ.x, FromTo.x, StartXYZ.z));
    return;
  }
  // Opening (1) settles as open (2) and closing (4) as closed (5), which lets Open and Closed
  // answer again and the next click take effect.
  DoorState = DoorState == 1 ? 2 : 5;
}

void DoorsAndKeys::MoveSlider() {
  if (GetDif() > 0.1f) {
    const float dt = Time::Current().deltaTime;
    FromTo.x += (FromTo.y - FromTo.x) * std::clamp(dt * static_cast<float>(Speed), 0.f, 1.f);
    DoorT->SetLocalPosition(Vector3(FromTo.x, StartXYZ.y, StartXYZ.z));
    return;
  }
  // The closing sound waits until the slider has arrived, while the opening sound is played by
  // Process as the motion begins.
  if (DoorState == 4) {
    DoorState = 5;
    PlayCloseSound();
  } else {
    DoorState = 2;
  }
}

void DoorsAndKeys::Play(const std::shared_ptr<AudioClip>& Clip) {
  AudioSource* source = ASourse.get();
  // A sound with no clip is skipped, leaving the source as it was.
  if (!source || !Clip) return;
  source->clip = Clip;
  source->Play();
}
