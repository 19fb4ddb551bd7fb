// The console class itself: class-wide operations by name, and names nothing receives.
#include <gtest/gtest.h>

#include "app/Console.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Ops {
  TARNEL_RECORD(Ops)
  static inline int Hits = 0;
  static inline float Amount = 0;
  static inline std::string Said;
  static void Bump() { ++Hits; }
  static void Add(int n) { Hits += n; }
  static float Halve(float f) { return Amount = f / 2; }  // a result is dropped
  static void Say(const std::string& s) { Said = s; }
};
void Ops::Reflect(TypeBuilder<Ops>& t) {
  t.Static("Hits", &Ops::Hits);
  t.Static("Said", &Ops::Said);
  t.Function("Bump", &Ops::Bump);
  t.Function("Add", &Ops::Add);
  t.Function("Halve", &Ops::Halve);
  t.Function("Say", &Ops::Say);
}
TARNEL_IMPLEMENT(Ops, "Ops")

class Story : public Component {
  TARNEL_COMPONENT(Story, Component)
 public:
  static inline int Opened = 0;
  void OpenDoor(int n) { Opened += n; }
};
void Story::Reflect(TypeBuilder<Story>& t) {
  t.Handler("OpenDoor", &Story::OpenDoor);
}
TARNEL_IMPLEMENT(Story, "Story")

class ConsoleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    Ops::StaticType();
    Story::StaticType();
    Engine::InstallScene(new Scene("Test"));
    GameObject::Create("Script")->AddComponent<Story>();
    Ops::Hits = 0;
    Story::Opened = 0;
  }
  void TearDown() override { EngineContext::Reset(); }
  tarnel::Console console{{[](int n) {
                             for (int i = 0; i < n; ++i) Engine::RunFrame(0.02f);
                           },
                           nullptr}};
};

TEST_F(ConsoleRun, CallReachesClassWideOperationsByName) {
  for (const char* line : {"call Ops.Bump", "call Ops.Add 10", "call Ops.Halve 3", "call Ops.Say \"Привет\""})
    console.Execute(line);
  EXPECT_EQ(console.failures(), 0);
  EXPECT_EQ(Ops::Hits, 11);
  EXPECT_FLOAT_EQ(Ops::Amount, 1.5f) << "an int reaches a float operation";
  EXPECT_EQ(Ops::Said, "Привет");
  console.Execute("call OpenDoor 2");
  EXPECT_EQ(Story::Opened, 2) << "a plain name is a story handler on Script";
  EXPECT_EQ(console.failures(), 0);
}

TEST_F(ConsoleRun, NamesNothingReceivesFailTheRun) {
  const char* const lines[] = {
      "call Ops.Nope",    "call Ops.Say 3",          "call Ops.Add \"x\"",         "call Nobody.Bump",
      "call OpenTheDoor", "send Script OpenTheDoor", "send Script OpenDoor \"x\"", "call Ops.Add 99999999999",
  };
  int expected = 0;
  for (const char* line : lines) {
    console.Execute(line);
    EXPECT_EQ(console.failures(), ++expected) << line;
  }
  EXPECT_EQ(Ops::Hits, 0);
  EXPECT_EQ(Story::Opened, 0);
}

TEST_F(ConsoleRun, BadBytesAreAnErrorAndStoredOnesPrintReplaced) {
  console.Execute("set Ops.Said \"\xff\"");
  EXPECT_EQ(console.failures(), 1);
  Ops::Said = "bad \xff byte";  // as game code might leave it
  std::string printed;
  ASSERT_TRUE(console.Get("Ops.Said", printed));
  EXPECT_EQ(printed, "\"bad \xEF\xBF\xBD byte\"");
  testing::internal::CaptureStdout();
  console.Execute("dump");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("bad \xEF\xBF\xBD byte"), std::string::npos);
  EXPECT_EQ(console.failures(), 1);
}

}  // namespace
