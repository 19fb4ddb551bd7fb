// Objects shown and hidden by the game state: the watcher kinds with their windows, that a watcher sets
// its objects only when the value changes, and the play-mode and quest-state hider.
#include "game/story/HideOnCondition.h"
#include "game/story/QuestDependentObject.h"
#include "tests/unit/story/StoryFixture.h"

using namespace engine;

namespace {

// Helpers that build watchers and their records in code. The tests then change the static game
// values and read activeSelf() of the shown objects, either straight after creation, after a
// direct CheckQuest() or after a Frame().
class QuestObjects : public StoryTest {
 protected:
  // A watcher on its own object with one record per shown object.
  QuestDependentObject* Watcher(QuestS type, int id, std::vector<QuestObjeccts> records) {
    GameObject* go = GameObject::Create("Watcher");
    go->SetActive(false);  // filled before it wakes, as a scene file fills it
    auto* w = go->AddComponent<QuestDependentObject>();
    w->QuestType = type;
    w->QuestID = id;
    w->QuestObjects = std::move(records);
    // Waking the object runs the first check at once. Several tests rely on this and read the
    // shown objects without running a frame, so all fields must be filled before this line.
    go->SetActive(true);
    return w;
  }
  // The state is the threshold the watched value is compared with, and without a third argument
  // the object shows at that value or above. The object may be null, as TwoRecordsSplitTheValues
  // uses it.
  static QuestObjeccts Record(GameObject* go, int state, QuestL logic = QuestL::ShowIfQuestStateSameOrMore) {
    QuestObjeccts r;
    r.Object = go;
    r.QuestIDState = state;
    r.QuestLogic = logic;
    return r;
  }
  // For watchers of kind Time. The day fields keep their defaults; a test that needs them sets
  // them on the returned record before passing it on.
  static QuestObjeccts Hours(GameObject* go, int from, int to) {
    QuestObjeccts r;
    r.Object = go;
    r.StartHour = from;
    r.EndHour = to;
    return r;
  }
};

TEST_F(QuestObjects, EachKindOfWatchedValue) {
  struct Case {
    const char* what;
    QuestS type;
    int id;
    // Writes the watched value, so one loop can drive quests, items, coins and the play mode
    // alike.
    std::function<void(int)> set;
    int state;
    QuestL logic;
    // Order matters, because the steps run one after another on the same watcher. The first main
    // quest case, with threshold 2, goes 0 hidden, 2 shown, 5 shown and 1 hidden, which also
    // covers the way back down.
    std::vector<std::pair<int, bool>> shows;  // value -> shown
  };
  const Case cases[] = {
      {"main >=", QuestS::MainQuests, 3, [](int v) { GameStat::mainQuest[3] = v; }, 2,
       QuestL::ShowIfQuestStateSameOrMore, {{0, false}, {2, true}, {5, true}, {1, false}}},
      {"side ==", QuestS::SideQuests, 15, [](int v) { GameStat::sideQuest[15] = v; }, 0,
       QuestL::ShowIfQuestStateSame, {{0, true}, {1, false}, {0, true}}},
      {"item <=", QuestS::Item, 30, [](int v) { TarnelCore::Item[30] = v; }, 0,
       QuestL::ShowIfQuestStateSameOrLess, {{0, true}, {1, false}, {0, true}}},
      {"coins >=", QuestS::Coins, 3, [](int v) { GameStat::CoinsTotal[3] = v; }, 4,
       QuestL::ShowIfQuestStateSameOrMore, {{3, false}, {4, true}}},
      // The play mode compares for equality whatever the logic says.
      {"role", QuestS::PlayerRole, 0, [](int v) { GameStat::PlayerRole = v; }, 1,
       QuestL::ShowIfQuestStateSameOrMore, {{0, false}, {1, true}, {0, false}}},
      // A watched index outside its table reads 0.
      {"item 300", QuestS::Item, 300, [](int) {}, 0, QuestL::ShowIfQuestStateSame, {{0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLevel("Bunker");
    GameObject* shown = GameObject::Create("Shown");
    // The first value is in place before the watcher wakes. The loop then sets the same value
    // again, which changes nothing, so the first pair really tests the check made at creation.
    c.set(c.shows[0].first);
    QuestDependentObject* w = Watcher(c.type, c.id, {Record(shown, c.state, c.logic)});
    for (const auto& [value, on] : c.shows) {
      c.set(value);
      w->CheckQuest();
      EXPECT_EQ(shown->activeSelf(), on) << "at " << value;
    }
  }
}

TEST_F(QuestObjects, TwoRecordsSplitTheValues) {
  MakeLevel("Bunker");
  GameObject* late = GameObject::Create("Late");
  GameObject* early = GameObject::Create("Early");
  // At 0 the first record (2 or more) hides and the third (1 or less) shows; at 2 they swap. The
  // record without an object stands between them, so the third one works only if the null is
  // skipped and the loop goes on.
  QuestDependentObject* w = Watcher(QuestS::SideQuests, 20, {Record(late, 2), Record(nullptr, 9),
                                                              Record(early, 1, QuestL::ShowIfQuestStateSameOrLess)});
  EXPECT_FALSE(late->activeSelf());
  EXPECT_TRUE(early->activeSelf()) << "set at creation";
  GameStat::sideQuest[20] = 2;
  Frame();
  EXPECT_TRUE(late->activeSelf());
  EXPECT_FALSE(early->activeSelf());
  // LastCheck holds the value last acted on, which later checks compare with to see a change.
  EXPECT_EQ(w->LastCheck, 2);
}

TEST_F(QuestObjects, HourAndDayWindows) {
  struct Case {
    bool everyDay;
    int from, to, dayFrom, dayTo;
    int day, hour;
    bool shown;
  };
  // Both ends of a window count: 22 to 23 shows at 22 and at 23 but not at 0. With EveryDay the
  // day range is ignored, so day 5 passes a range of 0 to 0. Otherwise day and hour must both fit:
  // day 3 at 18 is shown, day 2 at 19 and day 4 at 8 are not.
  const Case cases[] = {
      {true, 22, 23, 0, 0, 5, 22, true},  {true, 22, 23, 0, 0, 5, 23, true},  {true, 22, 23, 0, 0, 6, 0, false},
      {false, 8, 18, 2, 3, 2, 8, true},   {false, 8, 18, 2, 3, 3, 18, true},  {false, 8, 18, 2, 3, 4, 8, false},
      {false, 8, 18, 2, 3, 2, 19, false}, {false, 8, 18, 2, 3, 1, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day) + " hour " + std::to_string(c.hour));
    MakeLevel("Forest");
    GameObject* lamp = GameObject::Create("Lamp");
    // Day and hour are set before the watcher is made, because the check at creation is the only
    // one this test runs.
    GameStat::Day = c.day;
    GameStat::Hour = c.hour;
    QuestObjeccts r = Hours(lamp, c.from, c.to);
    r.EveryDay = c.everyDay;
    r.DayActive = c.dayFrom;
    r.DayActiveEnd = c.dayTo;
    Watcher(QuestS::Time, 0, {r});
    EXPECT_EQ(lamp->activeSelf(), c.shown);
  }
  // The hour is static and would otherwise stay at 12 from the last case.
  GameStat::Hour = 0;
}

// Set only when the value changes: between changes an object switched by something else stays so. The
// value goes 1, 2, 1 and each step sets the door; a repeated value leaves it.
TEST_F(QuestObjects, ObjectsAreSetOnlyWhenTheValueChanges) {
  MakeLevel("Bunker");
  GameObject* door = GameObject::Create("Door");
  GameStat::mainQuest[3] = 1;
  QuestDependentObject* w = Watcher(QuestS::MainQuests, 3, {Record(door, 1, QuestL::ShowIfQuestStateSame)});
  EXPECT_TRUE(door->activeSelf()) << "1: set at creation";
  // Before each check the door is switched against what the record asks for, so its state
  // afterwards tells whether the watcher touched it.
  door->SetActive(false);
  w->CheckQuest();
  EXPECT_FALSE(door->activeSelf()) << "1 again: left as it was";
  GameStat::mainQuest[3] = 2;
  door->SetActive(true);
  w->CheckQuest();
  EXPECT_FALSE(door->activeSelf()) << "2: set";
  door->SetActive(true);
  Frame();
  EXPECT_TRUE(door->activeSelf()) << "2 again: left as it was";
  // A value seen before counts as a change again, since only the last one is remembered.
  GameStat::mainQuest[3] = 1;
  door->SetActive(false);
  Frame();
  EXPECT_TRUE(door->activeSelf()) << "1: set";
}

TEST_F(QuestObjects, HideOnConditionByPlayModeAndMainQuest) {
  MakeLevel("Bunker");
  GameStat::PlayerRole = 0;
  GameObject* save = GameObject::Create("SavePoint");
  auto* byRole = save->AddComponent<HideOnCondition>();
  byRole->PlayerRole = 0;
  GameObject* agentOnly = GameObject::Create("AgentOnly");
  agentOnly->AddComponent<HideOnCondition>()->PlayerRole = 1;
  GameObject* holder = GameObject::Create("Holder");
  GameObject* note = GameObject::Create("Note");
  // The hider sits on a separate holder, which stays active while the note is hidden. That is why
  // it can show the note again later.
  auto* byQuest = holder->AddComponent<HideOnCondition>();
  byQuest->CheckValue = ChO::MainQuest;
  byQuest->Quest = 3;
  byQuest->StateOfQuest = 3;
  byQuest->Object = note;
  Frame();
  EXPECT_FALSE(save->activeSelf()) << "hidden in its play mode on the first frame";
  EXPECT_TRUE(agentOnly->activeSelf());
  EXPECT_FALSE(note->activeSelf());
  GameStat::mainQuest[3] = 3;
  // The first look was on frame 1 and the next comes 11 frames later, on frame 12. These ten are
  // frames 2 to 11, so the new state goes unseen until the single frame after them.
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_FALSE(note->activeSelf()) << "looked at again only on the 11th frame";
  Frame();
  EXPECT_TRUE(note->activeSelf());
  GameStat::PlayerRole = 1;
  // Eleven frames are one full interval, so each hider that is still active looks once.
  for (int f = 0; f < 11; ++f) Frame();
  EXPECT_FALSE(agentOnly->activeSelf());
  EXPECT_FALSE(save->activeSelf()) << "never shown again by the hider";

  // On its own object with state 3: hidden at another value, and it does not come back by itself.
  GameObject* self = GameObject::Create("Self");
  auto* own = self->AddComponent<HideOnCondition>();
  own->CheckValue = ChO::MainQuest;
  own->Quest = 3;
  own->StateOfQuest = 3;
  GameStat::mainQuest[3] = 4;
  Frame();
  EXPECT_FALSE(self->activeSelf());
  GameStat::mainQuest[3] = 3;
  // Thirty frames are more than two intervals. The hider switched off its own object, and an
  // inactive object gets no more updates, so the matching state is never noticed.
  for (int f = 0; f < 30; ++f) Frame();
  EXPECT_FALSE(self->activeSelf());
}

}  // namespace
