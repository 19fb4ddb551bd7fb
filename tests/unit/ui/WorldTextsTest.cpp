#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Render.h"
#include "engine/render/TextMesh.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"
#include "game/core/TarnelCore.h"
#include "game/ui/GameUi.h"
#include "game/ui/IIIDText.h"
#include "game/ui/LEDClock.h"
#include "game/ui/StatsControl.h"

using namespace engine;

namespace {

class WorldTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGameUiTypes();
    Engine::InstallScene(new Scene("Level"));
    Random::InitState(1);
    GameStat::ConvState = 0;
    GameStat::PlayerHP = 100;
    GameStat::CoinsTotal.fill(0);
    TarnelCore::Item.fill(0);
    Lang::LinesInit = true;  // the story table is what the test puts in it
  }
  void TearDown() override {
    Engine::InstallScene(nullptr);
    Lang::Reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(1.0f / 60);
  }
  static TextMesh* Text(const char* name) {
    return GameObject::Create(name)->AddComponent<TextMesh>();
  }
  // An indicator writing to a text on an object of its own.
  static StatsControl* Indicator(ModeIW what, ModeI mode, int id = 0) {
    auto* s = GameObject::Create("Indicator")->AddComponent<StatsControl>();
    s->WhatToSHow = what;
    s->IndicatorMode = mode;
    s->ID = id;
    s->TextObject = Text("Readout");
    return s;
  }
  static bool Shown(const StatsControl* s) { return s->TextObject->gameObject()->activeSelf(); }
};

TEST_F(WorldTexts, TextsTakeLinesBreaksAndRefreshesAndHideOutsideTheirConversation) {
  Lang::AllTexts[4321] = "Ration store\\nlevel B";
  struct Case {
    const char* what;
    int textId;
    const char* thisText;
    int showAt;
    bool external;
    std::string expected;
  } cases[] = {
      {"a story line with a backslash-n", 4321, "", -1, false, "Ration store\nlevel B"},
      {"a fixed text", -1, "Gate\\n2", -1, false, "Gate\n2"},
      {"on another text mesh", -1, "Far", -1, true, "Far"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextMesh* own = Text("Own");
    TextMesh* far = Text("Far");
    auto* t = own->gameObject()->AddComponent<IIIDText>();
    t->TextID = c.textId;
    t->ThisText = c.thisText;
    t->ShowAtConvState = c.showAt;
    if (c.external) t->ExternalText = far;
    Frames(1);
    EXPECT_EQ((c.external ? far : own)->text, c.expected);
    if (c.external) {
      EXPECT_EQ(own->text, "");
    }
  }
  // The story's refresh, a text or a number, through the named message.
  TextMesh* readout = Text("D20");
  readout->gameObject()->AddComponent<IIIDText>()->ShowAtConvState = -1;
  Frames(1);
  readout->gameObject()->SendMessage("Refresh", std::string("Air 21%\\nWater 64%"), true);
  EXPECT_EQ(readout->text, "Air 21%\nWater 64%");
  readout->gameObject()->SendMessage("Refresh", 17, true);
  EXPECT_EQ(readout->text, "17");
  // Shown in no conversation by default: blank while one runs, back when it ends.
  TextMesh* notice = Text("Notice");
  notice->gameObject()->AddComponent<IIIDText>()->ThisText = "Keep out";
  Frames(1);
  EXPECT_EQ(notice->text, "Keep out");
  GameStat::ConvState = 2;
  Frames(1);
  EXPECT_EQ(notice->text, " ");
  GameStat::ConvState = 0;
  Frames(1);
  EXPECT_EQ(notice->text, "Keep out");
}

TEST_F(WorldTexts, HealthReadsInSevenDigitsThenHP) {
  struct Case {
    float hp;
    const char* text;
  } cases[] = {{100, "100HP"}, {72.5f, "72.5HP"}, {0, "0HP"}, {33.333333f, "33.33333HP"}, {-4, "-4HP"}};
  for (const Case& c : cases) EXPECT_EQ(StatsControl::HealthText(c.hp), c.text) << c.hp;
}

TEST_F(WorldTexts, ShowWhenChangedShowsTwoHundredFramesAfterAChange) {
  TarnelCore::Item[5] = 3;
  StatsControl* hp = Indicator(ModeIW::HP, ModeI::ShowWhenChanged);
  StatsControl* item = Indicator(ModeIW::Item, ModeI::ShowWhenChanged, 5);
  StatsControl* coins = Indicator(ModeIW::Coins, ModeI::ShowWhenChanged, 2);
  Frames(2);  // the first refresh is on the second frame
  EXPECT_EQ(hp->TextObject->text, "100HP");
  EXPECT_TRUE(Shown(hp));  // its first value counts as a change
  EXPECT_FALSE(Shown(item));
  EXPECT_FALSE(Shown(coins));
  Frames(199);
  EXPECT_TRUE(Shown(hp));
  Frames(2);
  EXPECT_FALSE(Shown(hp));

  TarnelCore::Item[5] = 4;
  int shownFrames = 0, firstShown = -1;
  for (int f = 0; f < 400; ++f) {
    Frames(1);
    if (Shown(item)) {
      if (firstShown < 0) firstShown = f;
      ++shownFrames;
    }
  }
  EXPECT_EQ(item->TextObject->text, "= 4");
  EXPECT_LE(firstShown, 11);  // the next refresh, at most 11 frames on
  EXPECT_EQ(shownFrames, 200);
  EXPECT_FALSE(Shown(coins));
  // A text sent to it is a change too.
  coins->ExtText("Paid");
  EXPECT_EQ(coins->TextObject->text, "Paid");
  Frames(1);
  EXPECT_TRUE(Shown(coins));
}

TEST_F(WorldTexts, BlinkHidesTenFramesAtATimeAndNeverItsOwnObject) {
  StatsControl* hp = Indicator(ModeIW::HP, ModeI::Blink);
  // Lengths of the hidden runs and of the shown gaps between them.
  std::vector<int> hides, gaps;
  bool was = true;
  for (int f = 0; f < 5000; ++f) {
    Frames(1);
    const bool shown = Shown(hp);
    std::vector<int>& runs = shown ? gaps : hides;
    if (shown != was || runs.empty()) runs.push_back(0);
    ++runs.back();
    was = shown;
  }
  ASSERT_GE(hides.size(), 4u);
  // Hidden from the start, and again when the first value arrives on the second frame: 12 frames.
  EXPECT_EQ(hides[0], 12);
  for (size_t i = 1; i + 1 < hides.size(); ++i) EXPECT_GE(hides[i], 10) << i;
  for (size_t i = 0; i + 1 < gaps.size(); ++i) EXPECT_LE(gaps[i], 1000) << i;
  // A text mesh on the indicator's own object is written but never switched off.
  auto* own = GameObject::Create("Self");
  auto* self = own->AddComponent<StatsControl>();
  self->TextObject = own->AddComponent<TextMesh>();
  Frames(30);
  EXPECT_TRUE(own->activeSelf());
  EXPECT_EQ(self->TextObject->text, "100HP");
}

TEST_F(WorldTexts, LedClockShowsTheTimeAndBlinksItsColon) {
  auto* clock = GameObject::Create("Clock")->AddComponent<LEDClock>();
  LEDClock::Segments* lit[4] = {&clock->LEDDigit_1On, &clock->LEDDigit_2On, &clock->LEDDigit_3On,
                                &clock->LEDDigit_4On};
  LEDClock::Segments* unlit[4] = {&clock->LEDDigit_1Off, &clock->LEDDigit_2Off, &clock->LEDDigit_3Off,
                                  &clock->LEDDigit_4Off};
  for (int d = 0; d < 4; ++d)
    for (int s = 0; s < 7; ++s) {
      (*lit[d])[s] = GameObject::Create("On");
      (*unlit[d])[s] = GameObject::Create("Off");
    }
  clock->DotsOn = GameObject::Create("DotsOn");
  clock->DotsOff = GameObject::Create("DotsOff");
  // The digit a set of lit segments reads as, -1 when it is none of them or a segment is both.
  auto digit = [&](int d) {
    int mask = 0;
    for (int s = 0; s < 7; ++s) {
      const bool on = (*lit[d])[s]->activeSelf();
      if (on == (*unlit[d])[s]->activeSelf()) return -2;
      mask |= on << s;
    }
    for (int v = 0; v < 10; ++v) {
      int m = 0;
      for (int s = 0; s < 7; ++s) m |= LEDClock::Lit(v, s) << s;
      if (m == mask) return v;
    }
    return mask == 0 ? -1 : -3;
  };
  struct Case {
    int hour, minute;
    int digits[4];
  } cases[] = {{7, 5, {0, 7, 0, 5}}, {23, 58, {2, 3, 5, 8}}, {23, 59, {2, 3, 5, 9}}, {0, 0, {0, 0, 0, 0}}};
  bool colon = true;  // the colon objects start lit
  for (const Case& c : cases) {
    GameStat::Hour = c.hour;
    GameStat::CurMinutes = c.minute;
    Frames(1);
    for (int d = 0; d < 4; ++d) EXPECT_EQ(digit(d), c.digits[d]) << c.hour << ":" << c.minute << " digit " << d;
    colon = !colon;
    EXPECT_EQ(clock->DotsOn->activeSelf(), colon);
    EXPECT_EQ(clock->DotsOff->activeSelf(), !colon);
  }
  // Within the minute nothing changes, the colon included.
  Frames(3);
  EXPECT_EQ(clock->DotsOn->activeSelf(), colon);
  // The segment table: 8 lights all, 1 the two right ones, 9 has no bottom bar; out of range lights none.
  int eight = 0, one = 0, none = 0;
  for (int s = 0; s < 7; ++s) {
    eight += LEDClock::Lit(8, s);
    one += LEDClock::Lit(1, s);
    none += LEDClock::Lit(10, s) + LEDClock::Lit(-1, s);
  }
  EXPECT_EQ(eight, 7);
  EXPECT_EQ(one, 2);
  EXPECT_EQ(none, 0);
  EXPECT_FALSE(LEDClock::Lit(9, 0));
}

}  // namespace
