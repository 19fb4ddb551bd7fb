// The console class itself: class-wide operations by name, and names nothing receives.
#include <gtest/gtest.h>

#include "app/Console.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Pair {
  TARNEL_RECORD(Pair)
  int Count = 0;
  float Weight = 0;
};
void Pair::Reflect(TypeBuilder<Pair>& t) {
  t.Field("Count", &Pair::Count);
  t.Field("Weight", &Pair::Weight);
}
TARNEL_IMPLEMENT(Pair, "Pair")

struct Ops {
  // Targets for the console's class-wide names: one static of each shape that it has to read and
  // write, and functions taking nothing, an int, a float or a string.
  TARNEL_RECORD(Ops)
  static inline int Hits = 0;
  static inline float Amount = 0;
  static inline std::string Said;
  static inline std::array<float, 3> Slots{};
  static inline std::vector<int> List;
  static inline Pair Both;
  static inline std::vector<Pair> Pairs;
  static void Complain() { Debug::LogError("the game could not do it"); }
  static void Quit() { Application::Quit(); }
  static void Bump() { ++Hits; }
  static void Add(int n) { Hits += n; }
  static float Halve(float f) { return Amount = f / 2; }  // a result is dropped
  static void Say(const std::string& s) { Said = s; }
};
void Ops::Reflect(TypeBuilder<Ops>& t) {
  t.Static("Hits", &Ops::Hits);
  t.Static("Said", &Ops::Said);
  t.Static("Amount", &Ops::Amount);
  t.Static("Slots", &Ops::Slots);
  t.Static("List", &Ops::List);
  t.Static("Both", &Ops::Both);
  t.Static("Pairs", &Ops::Pairs);
  t.Function("Complain", &Ops::Complain);
  t.Function("Quit", &Ops::Quit);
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
  std::vector<int> Spots = std::vector<int>(3);
  void OpenDoor(int n) { Opened += n; }
};
void Story::Reflect(TypeBuilder<Story>& t) {
  t.Field("Spots", &Story::Spots);
  t.Handler("OpenDoor", &Story::OpenDoor);
}
TARNEL_IMPLEMENT(Story, "Story")

class ConsoleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    // Names both types before any console line has to look them up.
    Ops::StaticType();
    Story::StaticType();
    Engine::InstallScene(new Scene("Test"));
    // The name matters: a plain "call OpenDoor" goes to the object called Script, and the slot
    // paths below start with it.
    GameObject::Create("Script")->AddComponent<Story>();
    // The statics outlive the scene, so the two counters go back to zero here. The other statics
    // keep their values from test to test; a test must set them before it reads them.
    Ops::Hits = 0;
    Story::Opened = 0;
  }
  void TearDown() override {
    // Quitting is state of the whole program; left set, it would end the scripts of the tests that
    // follow.
    Application::ResetQuit();
    EngineContext::Reset();
  }
  // The console advances the game through this callback, in fixed steps of 0.02 s, so no real time
  // is involved.
  tarnel::Console console{{[](int n) {
                             for (int i = 0; i < n; ++i) Engine::RunFrame(0.02f);
                           },
                           nullptr}};
};

TEST_F(ConsoleRun, CallReachesClassWideOperationsByName) {
  for (const char* line : {"call Ops.Bump", "call Ops.Add 10", "call Ops.Halve 3", "call Ops.Say \"Привет\""})
    console.Execute(line);
  EXPECT_EQ(console.failures(), 0);
  // Bump adds 1 and Add adds 10.
  EXPECT_EQ(Ops::Hits, 11);
  EXPECT_FLOAT_EQ(Ops::Amount, 1.5f) << "an int reaches a float operation";
  EXPECT_EQ(Ops::Said, "Привет");
  console.Execute("call OpenDoor 2");
  EXPECT_EQ(Story::Opened, 2) << "a plain name is a story handler on Script";
  EXPECT_EQ(console.failures(), 0);
}

TEST_F(ConsoleRun, NamesNothingReceivesFailTheRun) {
  // An unknown function, a number for a string, a string for an int, an unknown type, handlers
  // that nobody has, a handler given the wrong kind of argument, and a number too large for an
  // int.
  const char* const lines[] = {
      "call Ops.Nope",    "call Ops.Say 3",          "call Ops.Add \"x\"",         "call Nobody.Bump",
      "call OpenTheDoor", "send Script OpenTheDoor", "send Script OpenDoor \"x\"", "call Ops.Add 99999999999",
  };
  int expected = 0;
  for (const char* line : lines) {
    console.Execute(line);
    // Each line must add exactly one failure, so the expected count rises with every round, and a
    // line reported twice shows up as well as one not reported.
    EXPECT_EQ(console.failures(), ++expected) << line;
  }
  // Shows that the refused calls were not carried out with some converted argument: an Add that
  // ran with a clipped number would have moved Hits.
  EXPECT_EQ(Ops::Hits, 0);
  EXPECT_EQ(Story::Opened, 0);
}

TEST_F(ConsoleRun, BadBytesAreAnErrorAndStoredOnesPrintReplaced) {
  // The byte FF never occurs in valid UTF-8, so the value is refused as text.
  console.Execute("set Ops.Said \"\xff\"");
  EXPECT_EQ(console.failures(), 1);
  Ops::Said = "bad \xff byte";  // as game code might leave it
  std::string printed;
  ASSERT_TRUE(console.Get("Ops.Said", printed));
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the bytes on both sides of
  // the bad one are kept.
  EXPECT_EQ(printed, "\"bad \xEF\xBF\xBD byte\"");
  testing::internal::CaptureStdout();
  console.Execute("dump");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("bad \xEF\xBF\xBD byte"), std::string::npos);
  // Printing a damaged string is not a failure, so the count is still the 1 from the refused line.
  EXPECT_EQ(console.failures(), 1);
}

// A refused value changes nothing: not the number, not the parts of an array or record read before the
// bad one, not the length of a list.
TEST_F(ConsoleRun, ARefusedValueLeavesTheFieldAsItWas) {
  // Starting values that differ from the defaults, so that a field reset by a refused line would
  // be noticed.
  for (const char* line : {"set Ops.Amount 2.5", "set Ops.Slots [1, 2, 3]", "set Ops.List [4, 5]",
                           "set Ops.Both {\"Count\": 6, \"Weight\": 0.5}", "set Ops.Pairs [{\"Count\": 7}]"})
    console.Execute(line);
  ASSERT_EQ(console.failures(), 0);
  // A line to refuse, the name to read back and the text it must still print. The largest float is
  // about 3.4e38, so 1e39 does not fit. The array and list cases put the bad element last, after
  // good ones that must not have been stored. Pairs prints a Weight of 0 because its starting
  // value gave only Count.
  const struct {
    const char* line;
    const char* name;
    const char* kept;
  } cases[] = {
      {"set Ops.Amount 1e39", "Ops.Amount", "2.5"},
      {"set Ops.Amount -1e39", "Ops.Amount", "2.5"},
      {"set Ops.Slots [9, 9, 1e39]", "Ops.Slots", "[1, 2, 3]"},
      {"set Ops.Slots[1] 1e39", "Ops.Slots", "[1, 2, 3]"},
      {"set Ops.List [7, 8, 9, \"x\"]", "Ops.List", "[4, 5]"},
      {"set Ops.Both {\"Count\": 9, \"Weight\": 1e39}", "Ops.Both", "{\"Count\": 6, \"Weight\": 0.5}"},
      {"set Ops.Both.Weight 1e39", "Ops.Both", "{\"Count\": 6, \"Weight\": 0.5}"},
      {"set Ops.Pairs [{\"Count\": 1}, {\"Count\": 2, \"Weight\": \"x\"}]", "Ops.Pairs",
       "[{\"Count\": 7, \"Weight\": 0}]"},
      {"set Ops.Pairs[0] {\"Count\": 3, \"Nope\": 1}", "Ops.Pairs", "[{\"Count\": 7, \"Weight\": 0}]"},
  };
  int expected = 0;
  for (const auto& c : cases) {
    console.Execute(c.line);
    EXPECT_EQ(console.failures(), ++expected) << c.line;
    std::string printed;
    // Read back through the console rather than from the statics, so whole arrays and records can
    // be compared as one text.
    ASSERT_TRUE(console.Get(c.name, printed));
    EXPECT_EQ(printed, c.kept) << c.line;
  }
}

// A named slot prints its name beside its value; the list, another slot and a value inside one do not.
TEST_F(ConsoleRun, GetShowsWhatANamedSlotIsFor) {
  // Only slot 1 gets a label, which leaves slot 0 to show the plain form.
  GameObject::Find("Script")->GetComponent<Story>()->SetSlotLabel("Spots", 1, "exit door");
  const struct {
    const char* name;
    const char* printed;
  } cases[] = {{"Script#Story.Spots[1]", "0  (exit door)"},
               {"Script#Story.Spots[0]", "0"},
               {"Script#Story.Spots", "[0, 0, 0]"}};
  for (const auto& c : cases) {
    std::string printed;
    ASSERT_TRUE(console.Get(c.name, printed)) << printed;
    EXPECT_EQ(printed, c.printed) << c.name;
  }
}

// Errors the game logs while a script runs fail the run like the console's own, each counted once.
TEST_F(ConsoleRun, AnErrorTheGameLogsFailsTheRun) {
  console.Execute("call Ops.Complain");
  EXPECT_EQ(console.failures(), 1);
  console.Execute("load NoSuchLevel");
  // Only a lower bound: loading a level that does not exist may log more than one error.
  EXPECT_GE(console.failures(), 2);
  // Taken after the load, whose number of errors is left open, so the next checks can ask for
  // exact steps.
  const int before = console.failures();
  console.Execute("get Ops.Nope");
  EXPECT_EQ(console.failures(), before + 1) << "the console's own error line counts once";
  Debug::LogWarning("only a warning");
  EXPECT_EQ(console.failures(), before + 1);
}

// Once the game has quit, no frame runs: a later line fails and ends the script.
TEST_F(ConsoleRun, LinesAfterTheGameQuitFailAndEndTheScript) {
  // Execute answers whether the script may go on, which is separate from whether the line failed.
  EXPECT_TRUE(console.Execute("call Ops.Bump"));
  EXPECT_TRUE(console.Execute("call Ops.Quit")) << "the line that quits still ran";
  // A comment line is neither run nor counted, so even after the quit it does not end the script.
  EXPECT_TRUE(console.Execute("# a comment is no command"));
  EXPECT_EQ(console.failures(), 0);
  EXPECT_FALSE(console.Execute("call Ops.Bump"));
  EXPECT_EQ(console.failures(), 1);
  // Only the first Bump counted; the one after the quit was refused before it ran.
  EXPECT_EQ(Ops::Hits, 1);
}

}  // namespace
