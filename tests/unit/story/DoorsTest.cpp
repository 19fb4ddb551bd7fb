// Doors and keys on small levels: the swing, the slide, automatic closing, keys and their sounds, the
// locks, level doors during a loading countdown, and where an arriving player is put.
#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "game/environment/GameEnvironment.h"
#include "game/environment/Sounds.h"
#include "game/story/DoorsAndKeys.h"
#include "game/story/Lock.h"
#include "game/story/RemoteOrKnob.h"
#include "tests/unit/story/StoryFixture.h"

using namespace engine;

namespace {

// 4410 samples in one channel at 44100 a second last a tenth of a second, so a test should look
// for the sound soon after the click.
std::shared_ptr<AudioClip> Clip(const char* name) {
  const std::vector<float> samples(4410, 0.1f);
  return AudioClip::FromSamples(name, samples.data(), static_cast<int>(samples.size()), 1, 44100);
}

class Doors : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    RegisterGameEnvironmentTypes();
    MakeLevel("Yard");
  }

  // A door with its own four clips, standing at the origin turned to the angle about the vertical axis.
  DoorsAndKeys* MakeDoor(DoorM mode, float yaw = 0, const char* name = "Door") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetEulerAngles(Vector3(0, yaw, 0));
    auto* d = go->AddComponent<DoorsAndKeys>();
    d->DoorMode = mode;
    // Each clip has a different name, because Played reports the name and that is how a test tells
    // which of the four sounds was started.
    d->OpenSound = Clip("open");
    d->CloseSound = Clip("close");
    d->LockedSound = Clip("locked");
    d->OpendWithKeySound = Clip("key");
    return d;
  }
  // The clip the door started since the last look ("" for none).
  static std::string Played(DoorsAndKeys* d) {
    AudioSource* s = d->ASourse.get();
    if (!s || !s->isPlaying()) return "";
    // Stopping the clip makes each sound count once: a second look returns "" unless the door has
    // started another. A clip that has already run out also reads as "".
    s->Stop();
    return s->clip->name;
  }
  // Frames until the door reaches the state, at most the limit; the frame count, or -1.
  int RunUntil(DoorsAndKeys* d, int state, int limit = 600) {
    // Door states as the tests use them: 0 not yet opened, 1 opening, 2 open, 4 closing, 5 closed
    // again. The state is read after the frame, so the smallest result is 1. At 60 frames a second
    // the default limit is ten seconds.
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (d->DoorState == state) return n;
    }
    return -1;
  }
  static float Yaw(DoorsAndKeys* d) { return d->transform()->eulerAngles().y; }
};

TEST_F(Doors, HingedDoorSwingsTheShortWayThereAndBack) {
  struct Case {
    float start;
    int angle;
    float open;
  };
  // Both cases turn a quarter circle: 350 - 90 = 260 and 10 + 90 = 100. The level is made anew for
  // each, so the first door is gone when the second is tested.
  for (const Case c : {Case{350, -90, 260}, Case{10, 90, 100}}) {
    SCOPED_TRACE(c.start);
    MakeLevel("Yard");
    DoorsAndKeys* d = MakeDoor(DoorM::Door, c.start);
    d->Angle = c.angle;
    Frame();
    // The first frame is when the door notes its closed angle; a door clicked before it would have
    // no start to return to.
    EXPECT_NEAR(d->StartXYZ.y, c.start, 1e-3);
    d->Click();
    EXPECT_EQ(d->DoorState, 1);
    EXPECT_EQ(Played(d), "open");
    // The short way stays between the two end angles, 259.99 to 350.01 in the first case. The long
    // way ends at the same angle, so only a check in each frame can tell them apart.
    const float lo = std::min(c.start, c.open) - 0.01f, hi = std::max(c.start, c.open) + 0.01f;
    for (int n = 0; n < 600 && d->DoorState == 1; ++n) {
      Frame();
      ASSERT_TRUE(Yaw(d) >= lo && Yaw(d) <= hi) << "swung the long way round: " << Yaw(d);
    }
    // The loop also stops after 600 frames, so this separates a door that arrived from one that is
    // stuck.
    ASSERT_EQ(d->DoorState, 2);
    EXPECT_NEAR(Yaw(d), c.open, 0.5f);
    EXPECT_LE(d->Diff, 0.5f);

    d->Click();
    EXPECT_EQ(d->DoorState, 4);
    for (int n = 0; n < 600 && d->DoorState == 4; ++n) {
      Frame();
      ASSERT_TRUE(Yaw(d) >= lo && Yaw(d) <= hi) << Yaw(d);
    }
    EXPECT_EQ(d->DoorState, 5);
    EXPECT_NEAR(Yaw(d), c.start, 0.5f);
    EXPECT_EQ(Played(d), "") << "a hinged door closes without a sound";
  }
}

TEST_F(Doors, ClicksWhileSwingingOrWithinHalfASecondDoNothing) {
  DoorsAndKeys* d = MakeDoor(DoorM::Door, 10);
  Frame();
  d->Click();
  // Called only to stop the opening clip, so that the later check for "" sees just the sounds of
  // the ignored clicks.
  Played(d);
  const Vector2 way = d->FromTo;
  for (int n = 0; n < 20; ++n) Frame();  // a third of a second: inside the click delay
  d->Click();
  EXPECT_EQ(d->DoorState, 1);
  for (int n = 0; n < 20; ++n) Frame();  // past the delay, still swinging
  // Forty frames are two thirds of a second, past the click delay, so the next click can be
  // refused only because the door is still moving.
  ASSERT_EQ(d->DoorState, 1);
  d->Click();
  EXPECT_EQ(d->DoorState, 1);
  EXPECT_EQ(d->FromTo.y, way.y);
  EXPECT_EQ(Played(d), "");
  EXPECT_NE(RunUntil(d, 2), -1);
}

TEST_F(Doors, AutoCloseWaitsTwoSecondsAwayAndPausesWhileThePlayerIsNear) {
  DoorsAndKeys* d = MakeDoor(DoorM::Door, 0);
  d->AutoClose = true;
  d->CloseAfter = 2;
  d->AutoDistance = 2;
  player->transform()->SetPosition(Vector3(1, 0, 0));
  Frame();
  d->Click();
  EXPECT_EQ(Played(d), "open");
  ASSERT_NE(RunUntil(d, 2), -1);
  // 120 frames are two seconds, as long as CloseAfter. A wait that ran on beside the player, who
  // is 1 away and inside AutoDistance, would have closed the door by now.
  for (int n = 0; n < 120; ++n) Frame();  // the player stands by: the door stays open
  EXPECT_EQ(d->DoorState, 2);

  player->transform()->SetPosition(Vector3(6, 0, 0));
  // One second away uses up half of the wait, and the second spent near must neither add to it nor
  // reset it.
  for (int n = 0; n < 60; ++n) Frame();
  player->transform()->SetPosition(Vector3(1, 0, 0));
  for (int n = 0; n < 60; ++n) Frame();
  EXPECT_EQ(d->DoorState, 2);
  player->transform()->SetPosition(Vector3(6, 0, 0));
  // One second, about 60 frames, is left. A wait started afresh would take about 120, which the
  // limit of 200 still lets the test report as a number instead of -1.
  const int frames = RunUntil(d, 4, 200);
  EXPECT_NEAR(frames, 60, 2) << "the wait went on from where it stopped";
  EXPECT_EQ(Played(d), "") << "closing by itself makes no sound";
  EXPECT_NE(RunUntil(d, 5), -1);
}

TEST_F(Doors, AutoOpenOpensAsThePlayerComesNear) {
  DoorsAndKeys* d = MakeDoor(DoorM::SliderDoor);
  d->AutoOpen = true;
  player->transform()->SetPosition(Vector3(0, 0, 5));
  Frame();
  EXPECT_EQ(d->DoorState, 0);
  // No click is sent. Coming from 5 to 1.5 away crosses the default opening distance, and the next
  // frame starts the door.
  player->transform()->SetPosition(Vector3(0, 0, 1.5f));
  Frame();
  EXPECT_EQ(d->DoorState, 1);
  EXPECT_EQ(Played(d), "open");
}

TEST_F(Doors, KeyDoorNeedsItsKeyPlaysTheKeyOnlyWhenOpeningAndKeepsIt) {
  DoorsAndKeys* d = MakeDoor(DoorM::Door);
  d->LockedWithKey = true;
  d->KeyItemID = 17;
  Frame();
  d->Click();
  EXPECT_EQ(Played(d), "locked");
  EXPECT_EQ(d->DoorState, 0);

  TarnelCore::Item[17] = 1;
  // 31 frames are just over half a second, so the click cannot be lost to the click delay. Later
  // tests wait the same way.
  for (int n = 0; n < 31; ++n) Frame();
  d->Click();
  EXPECT_EQ(Played(d), "key");
  EXPECT_EQ(d->DoorState, 1);
  ASSERT_NE(RunUntil(d, 2), -1);
  // No extra wait is needed here, since the swing itself outlasts the click delay.
  d->Click();
  EXPECT_EQ(d->DoorState, 4);
  EXPECT_EQ(Played(d), "") << "no key sound when it starts to close";
  EXPECT_EQ(TarnelCore::Item[17], 1);

  d->KeyItemID = 100;  // a key number past the item table counts as not held
  // The lock is tested again from state 5: a door that was once opened with its key asks for it
  // again after closing.
  ASSERT_NE(RunUntil(d, 5), -1);
  d->Click();
  EXPECT_EQ(Played(d), "locked");
}

TEST_F(Doors, SlidingDoorTravelsAlongItsXAndSoundsWhenShut) {
  DoorsAndKeys* d = MakeDoor(DoorM::SliderDoor);
  d->SlideRange = 2;
  // Set before the first frame, in which the door notes its closed position. With a range of 2 it
  // opens towards smaller x, from 3 to 1, while y and z must stay exactly the same.
  d->transform()->SetLocalPosition(Vector3(3, 1, 4));
  Frame();
  d->Click();
  EXPECT_EQ(Played(d), "open");
  ASSERT_NE(RunUntil(d, 2), -1);
  EXPECT_NEAR(d->transform()->localPosition().x, 1, 0.1f);
  EXPECT_EQ(d->transform()->localPosition().y, 1);
  EXPECT_EQ(d->transform()->localPosition().z, 4);
  // A slide may be over sooner than the click delay, so the wait is made explicit.
  for (int n = 0; n < 31; ++n) Frame();
  d->Click();
  EXPECT_EQ(Played(d), "");
  ASSERT_NE(RunUntil(d, 5), -1);
  // The closing sound belongs to the arrival, not to the click: nothing played above when the door
  // set off.
  EXPECT_EQ(Played(d), "close");
  EXPECT_NEAR(d->transform()->localPosition().x, 3, 0.1f);
}

TEST_F(Doors, LockedDoorsPlayTheLockedSoundOnEveryClick) {
  DoorsAndKeys* d = MakeDoor(DoorM::AlwaysLocked);
  Frame();
  // No frame runs between the clicks, so a refused click must not start the half-second delay, or
  // the second and third would be silent.
  for (int n = 0; n < 3; ++n) {
    d->Click();
    EXPECT_EQ(Played(d), "locked") << "click " << n;
  }
  DoorsAndKeys* other = MakeDoor(DoorM::Door, 0, "Other");
  Frame();
  // The message turns an ordinary door into a locked one; its mode is still Door, yet a click
  // leaves it in state 0.
  other->gameObject()->SendMessage("Lock");
  other->Click();
  EXPECT_EQ(Played(other), "locked");
  EXPECT_EQ(other->DoorState, 0);
}

TEST_F(Doors, LevelDoorLoadsOnceAndIgnoresClicksDuringTheCountdown) {
  DoorsAndKeys* d = MakeDoor(DoorM::DoorToAnotherLocation);
  d->LoadLevel = "Bunker";
  d->DoorID = 3;
  DoorsAndKeys* other = MakeDoor(DoorM::DoorToAnotherLocation, 0, "Other");
  other->LoadLevel = "Forest";
  other->DoorID = 4;
  Frame();
  d->Click();
  EXPECT_EQ(TarnelCore::NextLevelToLoad, "Bunker");
  EXPECT_EQ(TarnelCore::LastEntredDoor, 3);
  EXPECT_EQ(TarnelCore::LoadingScreen, 2);
  for (int n = 0; n < 31; ++n) Frame();
  const float left = TarnelCore::LoadingScreen;
  // The countdown must have moved below 2, or the equality check further down could not tell a
  // restarted countdown from an untouched one. The wait has also outlasted the click delay, so
  // only the loading can refuse these clicks.
  ASSERT_LT(left, 2);
  other->Click();
  d->Click();
  EXPECT_EQ(TarnelCore::NextLevelToLoad, "Bunker");
  EXPECT_EQ(TarnelCore::LastEntredDoor, 3);
  EXPECT_EQ(TarnelCore::LoadingScreen, left) << "the countdown was not started again";
  EXPECT_EQ(d->DoorState, 0) << "a level door keeps its state";
}

TEST_F(Doors, TeleportCallAndKnobDoors) {
  GameObject* exit = GameObject::Create("Exit");
  exit->transform()->SetPosition(Vector3(7, 1, -3));
  DoorsAndKeys* teleport = MakeDoor(DoorM::Teleport, 0, "Teleport");
  teleport->ExitHere = exit->transform();
  DoorsAndKeys* caller = MakeDoor(DoorM::CallFunction, 0, "Caller");
  caller->FunctionName = "DMissionComplete";
  DoorsAndKeys* hinged = MakeDoor(DoorM::Door, 0, "Hinged");
  auto* knob = GameObject::Create("Knob")->AddComponent<RemoteOrKnob>();
  knob->DoorObject = hinged->gameObject();
  Frame();

  teleport->Click();
  EXPECT_EQ(player->transform()->position(), Vector3(7, 1, -3));
  caller->Click();
  EXPECT_EQ(StoryProbe::missionCompleted, 0) << "no receiver set";
  EXPECT_NE(std::find(log.begin(), log.end(), "Nothing to call."), log.end());
  caller->ScriptedObject = script;
  // Lets the click delay of the first, fruitless click pass before the second try.
  for (int n = 0; n < 31; ++n) Frame();
  caller->Click();
  EXPECT_EQ(StoryProbe::missionCompleted, 1);
  knob->gameObject()->SendMessage("Click");
  EXPECT_EQ(hinged->DoorState, 1) << "the knob worked its door";
  EXPECT_EQ(teleport->DoorState, 0);
}

TEST_F(Doors, EmptyClipsComeFromTheSoundRegistry) {
  auto* registry = GameObject::Create("Sounds")->AddComponent<Sounds>();
  registry->AllUsnigSounds.resize(4);
  const char* names[] = {"Door_Open", "Door_Close", "Door_Locked", "Key"};
  for (int i = 0; i < 4; ++i) {
    registry->AllUsnigSounds[i].Sound = Clip(names[i]);
    registry->AllUsnigSounds[i].TypeOfSound = SoundType::InGameSound;
  }
  // Made without MakeDoor, which would fill in all four clips. The frame below is when the door
  // fetches the missing ones from the registry by name.
  auto* d = GameObject::Create("Plain")->AddComponent<DoorsAndKeys>();
  d->DoorMode = DoorM::SliderDoor;
  Frame();
  ASSERT_TRUE(d->OpenSound && d->CloseSound && d->LockedSound && d->OpendWithKeySound);
  EXPECT_EQ(d->OpenSound->name, "Door_Open");
  EXPECT_EQ(d->OpendWithKeySound->name, "Key");
  EXPECT_EQ(d->ASourse->spatialBlend, 1) << "heard at the door";
  d->Click();
  EXPECT_EQ(Played(d), "Door_Open");
}

// The arrival through a level door: the story frame places the player at its exit point n, the door
// numbered n at its own exit; whichever runs first places the player and leaves -1 behind, so the other
// does nothing (it used to leave 0, and the story then moved the player on to exit point 0).
TEST_F(Doors, ArrivingPlayerIsPlacedOnceWhicheverOfDoorAndStoryRunsFirst) {
  for (const bool doorFirst : {true, false}) {
    SCOPED_TRACE(doorFirst ? "door first" : "story first");
    // The scene is put together by hand and not by MakeLevel, so that the door and the story can
    // be created in either order. That order decides which of them runs first.
    Engine::InstallScene(new Scene("Bunker_combat"));
    player = GameObject::Create("FPSController");
    GameObject::Create("Core")->AddComponent<TarnelCore>();
    GameObject* doorExit = GameObject::Create("DoorExit");
    doorExit->transform()->SetPosition(Vector3(-5, 1, 2));
    auto makeDoor = [&] {
      auto* d = GameObject::Create("LevelDoor")->AddComponent<DoorsAndKeys>();
      d->DoorMode = DoorM::DoorToAnotherLocation;
      d->DoorID = 3;
      d->ExitHere = doorExit->transform();
    };
    auto makeStory = [&] {
      script = GameObject::Create("Script");
      story = script->AddComponent<EventHandler>();
      // Exit 0 is a trap far from the others: a player found at 99, 1, 99 was moved by a leftover
      // 0. Exit 3 and the door's own exit differ too, so the final position shows who did the
      // placing.
      FillExit(0, Vector3(99, 1, 99));
      FillExit(3, Vector3(10, 1, 0));
    };
    if (doorFirst)
      makeDoor(), makeStory();
    else
      makeStory(), makeDoor();
    TarnelCore::LastEntredDoor = 3;
    log.clear();
    Frame();
    EXPECT_EQ(TarnelCore::LastEntredDoor, -1);
    EXPECT_EQ(player->transform()->position(), doorFirst ? Vector3(-5, 1, 2) : Vector3(10, 1, 0));
    // The story writes this line when it places the player, so it must be absent if the door got
    // there first and appear once otherwise.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.starts_with("Set Player"); }),
              doorFirst ? 0 : 1);
    // A second frame shows that -1 is taken as "nobody arriving" and not as one more exit number.
    Frame();
    EXPECT_EQ(player->transform()->position(), doorFirst ? Vector3(-5, 1, 2) : Vector3(10, 1, 0));
  }
}

TEST_F(Doors, LockKeepsItsSideOfThePlayerAtTheOffsets) {
  GameObject* go = GameObject::Create("Follower");
  go->transform()->SetPosition(Vector3(3, 5, -4));
  auto* lock = go->AddComponent<Lock>();
  lock->InitZDist = 2;
  lock->InitXDist = 1;
  Frame();
  // With the player at 0 on both axes, x = 3 is on the plus side and becomes 1, while z = -4 is on
  // the minus side and becomes -2. The height is left at 5.
  EXPECT_EQ(go->transform()->position(), Vector3(1, 5, -2));
  player->transform()->SetPosition(Vector3(-10, 0, -10));
  Frame();
  // The side is judged afresh from the current positions. Seen from -10, both 1 and -2 are now on
  // the plus side, giving -10 + 1 = -9 and -10 + 2 = -8, so z has changed sides.
  EXPECT_EQ(go->transform()->position(), Vector3(-9, 5, -8));
}

}  // namespace
