/*
 * Checks which rows of the button table are shown, what frames they queue and in what order they
 * are handled. Most tests set up a row and the game state, run a single pass through ProcessedRows
 * and count the elements left in the GLBox queue, since a shown row with a stripe adds one. The
 * queue fills from its top slot down while rows run from last to first, so reading slots downwards
 * gives the processing order. Input is simulated in the page-change test, and the caption test
 * looks at recorded text instead.
 */
#include "UiFixture.h"
#include "game/ui/UiHooks.h"

using namespace uitest;

namespace {

// The answer Talking gives, whatever object it is asked about.
bool g_talking = false;
bool Talking(GameObject*) {
  return g_talking;
}

// Rows that pass their tests queue their stripe: counting the queue after one pass tells which ran.
class Table : public Ui {
 protected:
  int ProcessedRows() {
    // Starting from an empty queue and without input events, the count afterwards belongs to this
    // call's rows alone. Rows need a stripe or another queued design to be counted.
    GLBox::Reset();
    bool first = true;
    rec.events.clear();
    passes->Run([&] {
      // Run calls this once per pass, and a frame has more than one. Handling a second pass would
      // queue the same rows again.
      if (!first) return;
      first = false;
      gui->InitRect();
      gui->EvaluateButtons();
    });
    return GLBox::QueuedCount();
  }
  void TearDown() override {
    // The hook and the flag outlive the test object, so a later test would otherwise start with a
    // dialog that talks.
    UiHooks::IsTalk = nullptr;
    g_talking = false;
    Ui::TearDown();
  }
};

// Game state for one case. The defaults are page 0 with no conversation, no quest progress, no
// coins and no weapons.
struct State {
  int men = 0, sub = 0, conv = 0, quest = 0, coin = 0, role = 0, using_ = 0, inUse = 0, have = 0,
      platform = 0;
  bool talking = false;
};

TEST_F(Table, ConditionsAgainstStates) {
  struct Case {
    const char* name;
    Condition cond;
    float value;  // VariableAndValue.y; the index x is 2
    // A subOn of -1 asks for no particular sub state.
    int showOn, subOn;
    State s;
    bool shown;
  };
  State base;
  // Takes the state by value and returns the changed copy, so base stays the same for the cases
  // that follow.
  auto with = [](State s, auto f) {
    f(s);
    return s;
  };
  // The conditions differ in what else hides a row. A conversation hides MenState, Weapon and
  // NoCondition rows but not quest or dialog rows. Weapon, PlayerType and NoCondition rows ignore
  // the page: the weapon row for page 7 shows on page 0.
  const Case cases[] = {
      {"menu state, base", Condition::MenState, 0, 0, -1, base, true},
      {"menu state, in a conversation", Condition::MenState, 0, 0, -1,
       with(base, [](State& s) { s.conv = 3; }), false},
      {"menu state, other page", Condition::MenState, 0, 4, -1, base, false},
      {"sub state required and held", Condition::MenState, 0, 0, 2, with(base, [](State& s) { s.sub = 2; }),
       true},
      {"sub state required, other", Condition::MenState, 0, 0, 2, with(base, [](State& s) { s.sub = 1; }),
       false},
      {"quest same, equal", Condition::MenStatAndQuest, 5, 0, -1, with(base, [](State& s) { s.quest = 5; }),
       true},
      {"quest same, more", Condition::MenStatAndQuest, 5, 0, -1, with(base, [](State& s) { s.quest = 7; }),
       false},
      {"quest, conversation does not hide", Condition::MenStatAndQuest, 5, 0, -1,
       with(base, [](State& s) { s.quest = 5, s.conv = 1; }), true},
      {"coin equal", Condition::MenStateAndCoin, 3, 0, -1, with(base, [](State& s) { s.coin = 3; }), true},
      {"coin differs", Condition::MenStateAndCoin, 3, 0, -1, with(base, [](State& s) { s.coin = 2; }), false},
      {"constant 1", Condition::MenStateAndConstant, 1, 0, -1, base, true},
      {"constant 0", Condition::MenStateAndConstant, 0, 0, -1, base, false},
      {"weapon in hand", Condition::Weapon, 2, 7, -1, with(base, [](State& s) { s.using_ = 2; }), true},
      {"weapon other", Condition::Weapon, 2, 0, -1, with(base, [](State& s) { s.using_ = 1; }), false},
      {"weapon, conversation", Condition::Weapon, 2, 0, -1,
       with(base, [](State& s) { s.using_ = 2, s.conv = 1; }), false},
      {"any weapon", Condition::AnyWeapon, 0, 0, -1, with(base, [](State& s) { s.inUse = 1; }), true},
      {"no weapon", Condition::AnyWeapon, 0, 0, -1, base, false},
      {"two weapons", Condition::ChangeWeapon, 0, 0, -1, with(base, [](State& s) { s.have = 2; }), true},
      {"one weapon", Condition::ChangeWeapon, 0, 0, -1, with(base, [](State& s) { s.have = 1; }), false},
      {"player role, any page", Condition::PlayerType, 1, 9, -1,
       with(base, [](State& s) { s.role = 1, s.men = 3; }), true},
      {"player role other", Condition::PlayerType, 1, 0, -1, base, false},
      {"dialog talking", Condition::Dialog, 0, 0, -1,
       with(base, [](State& s) { s.talking = true, s.conv = 2; }), true},
      {"dialog silent", Condition::Dialog, 0, 0, -1, base, false},
      {"dialog and quest", Condition::DialogAndQuest, 4, 0, -1,
       with(base, [](State& s) { s.talking = true, s.quest = 4; }), true},
      {"dialog, quest short", Condition::DialogAndQuest, 4, 0, -1,
       with(base, [](State& s) { s.talking = true, s.quest = 3; }), false},
      {"language rows never", Condition::MenStateAndLang, 0, 0, -1, base, false},
      {"no condition, any page", Condition::NoCondition, 0, 5, -1, with(base, [](State& s) { s.men = -3; }),
       true},
      {"no condition, conversation", Condition::NoCondition, 0, 0, -1,
       with(base, [](State& s) { s.conv = 1; }), false},
  };
  UiHooks::IsTalk = &Talking;
  GameObject* dialog = GameObject::Create("Talker");
  for (const Case& c : cases) {
    // Each case gets a new row, so no setting carries over from the one before.
    gui->AllButtons.clear();
    Buttons& b = AddRow(ModeButton::NoClick, 0.1f, 0.1f);
    b.ShowOnCondition = c.cond;
    // The index 2 picks the entry of mainQuest and CoinsTotal that is filled from the case below.
    b.VariableAndValue = {2, c.value};
    b.ShowOnMenState = c.showOn;
    b.SubMenState = c.subOn;
    b.CheckDialog = dialog;
    GameStat::MenState = c.s.men;
    GameStat::SubMenState = c.s.sub;
    GameStat::ConvState = c.s.conv;
    GameStat::mainQuest[2] = c.s.quest;
    GameStat::CoinsTotal[2] = c.s.coin;
    GameStat::PlayerRole = c.s.role;
    GameStat::WeaponUsing = c.s.using_;
    GameStat::WeaponInUse = c.s.inUse;
    GameStat::WeaponsHave = c.s.have;
    g_talking = c.s.talking;
    EXPECT_EQ(ProcessedRows(), c.shown ? 1 : 0) << c.name;
  }
}

TEST_F(Table, QuestTestReadsTheChosenArrayAndComparison) {
  Buttons& b = AddRow(ModeButton::NoClick, 0.1f, 0.1f);
  b.ShowOnCondition = Condition::MenStatAndQuest;
  b.VariableAndValue = {4, 5};
  b.QType = QuestType::SideQuest;
  b.QCheck = QuestCheck::SameOrMore;
  // A decoy: if the main quest were read, 9 would pass the test for 5 or more and the row would
  // show even at side value 4.
  GameStat::mainQuest[4] = 9;
  for (auto [side, shown] : {std::pair{7, 1}, {5, 1}, {4, 0}}) {
    GameStat::sideQuest[4] = side;
    EXPECT_EQ(ProcessedRows(), shown) << side;
  }
}

TEST_F(Table, AnIndexPastItsTableHidesTheRowWithOneLogLine) {
  struct Case {
    Condition cond;
    QuestType table;
    float index;
  };
  // Each index lies just outside its table: the quest arrays end at 29 and the coins at 19, and -1
  // lies before the start.
  const Case cases[] = {{Condition::MenStatAndQuest, QuestType::MainQuest, 30},
                        {Condition::DialogAndQuest, QuestType::SideQuest, -1},
                        {Condition::MenStateAndCoin, QuestType::MainQuest, 20}};
  UiHooks::IsTalk = &Talking;
  // Needed for the DialogAndQuest case: a silent dialog could hide the row by itself, without the
  // index being looked at.
  g_talking = true;
  std::vector<std::string> log;
  const int listener = Debug::AddListener([&](LogLevel, std::string_view m) { log.emplace_back(m); });
  for (const Case& c : cases) {
    log.clear();
    gui->AllButtons.clear();
    Buttons& b = AddRow(ModeButton::NoClick, 0.1f, 0.1f);
    b.ShowOnCondition = c.cond;
    b.QType = c.table;
    b.VariableAndValue = {c.index, 0};
    b.CheckDialog = GameObject::Create("Talker");
    EXPECT_FALSE(Buttons::IndexProblem(b).empty()) << c.index;
    EXPECT_EQ(ProcessedRows(), 0) << c.index;
    // A second pass over the same row, so that a message repeated per pass would show in the log.
    EXPECT_EQ(ProcessedRows(), 0) << c.index;
    ASSERT_EQ(log.size(), 1u) << "reported once, not every pass";
    EXPECT_NE(log[0].find("AllButtons[0]"), std::string::npos) << log[0];
    // The last entry of the same table is in reach.
    b.VariableAndValue.x = c.cond == Condition::MenStateAndCoin ? 19 : 29;
    EXPECT_TRUE(Buttons::IndexProblem(b).empty());
  }
  Debug::RemoveListener(listener);
}

TEST_F(Table, PlatformFilter) {
  struct Case {
    Platform filter;
    bool shown[4];  // desktop, Android, other touch, web player
  };
  const Case cases[] = {{Platform::All, {true, true, true, true}},
                        {Platform::WebGL, {false, false, false, true}},
                        {Platform::Android, {false, true, false, false}},
                        {Platform::NotMobile, {true, false, false, true}},
                        {Platform::NotWebGL, {true, true, true, false}}};
  Buttons& b = AddRow(ModeButton::NoClick, 0.1f, 0.1f);
  b.ShowAtEngine = true;  // never honoured outside the development editor: no second evaluation
  for (const Case& c : cases) {
    gui->AllButtons[0].ShowOnPlatform = c.filter;
    // The platform number is also the column in shown: filter NotMobile hides the row on 1 and 2
    // and shows it on 0 and 3.
    for (int p = 0; p < 4; ++p) {
      GameStat::DetectedPlatform = p;
      EXPECT_EQ(ProcessedRows(), c.shown[p] ? 1 : 0) << static_cast<int>(c.filter) << " on " << p;
    }
  }
}

TEST_F(Table, DesignsQueueTheirFrames) {
  Buttons& stripe = AddRow(ModeButton::NoClick, 0.2f, 0.1f, 0.3f, 0.1f);
  Buttons& none = AddRow(ModeButton::NoClick, 0.2f, 0.3f, 0, 0.1f);  // no width: no stripe
  none.UsingDesign = Design::ThreeStripes;
  Buttons& button = AddRow(ModeButton::NoClick, 0.4f, 0.5f);
  button.UsingDesign = Design::Button;
  (void)stripe;
  // Two of three rows count, since the one without width queues nothing.
  EXPECT_EQ(ProcessedRows(), 2);
  // Slot 199 took the last row (the button frame), slot 198 the stripe.
  EXPECT_EQ(GLBox::QueueElements[199], GLBox::ButtonE);
  EXPECT_FLOAT_EQ(GLBox::ElementPosition[199].y, 0.35f);
  EXPECT_EQ(GLBox::QueueElements[198], GLBox::LineE);
  // The queue measures y from the bottom: a top edge at 0.1 becomes 1 - 0.1 = 0.9, and the height
  // runs down from there as -0.1.
  EXPECT_FLOAT_EQ(GLBox::ElementPosition[198].y, 0.9f);
  EXPECT_FLOAT_EQ(GLBox::ElementSize[198].y, -0.1f);
}

// Rows run from the last to the first, so a page change at row 50 already hides the lower rows of the
// old page and shows those of the new one in the same pass.
TEST_F(Table, APressAtRowFiftyTurnsTheLowerRowsInTheSamePass) {
  gui->AllButtons.resize(60);
  for (int i = 0; i < 60; ++i) {
    Buttons& b = gui->AllButtons[i];
    b.Mode = ModeButton::ChangeMenState;
    // The x position carries the row number, row 37 lying at 0.37, so the test can tell from the
    // queued stripes which rows ran. The small size keeps these rows away from the click.
    b.Position = {0.01f * static_cast<float>(i), 0.02f};
    b.Size = {0.005f, 0.01f};
    b.ShowOnMenState = i % 2 == 0 ? 0 : 1;  // even rows page 0, odd rows page 1
  }
  Buttons& go = gui->AllButtons[50];
  // Covers 0.5 to 0.6 both ways, with the click at 0.55 in its middle. Its x is still 0.01 * 50,
  // so it decodes like the others.
  go.Position = {0.5f, 0.5f};
  go.Size = {0.1f, 0.1f};
  go.SetMenState = 1;

  Frame();  // lays the page out
  const float x = 0.55f * 1280, y = 0.55f * 720;
  rec.events = {guitest::Down(x, y), guitest::Up(x, y)};
  std::vector<std::vector<int>> rowsPerPass;
  passes->Run([&] {
    GLBox::Reset();
    gui->InitRect();
    gui->EvaluateButtons();
    std::vector<int> rows;
    // From the top slot down, this is the order in which the rows were handled; x times 100,
    // rounded, gives back the row number.
    for (int s = GLBox::kSlots - 1; s >= 0; --s)
      if (GLBox::QueueElements[s] == GLBox::LineE)
        rows.push_back(static_cast<int>(std::lround(GLBox::ElementPosition[s].x * 100)));
    rowsPerPass.push_back(rows);
  });
  ASSERT_EQ(rowsPerPass.size(), 4u);  // layout, down, up, repaint
  EXPECT_EQ(GameStat::MenState, 1);
  // The pass of the release, not of the button going down, is the one that changes the page.
  const std::vector<int>& press = rowsPerPass[2];
  // Page 0 down to row 50, then page 1 below it.
  std::vector<int> expected;
  // Rows 58 to 50 are five even ones, handled before the change. Rows 49 to 1 are twenty-five odd
  // ones, tested against the new page.
  for (int i = 58; i >= 50; i -= 2) expected.push_back(i);
  for (int i = 49; i >= 1; i -= 2) expected.push_back(i);
  EXPECT_EQ(press, expected);
  // The odd rows above 50 were passed by before the change and appear now: 30 of the 60 rows
  // belong to page 1.
  EXPECT_EQ(rowsPerPass[3].size(), 30u);  // the repaint shows page 1 only
}

TEST_F(Table, SetButtonTextReplacesALineCaptionInBothLanguages) {
  Buttons& b = AddRow(ModeButton::NoClick, 0.1f, 0.1f);
  b.TextLine = 9102;
  Frame();
  EXPECT_NE(TextCall(Lang::Translate(9102)), nullptr);
  // The fixed text replaces the line number, which becomes -1, so there is nothing left to
  // translate and both languages show 42.
  AllGUI::SetButtonText("42", 0);
  for (int lang : {0, 1}) {
    GameStat::Language = lang;
    Frame();
    EXPECT_NE(TextCall("42"), nullptr) << lang;
  }
  EXPECT_EQ(gui->AllButtons[0].TextLine, -1);
  AllGUI::SetButtonText("ignored", 7);  // no such row: nothing happens
}

}  // namespace
