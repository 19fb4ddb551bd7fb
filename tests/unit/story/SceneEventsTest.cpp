// Scene events, click effects and location triggers: each event kind under its conditions, the random
// choices, the click records and the trigger's once-per-approach firing.
#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "game/core/MessageNames.h"
#include "game/story/ClickEffect.h"
#include "game/story/EventTarnel.h"
#include "game/story/FindLocation.h"
#include "game/story/ReplyAndAnswers.h"
#include "tests/unit/story/StoryFixture.h"

using namespace engine;

namespace {

// Counts the calls a click effect makes with a number.
class ValueProbe : public Component {
  TARNEL_COMPONENT(ValueProbe, Component)
 public:
  // Static, so tests read it without holding the component. It also outlives every level, which is
  // why SetUp has to empty it before each test.
  static inline std::vector<int> values;
  void Pay(int v) { values.push_back(v); }
};
void ValueProbe::Reflect(TypeBuilder<ValueProbe>& t) {
  // A message finds its method by this name, so the click record below that carries "Pay" and 7
  // ends up pushing 7 into values.
  t.Handler("Pay", &ValueProbe::Pay);
}
TARNEL_IMPLEMENT(ValueProbe, "ValueProbe")

class SceneEvents : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    ValueProbe::StaticType();
    ValueProbe::values.clear();
    // Gives each test a level to put its objects in. It has to follow the base SetUp, which resets
    // the state the level is built on.
    MakeLevel("Yard");
  }
  EventTarnel* MakeEvent(int records) {
    auto* e = GameObject::Create("Event")->AddComponent<EventTarnel>();
    // Records keep their defaults until a test fills them in. Several tests rely on that: they set
    // only ValueInstance and ValueItself, and expect the main quest entry to change.
    e->AllEvents.assign(records, AllE{});
    return e;
  }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  // Matches any part of a line, so a row can quote just the text it cares about. An exact match is
  // what Logged does.
  bool LoggedPart(const std::string& part) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

TEST_F(SceneEvents, EachEventKindUnderItsConditions) {
  // Probe puts a StoryProbe on the object, which counts the call. Silent creates the object
  // without one, so the message finds nobody to take it.
  enum Target { None, Probe, Dialog, Silent };
  struct Row {
    const char* what;
    EventT type;
    AffV value;
    int index, before, set;
    Target target;
    int after;           // the quest entry afterwards
    int handlerCalls;    // "DMissionComplete" reaching the probe
    const char* logged;  // a debug line that must appear, or ""
  };
  const Row rows[] = {
      {"raise main 3 from 2 to 5", EventT::IncreaseValueTo, AffV::MainQuest, 3, 2, 5, None, 5, 0,
       "Main Quest # 3 set to 5"},
      {"main 3 at 7 stays above 5", EventT::IncreaseValueTo, AffV::MainQuest, 3, 7, 5, None, 7, 0, ""},
      {"raise on a side quest does nothing", EventT::IncreaseValueTo, AffV::SideQuest, 3, 2, 5, None, 2, 0,
       ""},
      {"main index past the table", EventT::IncreaseValueTo, AffV::MainQuest, 30, 0, 5, None, 0, 0, ""},
      {"side 9 at 9 set down to 4 after the call", EventT::SetValueAndCallObject, AffV::SideQuest, 9, 9, 4,
       Probe, 4, 1, "Side Quest # 9 set to 4"},
      {"set without an object still sets", EventT::SetValueAndCallObject, AffV::SideQuest, 9, 9, 4, None, 4,
       0, ""},
      {"set on a main quest only calls", EventT::SetValueAndCallObject, AffV::MainQuest, 9, 9, 4, Probe, 9, 1,
       ""},
      {"call an object's handler", EventT::CallObject, AffV::MainQuest, 3, 1, 9, Probe, 1, 1, ""},
      {"call an object without the handler", EventT::CallObject, AffV::MainQuest, 3, 1, 9, Silent, 1, 0,
       "SendMessage DMissionComplete has no receiver on object \"Target\""},
      {"call with no object", EventT::CallObject, AffV::MainQuest, 3, 1, 9, None, 1, 0, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new level drops the previous row's objects, but the probe's counter and the log live
    // outside it and are cleared separately. The script object carries a StoryProbe too, so a row
    // with no target and 0 calls also shows that the event does not fall back to the script.
    MakeLevel("Yard");
    StoryProbe::Clear();
    log.clear();
    EventTarnel* e = MakeEvent(1);
    AllE& rec = e->AllEvents[0];
    rec.EventType = r.type;
    rec.AffectedValue = r.value;
    rec.ValueInstance = r.index;
    rec.ValueItself = r.set;
    rec.MessToCall = "DMissionComplete";
    if (r.target != None) {
      GameObject* t = GameObject::Create("Target");
      if (r.target == Probe) t->AddComponent<StoryProbe>();
      rec.ObjectToCall = t;
    }
    auto& table = r.value == AffV::MainQuest ? GameStat::mainQuest : GameStat::sideQuest;
    // Both tables are static and keep the previous row's values, so they are zeroed before this
    // row's entry is seeded.
    GameStat::mainQuest.fill(0);
    GameStat::sideQuest.fill(0);
    // Each quest table has 30 entries, 0 to 29. The row with index 30 must not touch the table
    // here, as it exists to show that the event leaves it alone too.
    if (r.index < 30) table[r.index] = r.before;
    // Taken after seeding, so the starting value belongs to the baseline. For main 3 at 7 with
    // target 5, the whole snapshot must still match after the event.
    const std::vector<int> before = Snapshot();
    e->gameObject()->SendMessage(Msg::CallEvent, {}, true);
    if (r.index < 30) {
      EXPECT_EQ(table[r.index], r.after);
    }
    // Rows that should change nothing are compared across every table, which also catches a write
    // to the wrong entry. Rows that do change something are checked only at their own entry.
    if (r.before == r.after || r.index >= 30) {
      EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_EQ(StoryProbe::missionCompleted, r.handlerCalls);
    if (*r.logged) {
      EXPECT_TRUE(LoggedPart(r.logged)) << r.logged;
    }
    if (r.before == r.after) {
      EXPECT_FALSE(LoggedPart("Quest #"));
    }
  }
}

TEST_F(SceneEvents, CallObjectOpensADialogAndMovePlayerToMovesThePlayer) {
  auto* dialog = GameObject::Create("Talker")->AddComponent<ReplyAndAnswers>();
  GameObject* spot = GameObject::Create("Spot");
  spot->transform()->SetPosition(Vector3(2, 3, 4));
  EventTarnel* e = MakeEvent(2);
  e->AllEvents[0].EventType = EventT::CallObject;
  e->AllEvents[0].ObjectToCall = dialog->gameObject();
  // Here ObjectToCall is the destination, not a receiver: the player ends up at its position. Both
  // records run in the one CallEvent below, as the event keeps its default mode.
  e->AllEvents[1].EventType = EventT::MovePlayerTo;
  e->AllEvents[1].ObjectToCall = spot;
  e->CallEvent();
  EXPECT_TRUE(dialog->IsTalk()) << "opened even before the dialog's own first frame";
  EXPECT_EQ(player->transform()->position(), Vector3(2, 3, 4));
}

TEST_F(SceneEvents, OneRandomPerInGameHourHoldsWithinTheHour) {
  EventTarnel* e = MakeEvent(6);
  e->EventMode = RunE::OneRandom;
  e->RandomMode = RndE::OnsePerInGameHour;
  for (int i = 0; i < 6; ++i) {
    // Each record owns one main quest entry, 10 to 15, and brings it to 1. Running a record again
    // leaves the 1, so the sum of the six entries counts the distinct records that ran.
    e->AllEvents[i].ValueInstance = 10 + i;
    e->AllEvents[i].ValueItself = 1;
  }
  std::set<int> choices;
  for (int hour = 0; hour < 24; ++hour) {
    GameStat::Day = 2;
    // The clock is written by hand, so hour 5 starts at 18000 seconds. The last offset below,
    // 3599, gives 21599, one second before hour 6 begins at 21600.
    GameStat::CurSeconds = hour * 3600.f;
    e->CallEvent();
    const int first = e->RandomChoise;
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 6);
    choices.insert(first);
    for (float s : {600.f, 1800.f, 3599.f}) {
      GameStat::CurSeconds = hour * 3600.f + s;
      Frame();
      e->CallEvent();
      EXPECT_EQ(e->RandomChoise, first) << "hour " << hour;
    }
  }
  EXPECT_GT(choices.size(), 1u) << "other hours may pick other records";
  int ran = 0;
  for (int i = 0; i < 6; ++i) ran += GameStat::mainQuest[10 + i];
  // If a call ran a record other than the chosen one, its entry would be 1 without its index being
  // in choices, and the sum would come out larger than the set.
  EXPECT_EQ(ran, static_cast<int>(choices.size())) << "only the chosen record runs";
}

TEST_F(SceneEvents, OncePerGameChoiceHoldsForTheVisitAndAllRunsEveryRecord) {
  EventTarnel* e = MakeEvent(10);
  e->EventMode = RunE::OneRandom;
  e->RandomMode = RndE::OnsePerGame;
  Frame();
  e->CallEvent();
  const int choice = e->RandomChoise;
  EXPECT_TRUE(e->FirstTime);
  // With ten records, an even draw made anew on each call would repeat the first choice 20 times
  // in a row only once in 10^20 tries, so a match here means the choice is held.
  for (int n = 0; n < 20; ++n) {
    Frame();
    e->CallEvent();
    EXPECT_EQ(e->RandomChoise, choice);
  }
  EventTarnel* all = MakeEvent(3);
  for (int i = 0; i < 3; ++i) {
    all->AllEvents[i].ValueInstance = 20 + i;
    all->AllEvents[i].ValueItself = 2;
  }
  all->CallEvent();
  // Three records each bring their entry to 2, giving 6. A single random record would leave the
  // sum at 2.
  EXPECT_EQ(GameStat::mainQuest[20] + GameStat::mainQuest[21] + GameStat::mainQuest[22], 6);
}

TEST_F(SceneEvents, ClickRecordsRunOnClickDialogRecordsOnInitTalk) {
  auto* payee = GameObject::Create("Payee")->AddComponent<ValueProbe>();
  auto* c = GameObject::Create("Clickable")->AddComponent<ClickEffect>();
  // Sized once, before any record is filled: pay, side and main below are references into this
  // vector, and growing it later would leave them dangling.
  c->AllEffects.assign(6, AllEff{});
  auto rec = [&](int i, ClickEff effect) -> AllEff& {
    c->AllEffects[i].Effect = effect;
    return c->AllEffects[i];
  };
  // No ObjectToCall is given, so the call goes to the script object, whose probe counts it. The
  // record then holds on to that object, as checked after the click.
  rec(0, ClickEff::CallFuction).CallMessage = "DMissionComplete";
  AllEff& pay = rec(1, ClickEff::CallFuctionWithGameValue);
  pay.ObjectToCall = payee->gameObject();
  pay.GameValue = 7;
  pay.CallMessage = "Pay";
  rec(2, ClickEff::ShowMessage).DialogID = 244;
  AllEff& side = rec(3, ClickEff::IncreaseGameValueTo);
  // For this effect GameValue is the index and TargetValue the value: side quest 5 goes to 3. The
  // main record below leaves AffectedValue at its default, which means the main quest table.
  side.AffectedValue = ValEff::SideQuest;
  side.GameValue = 5;
  side.TargetValue = 3;
  AllEff& main = rec(4, ClickEff::IncreaseGameValueTo);
  main.GameValue = 6;
  main.TargetValue = 2;
  // With SetValue, GameValue is the value itself, not an index: 579 lands in MenState.
  rec(5, ClickEff::SetValue).GameValue = 579;
  GameStat::mainQuest[6] = 4;  // already above: stays
  Frame();
  c->gameObject()->SendMessage(Msg::Click, {}, false);
  EXPECT_EQ(StoryProbe::missionCompleted, 1);
  EXPECT_EQ(c->AllEffects[0].ObjectToCall.get(), script) << "the record keeps the script object";
  EXPECT_EQ(ValueProbe::values, std::vector<int>{7});
  EXPECT_EQ(GameStat::MessageLineText, L(244));
  EXPECT_EQ(GameStat::sideQuest[5], 3);
  EXPECT_EQ(GameStat::mainQuest[6], 4);
  EXPECT_EQ(GameStat::MenState, 579);
  EXPECT_EQ(c->Count, 5);

  // The same records marked for the dialog start: a click does nothing, InitTalk runs them.
  for (AllEff& e : c->AllEffects) e.ActivateAt = ActivateF::InitTalk;
  c->AllEffects[2].DialogID = 0;
  // A DialogID of 0 makes the record show its own text. Language picks the entry, so 1 gives the
  // second one.
  c->AllEffects[2].ShowMessage = {"Locked.", "Заперто."};
  // Zeroed so that a click which wrongly ran the SetValue record would show in the snapshot. The
  // quest entries already hold their targets and would not give it away.
  GameStat::MenState = 0;
  const std::vector<int> before = Snapshot();
  c->Click();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(StoryProbe::missionCompleted, 1);
  GameStat::Language = 1;
  c->gameObject()->SendMessage("InitTalk");
  // Language is static, so it is put back before the checks rather than left for whatever runs
  // next.
  GameStat::Language = 0;
  EXPECT_EQ(StoryProbe::missionCompleted, 2);
  EXPECT_EQ(GameStat::MessageLineText, "Заперто.");
}

TEST_F(SceneEvents, ClickEffectCanRunOnceOnTheFirstFrame) {
  auto* c = GameObject::Create("Auto")->AddComponent<ClickEffect>();
  // No click or message is sent in this test, so this flag alone has to make the record run.
  c->CallAtStart = true;
  c->AllEffects.assign(1, AllEff{});
  c->AllEffects[0].Effect = ClickEff::IncreaseGameValueTo;
  c->AllEffects[0].GameValue = 8;
  c->AllEffects[0].TargetValue = 1;
  Frame();
  Frame();
  EXPECT_EQ(GameStat::mainQuest[8], 1);
}

TEST_F(SceneEvents, LocationTriggerFiresOncePerApproach) {
  auto* event = MakeEvent(1);
  event->AllEvents[0].ValueInstance = 9;
  event->AllEvents[0].ValueItself = 1;
  GameObject* zone = GameObject::Create("Zone");
  auto* calling = zone->AddComponent<FindLocation>();
  calling->ObjectToCall = script;
  calling->CallMessege = "DMissionComplete";
  auto* starting = zone->AddComponent<FindLocation>();
  starting->Action = ModeLoc::CallEvent;
  starting->ObjectToCall = event->gameObject();
  int calls = 0;
  // The zone stands at the origin, so x is the distance. calls is the running total after the
  // frame, not the calls of this step: 8 gives 0, 4.9 gives 1, staying inside keeps 1, and leaving
  // and returning gives 2.
  auto step = [&](float x) {
    player->transform()->SetPosition(Vector3(x, 0, 0));
    Frame();
    calls = StoryProbe::missionCompleted;
  };
  step(8);
  EXPECT_EQ(calls, 0);
  step(4.9f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GameStat::mainQuest[9], 1) << "the scene event ran";
  step(4.9f);
  step(1);
  EXPECT_EQ(calls, 1) << "no second call while the player stays";
  // Exactly 5 already counts as outside and rearms the trigger, while 4.9 is inside.
  // TriggerDistance is left at its default in this test.
  step(5);
  EXPECT_FALSE(calling->Trigger);
  step(4.9f);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(calling->MDistance, 4.9f, 1e-4);
}

TEST_F(SceneEvents, LocationTriggerLoadsItsLevelAtOnceAndWaitsForAPlayer) {
  GameObject* zone = GameObject::Create("Portal");
  auto* f = zone->AddComponent<FindLocation>();
  f->Action = ModeLoc::LoadLevel;
  f->CallMessege = "Forest";
  f->DoorID = 4;
  f->TriggerDistance = 2;
  TarnelCore::PlayerT = nullptr;  // no player bound: nothing happens
  Frame();
  EXPECT_FALSE(f->Trigger);
  TarnelCore::PlayerT = player->transform();
  // One unit away is inside the distance of 2, so the next update fires.
  player->transform()->SetPosition(Vector3(0, 0, 1));
  f->Update();  // by itself: a whole frame would go on to the load
  EXPECT_EQ(TarnelCore::LastEntredDoor, 4);
  EXPECT_EQ(Engine::PendingSceneLoad(), "Forest");
  // Loads checked through CheckRow leave this at 2 and name the level in NextLevelToLoad. This one
  // skips that wait and hands the level straight to the engine.
  EXPECT_EQ(TarnelCore::LoadingScreen, 0) << "no loading screen";
}

}  // namespace
