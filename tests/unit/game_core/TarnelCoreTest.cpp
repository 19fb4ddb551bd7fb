/*
 * Checks how TarnelCore finds the player, camera and controller of a level, moves the player and
 * counts down to a level change. Binding happens when the component wakes, so a test creates its
 * objects first and calls MakeHub afterwards. The results land in static members shared by all
 * tests, so SetUp clears what an earlier test may have left and TearDown resets the engine. Time
 * passes only through Engine::RunFrame with a fixed step, which keeps the countdown exact.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"

using namespace engine;

namespace {

class Hub : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterGameCoreTypes();
    Physics::Initialize();
    Engine::InstallScene(new Scene("Level"));
    TarnelCore::Player = nullptr;
    TarnelCore::CharContrloller = nullptr;
    TarnelCore::LoadingScreen = 0;
    TarnelCore::NextLevelToLoad.clear();
    TarnelCore::SetArrival({}, -1);
    GameStat::GoingToPlacePlayer = false;
  }
  void TearDown() override { EngineContext::Reset(); }
  // The new object is active, so the component wakes inside AddComponent. Fields set on the
  // returned hub come too late for the binding.
  TarnelCore* MakeHub() { return GameObject::Create("Core")->AddComponent<TarnelCore>(); }
};

TEST_F(Hub, FindsThePlayerByNameThenTagThenPlainName) {
  struct Case {
    const char* name;
    const char* tag;
    bool found;
  };
  const Case cases[] = {{"FPSController", "Untagged", true},
                        {"Hero", "Player", true},
                        {"Player", "Untagged", true},
                        {"Hero", "Untagged", false}};
  for (const Case& c : cases) {
    // A new scene for each case removes the objects of the one before, which could otherwise match
    // by name or tag.
    Engine::InstallScene(new Scene("Level"));
    // Matches none of the rules and is created first, so a hub that simply took the first object
    // would fail.
    GameObject* decoy = GameObject::Create("Decoy");
    decoy->SetTag("Untagged");
    GameObject* p = GameObject::Create(c.name);
    p->SetTag(c.tag);
    MakeHub();
    EXPECT_EQ(TarnelCore::Player.get(), c.found ? p : nullptr) << c.name << "/" << c.tag;
    EXPECT_EQ(TarnelCore::PlayerT.get(), c.found ? p->transform() : nullptr);
  }
  // Name beats tag; PlayerObject beats both.
  Engine::InstallScene(new Scene("Level"));
  // Created before the named object, so the name cannot win by order of creation.
  GameObject* tagged = GameObject::Create("Tagged");
  tagged->SetTag("Player");
  GameObject* named = GameObject::Create("FPSController");
  GameObject* chosen = GameObject::Create("Chosen");
  MakeHub();
  EXPECT_EQ(TarnelCore::Player.get(), named);
  Engine::InstallScene(new Scene("Level"));
  GameObject::Create("FPSController");
  // Installing the scene destroyed the earlier "Chosen", so the pointer is replaced before it is
  // used again.
  chosen = GameObject::Create("Chosen");
  GameObject* holder = GameObject::Create("Core");
  // An inactive object holds back the waking of its component, which leaves time to set
  // PlayerObject before the search for a player runs.
  holder->SetActive(false);
  auto* hub = holder->AddComponent<TarnelCore>();
  hub->PlayerObject = chosen;
  holder->SetActive(true);  // wakes now, with its field set
  EXPECT_EQ(TarnelCore::Player.get(), chosen);
  (void)tagged;
}

TEST_F(Hub, BindsScriptCameraAndController) {
  GameObject::Create("Script");
  GameObject* p = GameObject::Create("FPSController");
  auto* cc = p->AddComponent<CharacterController>();
  GameObject* cam = GameObject::Create("MainCamera");
  cam->SetTag("MainCamera");
  cam->transform()->SetParent(p->transform());
  auto* camera = cam->AddComponent<Camera>();
  MakeHub();
  EXPECT_EQ(TarnelCore::ScriptObject.get(), GameObject::Find("Script"));
  EXPECT_EQ(TarnelCore::CharContrloller.get(), cc);
  EXPECT_EQ(TarnelCore::PlayerCamera.get(), camera);
  EXPECT_EQ(TarnelCore::PlayerCameraT.get(), cam->transform());
  // A level load destroys them all: every stored reference tests absent.
  Engine::InstallScene(new Scene("Next"));
  // The statics were never cleared by hand here. They notice by themselves that their object is
  // gone, so code can test them after a level change instead of following a dead pointer.
  EXPECT_FALSE(TarnelCore::Player);
  EXPECT_FALSE(TarnelCore::CharContrloller);
  EXPECT_FALSE(TarnelCore::PlayerCamera);
}

TEST_F(Hub, MovePlayerLandsExactlyAndSwitchesTheControllerBackOn) {
  GameObject* p = GameObject::Create("FPSController");
  auto* cc = p->AddComponent<CharacterController>();
  MakeHub();
  // All three numbers are exact in binary, so the position can be compared for equality without a
  // tolerance.
  const Vector3 target(12.25f, 3.5f, -7.125f);
  TarnelCore::MovePlayer(target);
  // The controller must be enabled again after the move, or the player could not walk on from the
  // new place.
  EXPECT_TRUE(cc->enabled());
  EXPECT_EQ(p->transform()->position(), target);
  GameObject* marker = GameObject::Create("Marker");
  marker->transform()->SetPosition(Vector3(1, 2, 3));
  TarnelCore::MovePlayer(marker);
  EXPECT_EQ(p->transform()->position(), Vector3(1, 2, 3));
  // A new object stands at the origin and the player at 1, 2, 3, so reaching zero shows that the
  // Transform overload moved it.
  TarnelCore::MovePlayer(GameObject::Create("Other")->transform());
  EXPECT_EQ(p->transform()->position(), Vector3(0, 0, 0));
  // PlayerP is a copy that is refreshed by running a frame, not by MovePlayer itself.
  Engine::RunFrame(0.1f);
  EXPECT_EQ(TarnelCore::PlayerP, Vector3(0, 0, 0));
}

TEST_F(Hub, AfterLoadingASaveThePlayerStandsAtTheSavedPositionAndTheExitIsCleared) {
  GameObject* p = GameObject::Create("FPSController");
  p->AddComponent<CharacterController>();
  // Stands in for the load of a save, which leaves a request and a position for the hub of the
  // next level to pick up.
  GameStat::GoingToPlacePlayer = true;
  TarnelCore::PlayerSetP1 = Vector3(4, 5, 6);
  TarnelCore::LastEntredDoor = 2;
  std::vector<std::string> logs;
  const int id = Debug::AddListener([&](LogLevel, std::string_view m) { logs.emplace_back(m); });
  MakeHub();
  // The callback refers to the local logs, so it is removed as soon as the hub has woken.
  Debug::RemoveListener(id);
  EXPECT_EQ(p->transform()->position(), Vector3(4, 5, 6));
  EXPECT_FALSE(GameStat::GoingToPlacePlayer);
  // Door 2 was pending. It is cleared, so the saved position is not followed by an arrival at a
  // door.
  EXPECT_EQ(TarnelCore::LastEntredDoor, -1);
  EXPECT_NE(std::find(logs.begin(), logs.end(), "Set player to: 4 5 6"), logs.end());
}

// A run that ends without Shutdown: the engine's state goes in its declared order at exit, the scene
// (whose camera leaves the render lists) before the lists themselves.
TEST(EngineExit, LeavingWithoutShutdownIsClean) {
  // This style starts the test program anew for the child, so the exit is tried without state left
  // by earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::exit runs the destructors of static objects. A crash in one of them would end the process
  // by a signal instead of code 0 and fail the test.
  EXPECT_EXIT(
      {
        RegisterGameCoreTypes();
        Engine::InstallScene(new Scene("Level"));
        GameObject* cam = GameObject::Create("MainCamera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        Physics::Initialize();
        GameObject::Create("FPSController")->AddComponent<CharacterController>();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Hub, LevelWithoutAPlayerRunsQuietly) {
  MakeHub();
  EXPECT_FALSE(TarnelCore::Player);
  // A marker value: a frame that copied a position without a player would overwrite it.
  TarnelCore::PlayerP = Vector3(9, 9, 9);
  TarnelCore::MovePlayer(Vector3(1, 1, 1));
  Engine::RunFrame(0.1f);
  EXPECT_EQ(TarnelCore::PlayerP, Vector3(9, 9, 9)) << "no copy without a player";
}

TEST_F(Hub, SecondLoadLevelWhilePendingRestartsTheCountdown) {
  MakeHub();
  TarnelCore::LoadLevel("Forest", 1);
  Engine::RunFrame(0.5f);
  // LoadLevel starts the countdown at 2 seconds, so half a second leaves 1.5.
  EXPECT_FLOAT_EQ(TarnelCore::LoadingScreen, 1.5f);
  TarnelCore::LoadLevel("Bunker", 4);
  // The second call starts again at 2 instead of going on from 1.5, and replaces both the level
  // and the door.
  EXPECT_FLOAT_EQ(TarnelCore::LoadingScreen, 2.f);
  EXPECT_EQ(TarnelCore::NextLevelToLoad, "Bunker");
  EXPECT_EQ(TarnelCore::LastEntredDoor, 4);
  // The interface's own loading screen: the countdown runs without a level to load.
  TarnelCore::NextLevelToLoad.clear();
  // 2 minus 1.5 leaves 0.5, so the countdown has moved although no level name is set.
  Engine::RunFrame(1.5f);
  EXPECT_FLOAT_EQ(TarnelCore::LoadingScreen, 0.5f);
  EXPECT_TRUE(Engine::PendingSceneLoad().empty());
  EXPECT_EQ(Engine::ActiveScene()->name(), "Level");
}

}  // namespace
