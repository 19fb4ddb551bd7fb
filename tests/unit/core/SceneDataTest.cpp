#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

class SceneData : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    Recorder::StaticType();
    Holder::StaticType();
    Application::dataPath = TARNEL_TEST_FIXTURES "/data";
    Journal::lines.clear();
    Holder::Shared = 0;
  }
  void TearDown() override { Engine::InstallScene(nullptr); }
};

TEST_F(SceneData, LoadsFieldsRecordsPrefabsReferencesAndSettings) {
  ASSERT_TRUE(Engine::LoadScene("Good"));
  EXPECT_EQ(Holder::Shared, 42);
  GameObject* door = GameObject::Find("Bunker/Doors/Door1");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->layer(), 2);
  auto* h = door->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Angle, 90);
  EXPECT_FLOAT_EQ(h->Speed, 2.5f);
  EXPECT_EQ(h->Offset, Vector3(1, 2, 3));
  EXPECT_NEAR(h->Tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(h->Slots, (std::array<int, 4>{1, 2, 0, 0}));
  ASSERT_EQ(h->Entries.size(), 2u);
  EXPECT_EQ(h->Entries[0].How, Mode::Fast);
  EXPECT_EQ(h->Entries[1].Name, "map");
  ASSERT_TRUE(h->Other);
  EXPECT_EQ(h->Other->label, "cam");
  EXPECT_EQ(GameObject::Find("Hub")->GetComponent<Holder>()->Angle, 7) << "prefab override";
  EXPECT_EQ(GameObject::Find("Player")->transform()->position(), Vector3(4, 5, 6));
  ASSERT_NE(GameObject::Find("Player/Camera")->GetComponent<Holder>(), nullptr)
      << "component added to a prefab";
  EXPECT_EQ(GameObject::Find("Player/Camera")->GetComponent<Holder>()->Angle, 3);

  // Lifecycle after the whole scene exists: the inactive object sleeps, the disabled one wakes only.
  EXPECT_NE(std::find(Journal::lines.begin(), Journal::lines.end(), "quiet.Awake"), Journal::lines.end());
  EXPECT_EQ(std::find(Journal::lines.begin(), Journal::lines.end(), "quiet.OnEnable"), Journal::lines.end());
  EXPECT_EQ(std::find(Journal::lines.begin(), Journal::lines.end(), "sleeper.Awake"), Journal::lines.end());

  // Templates are not part of the scene, and their copies resolve paths inside themselves.
  EXPECT_EQ(GameObject::Find("Spawn"), nullptr);
  auto* quiet = GameObject::Find("Quiet")->GetComponent<Recorder>();
  ASSERT_TRUE(quiet->target);
  GameObject* spawned = Instantiate(quiet->target.get(), Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
  ASSERT_NE(spawned, nullptr);
  auto* sr = spawned->GetComponent<Recorder>();
  EXPECT_EQ(sr->target.get(), spawned->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(GameObject::Find("Spawn"), spawned);
  // A template that points at itself: its copy points at the copy.
  GameObject* selfish = Instantiate(Engine::ActiveScene()->FindTemplate("Selfish"));
  ASSERT_NE(selfish, nullptr);
  EXPECT_EQ(selfish->GetComponent<Recorder>()->target.get(), selfish);
}

struct BadCase {
  const char* text;
  const char* expected;  // a piece of the error message
};

TEST_F(SceneData, BadDataNamesEveryProblemWithItsPlaceAndKeepsTheRunningScene) {
  ASSERT_TRUE(Engine::LoadScene("Good"));
  Scene* before = Engine::ActiveScene();
  const BadCase cases[] = {
      {R"({"objects": [{"name": "Door1", "components": [{"type": "Holder", "Angle": "x"}]}]})",
       R"(Bad.json: objects[0] "Door1" > Holder.Angle: expected integer, got "x")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       R"(objects[0] "A" > components[0]: unknown component type "Nope")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Bogus": 1}]}]})",
       R"(no field "Bogus" in Holder)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Other": "Missing#Recorder"}]}]})",
       R"(objects[0] "A" > Holder.Other: no object "Missing")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Entries": [{"How": "Sideways"}]}]}]})",
       R"(Holder.Entries[0].How: expected one of Off Slow Fast)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Slots": [1,2,3,4,5]}]}]})",
       R"(expected array of at most 4)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "HandlerName": "NoSuchHandler"}]}]})",
       R"(no component has a handler "NoSuchHandler")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Doubled": 4}]}]})",
       R"(Holder.Doubled: "Doubled" is read-only)"},
      {R"({"objects": [{"name": "A", "layer": 40}]})",
       R"(objects[0] "A" > layer: expected integer 0..31, got 40)"},
      {R"({"objects": [{"prefab": "Absent"}]})", R"(no prefab "Absent")"},
      {R"({"objects": [], "settings": {"Holder": {"Shared": "many"}}})",
       R"(settings > Holder.Shared: expected integer)"},
      {R"({"objects": [ {"name": "A",} ]})", R"(not valid JSON)"},
  };
  for (const BadCase& c : cases) {
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadFromText("Bad", c.text, errors);
    EXPECT_EQ(scene, nullptr) << c.text;
    bool found = false;
    for (auto& e : errors) found |= e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "wanted \"" << c.expected << "\" in:\n" << (errors.empty() ? "(none)" : errors[0]);
  }
  EXPECT_EQ(Holder::Shared, 42) << "a refused scene changes no class-wide state";

  // Several problems in one file are all reported.
  std::vector<std::string> errors;
  SceneLoader::LoadFromText(
      "Bad",
      R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Angle": 1.5, "Speed": "fast"}]}]})",
      errors);
  EXPECT_EQ(errors.size(), 2u);

  EXPECT_FALSE(Engine::LoadScene("../etc/passwd"));
  EXPECT_FALSE(Engine::LoadScene("DoesNotExist"));
  EXPECT_EQ(Engine::ActiveScene(), before);
}

TEST_F(SceneData, LoadAtEndOfFrameHappensAfterTheFrame) {
  ASSERT_TRUE(Engine::LoadScene("Good"));
  Scene* first = Engine::ActiveScene();
  Engine::LoadSceneAtEndOfFrame("Good");
  EXPECT_EQ(Engine::ActiveScene(), first);
  Engine::RunFrame(0.1f);
  EXPECT_NE(Engine::ActiveScene(), first);
  EXPECT_TRUE(Engine::PendingSceneLoad().empty());
}

// Asks for a level from inside its Update, as a door might.
class Loader : public Component {
  TARNEL_COMPONENT(Loader, Component)
 public:
  void Update() override {
    Engine::LoadScene("Good");
    // Still alive: the old scene stays until the frame ends.
    gameObject()->SetName("still here");
  }
};
void Loader::Reflect(TypeBuilder<Loader>&) {}
TARNEL_IMPLEMENT(Loader, "Loader")

TEST_F(SceneData, LoadingFromInsideAFrameWaitsForItsEnd) {
  Engine::InstallScene(new Scene("Old"));
  GameObject::Create("Door")->AddComponent<Loader>();
  Engine::RunFrame(0.1f);
  EXPECT_EQ(Engine::ActiveScene()->name(), "Good");
}

}  // namespace
