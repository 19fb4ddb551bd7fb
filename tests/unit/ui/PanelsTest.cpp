/*
 * Runs the interface through whole frames of passes and checks what it draws, where, and how it
 * changes the game state. A typical test sets static game fields, calls Frame or Click, then
 * searches the recorded draw calls by their text. Those calls are cleared at the start of a frame,
 * so a lookup sees the latest frame alone. Small probe components record the handlers that dialog
 * answers and item actions reach. Tests that install object pointers or hooks set them back to
 * null at the end, because these are static and outlive the scene.
 */
#include "UiFixture.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Texture.h"
#include "game/ui/UiHooks.h"
#include "engine/core/EngineStats.h"
#include "game/ui/FrameReadout.h"

using namespace uitest;

namespace {

// Takes the place of the dialog's respond object and keeps the answer numbers in order of arrival,
// so a test can detect a wrong number as well as a repeated call.
class Answers : public Component {
  TARNEL_COMPONENT(Answers, Component)
 public:
  std::vector<int> got;
  void CheckPa(int n) { got.push_back(n); }
};
void Answers::Reflect(TypeBuilder<Answers>& t) {
  t.Handler("CheckPa", &Answers::CheckPa);
}
TARNEL_IMPLEMENT(Answers, "UiAnswers")

class UseProbe : public Component {
  // Counts uses of an inventory item. The handler name registered below must match the text a test
  // puts in the item's ActionCall.
  TARNEL_COMPONENT(UseProbe, Component)
 public:
  int drinks = 0;
  void Drink() { ++drinks; }
};
void UseProbe::Reflect(TypeBuilder<UseProbe>& t) {
  t.Handler("Drink", &UseProbe::Drink);
}
TARNEL_IMPLEMENT(UseProbe, "UiUseProbe")

TEST_F(Ui, TheFrameReadoutShowsTheEngineFiguresInTheTopRightCorner) {
  auto* readout = gui->gameObject()->AddComponent<FrameReadout>();
  auto t = std::chrono::steady_clock::time_point{};
  // The inclusive bound gives kWindow + 1 frame starts and so kWindow intervals of 25 ms, which is
  // 1000 / 25 = 40 frames a second.
  for (int i = 0; i <= EngineStats::kWindow; ++i, t += std::chrono::milliseconds(25)) EngineStats::FrameStarted(t);
  EngineStats::SetDraws(37);
  const std::string lines = FrameReadout::Lines(40, 25, 37);
  for (const char* figure : {" 40\n", " 25.0\n", " 37"}) EXPECT_NE(lines.find(figure), std::string::npos) << lines;
  for (bool shown : {false, true}) {
    readout->shown = shown;
    rec.calls.clear();
    // Frame would run the main interface instead, so the readout gets its own passes and the
    // recorded calls are cleared by hand.
    passes->Run([&] { readout->OnGUI(); });
    const DrawCall* c = TextCall(lines);
    ASSERT_EQ(c != nullptr, shown) << "drawn only while shown";
    if (c) {
      EXPECT_TRUE(c->rect.x > 640 && c->rect.y < 100) << "top right";
    }
  }
}

TEST_F(Ui, MessageLineRestartsAndRunsOutByFrameTime) {
  GameStat::ShowMsg("first");
  for (int i = 0; i < 90; ++i) Frame();  // 3 s at two passes a frame
  GameStat::ShowMsg("second");
  Frame();
  const DrawCall* c = TextCall("second");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(Inside(c->rect, gui->AllRects[21]));
  EXPECT_EQ(TextCall("first"), nullptr);
  // Both passes of a frame take 1/60 s off the timer. A restart at 10 leaves about 9.967 after one
  // frame; had the first message's time carried on, about 6.967 would be left.
  EXPECT_NEAR(GameStat::MessageTimer, 10 - 2.0f / 60, 1e-4);
  GameStat::ShowTip("tip");
  Frame();
  ASSERT_NE(TextCall("tip"), nullptr);
  EXPECT_TRUE(Inside(TextCall("tip")->rect, gui->AllRects[31]));
  GameStat::ConvState = 1;  // a conversation hides both
  Frame();
  EXPECT_EQ(TextCall("second"), nullptr);
  EXPECT_EQ(TextCall("tip"), nullptr);
}

// The menu's rows reach down into the message line's band: there the line shows at the top, clear of them.
TEST_F(Ui, TheMenuShowsItsMessagesAtTheTop) {
  gui->EscapeIsBack = true;
  GameStat::ShowMsg("Not enough influence");
  Frame();
  const DrawCall* c = TextCall("Not enough influence");
  ASSERT_NE(c, nullptr);
  EXPECT_GE(c->rect.y, 0);
  // At a screen height of 720 the message must end above 108 pixels.
  EXPECT_LT(c->rect.y + c->rect.height, 0.15f * static_cast<float>(AllGUI::ScreenY));
  gui->EscapeIsBack = false;
}

// A message too long for one line wraps; near the bottom edge it grows upwards, so all of it is seen.
TEST_F(Ui, AWrappedMessageStaysOnTheScreen) {
  std::string line;
  for (int i = 0; i < 12; ++i) line += "a story line of many words ";
  GameStat::ShowMsg(line);
  Frame();
  const DrawCall* c = TextCall(line);
  ASSERT_NE(c, nullptr);
  // Box 21 is the one-line message box, so a greater height proves the wrap, and the next checks
  // prove that the extra lines went upwards.
  EXPECT_GT(c->rect.height, gui->AllRects[21].height) << "it wraps";
  EXPECT_LE(c->rect.y + c->rect.height, static_cast<float>(AllGUI::ScreenY) + 0.5f);
  EXPECT_GE(c->rect.y, 0);
}

TEST_F(Ui, ThirstAndHungerWarningsBelowSixty) {
  GameObject* player = GameObject::Create("FPSController");
  TarnelCore::Player = player;
  const std::string thirst = Lang::TranslateCons(37), hunger = Lang::TranslateCons(54);
  // The limit is strict: 59.9 warns and exactly 60 does not. The two rows swap the low value, so
  // each warning is also seen to depend on its own figure.
  for (auto [water, food, t, h] : {std::tuple{59.9f, 100.f, true, false}, {60.f, 59.f, false, true}}) {
    GameStat::PlayerWater = water;
    GameStat::PlayerFood = food;
    Frame();
    EXPECT_EQ(TextCall(thirst) != nullptr, t) << water;
    EXPECT_EQ(TextCall(hunger) != nullptr, h) << food;
  }
  // Food is still 59 here, so the missing player alone must silence the warning.
  TarnelCore::Player = nullptr;
  Frame();
  EXPECT_EQ(TextCall(hunger), nullptr) << "no player, no warning";
}

TEST_F(Ui, HitMaskFlashesAndFadesInAboutFiveSeconds) {
  auto image = Texture::FromPixels(1, 1, {255, 0, 0, 255});
  gui->HitMasks[0].Image = image;
  gui->HitMasks[0].ShowTime = 1;
  gui->HitMasks[1].ShowTime = 1;  // no picture: only takes its request
  // A 1 requests a flash. The interface clears the request when it takes it, even for a mask that
  // has no picture to draw.
  GameStat::ShowingMasks[0] = GameStat::ShowingMasks[1] = 1;
  Frame();
  EXPECT_EQ(GameStat::ShowingMasks[1], 0);
  float firstAlpha = -1;
  for (const DrawCall& c : rec.calls)
    if (c.kind == DrawCall::kTexture && c.texture == image.get()) firstAlpha = c.color.a;
  // The strength falls by 0.2 a second, so the layout pass has taken 0.2 / 60 and the repaint
  // draws at about 0.9967.
  EXPECT_NEAR(firstAlpha, 1 - 0.2f / 60, 1e-4) << "drawn in the repaint after the layout pass took its share";
  // Starts at 1 for the frame already run; the bound of 1000 keeps a mask that never fades from
  // hanging the test.
  int frames = 1;
  while (gui->HitMasks[0].ShowTimeNow > 0 && frames < 1000) Frame(), ++frames;
  // Fading from 1 at 0.2 / 60 a pass takes 300 passes, or 150 frames of two passes, which is 5 s.
  // The tolerance allows about one frame either way.
  EXPECT_NEAR(frames * 2.0f / 60, 5, 0.05);
  EXPECT_FLOAT_EQ(gui->HitMasks[1].ShowTimeNow, 1);
}

TEST_F(Ui, ScanCaptionByPlatformAndTheTouchThatInteracts) {
  GameStat::ScanObjectText = "Door";
  GameStat::ShowScanCoolDoown = 3;
  Frame();
  ASSERT_NE(TextCall("Door"), nullptr);
  EXPECT_TRUE(Inside(TextCall("Door")->rect, gui->AllRects[30]));
  // The counter goes down once a pass, not once a frame: 3 less the layout and repaint passes is
  // 1.
  EXPECT_EQ(GameStat::ShowScanCoolDoown, 1);
  GameStat::DetectedPlatform = 1;
  // Two passes' worth lasts for a single frame: the caption and the flag of its touch box show in
  // the next frame and are gone in the one after.
  GameStat::ShowScanCoolDoown = 2;
  Frame();
  ASSERT_NE(TextCall("Door"), nullptr);
  EXPECT_TRUE(Inside(TextCall("Door")->rect, gui->AllRects[15]));
  EXPECT_TRUE(gui->AllRectsFlags[15]);
  Frame();
  EXPECT_EQ(TextCall("Door"), nullptr);
  EXPECT_FALSE(gui->AllRectsFlags[15]);
}

TEST_F(Ui, DialogShowsValidAnswersInTheirPlacesAndSendsTheNumber) {
  auto* talker = GameObject::Create("Talker")->AddComponent<Answers>();
  GameStat::DialogRespondObject = talker->gameObject();
  GameStat::ConvState = 1;
  GameStat::DialogTexts[0] = "Who goes there?";
  GameStat::DialogTexts[1] = "A friend.";
  // The text "nan" marks an answer as absent. Its place stays empty and later answers keep their
  // number and box, so answer 3 is still in box 4 + 3 = 7.
  GameStat::DialogTexts[2] = "nan";
  GameStat::DialogTexts[3] = "Nobody.";
  GameStat::PlayerCanLeave = true;
  Frame();
  ASSERT_NE(TextCall("Who goes there?"), nullptr);
  EXPECT_EQ(TextCall("Who goes there?")->color, Color(0, 1, 0, 1));
  ASSERT_NE(TextCall("1. A friend."), nullptr);
  EXPECT_TRUE(Inside(TextCall("1. A friend.")->rect, gui->AllRects[5]));
  ASSERT_NE(TextCall("3. Nobody."), nullptr);
  EXPECT_TRUE(Inside(TextCall("3. Nobody.")->rect, gui->AllRects[7]));
  EXPECT_EQ(TextCall("2. nan"), nullptr);
  // Looking for "2. nan" alone would miss the answer drawn under another label, so no text but the
  // question may lie in box 6.
  for (const DrawCall& c : rec.calls) {
    if (c.kind == DrawCall::kText && c.text != "Who goes there?") {
      EXPECT_FALSE(Inside(c.rect, gui->AllRects[6])) << c.text;
    }
  }
  // Leaving is numbered 5 and sits in box 9, after the four answers; clicking it ends the
  // conversation.
  const std::string leave = "5. " + Lang::TranslateCons(14);
  EXPECT_NE(TextCall(leave), nullptr);
  Click(gui->AllRects[7]);
  EXPECT_EQ(talker->got, std::vector<int>{3});
  Click(gui->AllRects[9]);
  EXPECT_EQ(GameStat::ConvState, 0);
  GameStat::DialogRespondObject = nullptr;
}

TEST_F(Ui, TouchAnswerKeysDebounce) {
  auto* talker = GameObject::Create("Talker")->AddComponent<Answers>();
  GameStat::DialogRespondObject = talker->gameObject();
  GameStat::DetectedPlatform = 2;
  GameStat::ConvState = 1;
  GameStat::DialogTexts[1] = "Yes";
  Frame();
  ASSERT_NE(TextCall("1"), nullptr);
  EXPECT_TRUE(Inside(TextCall("1")->rect, gui->AllRects[10]));
  Click(gui->AllRects[10]);
  EXPECT_EQ(talker->got, std::vector<int>{1});
  EXPECT_GT(AllGUI::CoolDown, 0);
  // A long cool-down cannot run out within the passes of the next frame, so the press below surely
  // falls inside it.
  AllGUI::CoolDown = 10;
  Frame({guitest::Down(gui->AllRects[10].x + 5, gui->AllRects[10].y + 5),
         guitest::Up(gui->AllRects[10].x + 5, gui->AllRects[10].y + 5)});
  EXPECT_EQ(talker->got.size(), 1u) << "a press during the cool-down only restarts it";
  GameStat::DialogRespondObject = nullptr;
}

class Inv : public Ui {
 protected:
  // Gives item i the count 100 + i, which Counts turns back into i. This holds for n up to 100,
  // while the counts keep three digits and start with 1.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      auto& e = TarnelAssets::Inventory::AllItemsStatic[i];
      e.ItemID = 40 + i;
      e.NameTextLine = 9100;  // any line: rows are told apart by their counts
      e.ItemType = 0;
      TarnelCore::Item[40 + i] = 100 + i;
    }
    GameStat::InvState = 1;
  }
  // Returns the item indices of the visible rows in drawing order, read from the drawn counts:
  // "107" gives 7.
  std::vector<int> Counts() const {
    std::vector<int> out;
    for (const DrawCall& c : rec.calls)
      if (c.kind == DrawCall::kText && c.text.size() == 3 && c.text[0] == '1')
        out.push_back(std::stoi(c.text) - 100);
    return out;
  }
};

TEST_F(Inv, TenItemsShowEightAndScroll) {
  Fill(10);
  Frame();
  EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  ASSERT_NE(TextCall("\u25BC"), nullptr);
  EXPECT_EQ(TextCall("\u25B2"), nullptr);
  EXPECT_TRUE(Inside(TextCall("100")->rect, gui->InventLinesC[1]));
  EXPECT_TRUE(Inside(TextCall("107")->rect, gui->InventLinesC[8]));
  // One click on the lower arrow moves the list by one row, and the extra frame records it after
  // the move.
  Click(gui->InventLines[9]);
  Frame();
  EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_NE(TextCall("\u25B2"), nullptr);
  Click(gui->InventLines[0]);
  Frame();
  EXPECT_EQ(Counts().front(), 0);
}

TEST_F(Inv, TabsCountsAndActions) {
  Fill(3);
  auto& doc = TarnelAssets::Inventory::AllItemsStatic[1];
  doc.ItemType = 1;
  auto& water = TarnelAssets::Inventory::AllItemsStatic[2];
  water.ActionTextLine = 2104;
  water.ActionCall = "Drink";
  auto* script = GameObject::Create("Script")->AddComponent<UseProbe>();
  TarnelCore::ScriptObject = script->gameObject();
  Frame();
  EXPECT_EQ(Counts(), (std::vector<int>{0, 2}));
  EXPECT_NE(TextCall("\u25BC"), nullptr) << "two rows shown offer to scroll";
  // Visible rows close up over the hidden document, so item 2 stands in row 2. Its action is
  // called by name on the script object.
  Click(gui->InventLinesA[2]);
  EXPECT_EQ(script->drinks, 1);
  TarnelCore::Item[40] = 0;  // used up: gone in the next pass
  Frame();
  EXPECT_EQ(Counts(), (std::vector<int>{2}));
  EXPECT_EQ(TextCall("\u25BC"), nullptr) << "one row does not";
  // Box 27 switches to items of type 1, where the document hidden so far is the one row.
  Click(gui->AllRects[27]);
  Frame();
  EXPECT_EQ(Counts(), (std::vector<int>{1}));
  Click(gui->AllRects[25]);
  EXPECT_EQ(GameStat::InvState, 0);
  TarnelCore::ScriptObject = nullptr;
}

TEST_F(Ui, CaptionsOfVersionAndTime) {
  gui->ShowVer = true;
  Frame();
  EXPECT_NE(TextCall(Lang::TranslateCons(2) + engine::Platform::Version()), nullptr);
  gui->ShowVer = false;
  gui->ShowTime = true;
  GameStat::Day = 3;
  GameStat::Hour = 14;
  Frame();
  ASSERT_NE(TextCall("Day: 3, Hour: 14"), nullptr);
  EXPECT_TRUE(Inside(TextCall("Day: 3, Hour: 14")->rect, gui->AllRects[16]));
}

}  // namespace

namespace {

// Kept at file level, like g_pages, because the plain function and captureless lambda used as
// hooks cannot carry state of their own.
std::vector<UiSlide> g_slides;
// Returning false is how a hook reports that no slide exists at i; an empty list does so for every
// index, and out is then left unchanged.
bool SlideAt(int i, UiSlide& out) {
  if (i < 0 || i >= static_cast<int>(g_slides.size())) return false;
  out = g_slides[static_cast<size_t>(i)];
  return true;
}

int g_pages = 0;

// The panel shows the running show's slide and leaves the paging to the show; with no show it closes.
TEST_F(Ui, SlidePanelShowsTheSlideAndLetsTheShowTurnThePage) {
  g_slides.assign(2, UiSlide{});
  g_slides[1].TextID = 9106;
  UiHooks::SlideAt = &SlideAt;
  UiHooks::NextSlide = [] { ++g_pages; };
  GameStat::MenState = -3;
  // Picks slide 1, the one given a text above, so drawing slide 0 by mistake would fail the
  // lookup.
  GameStat::ShowEndingFrames = 1;
  Frame();
  ASSERT_NE(TextCall(Lang::Translate(9106)), nullptr);
  EXPECT_TRUE(Inside(TextCall(Lang::Translate(9106))->rect, gui->AllRects[4]));
  Click(gui->AllRects[33]);
  EXPECT_EQ(g_pages, 1);
  EXPECT_EQ(GameStat::MenState, -3);
  // With no slides SlideAt fails, so the same click must close the panel and leave the page count
  // at 1.
  g_slides.clear();
  Click(gui->AllRects[33]);
  EXPECT_EQ(g_pages, 1);
  EXPECT_EQ(GameStat::MenState, 0);
  UiHooks::SlideAt = nullptr;
  UiHooks::NextSlide = nullptr;
}

TEST_F(Ui, CrosshairOnlyWhilePlaying) {
  struct Case {
    bool fps;
    int time, inv, conv, men;
    bool shown;
    bool menu = false;  // the menu level, left from a game with FPSGame still set
  };
  // The first row is the plain playing state. The hidden rows each change one field of it, so a
  // failure points to one condition; state -1 still shows the crosshair while -2 hides it.
  const Case cases[] = {{true, 1, 0, 0, 0, true},  {true, 1, 0, 0, -1, true}, {false, 1, 0, 0, 0, false},
                        {true, 0, 0, 0, 0, false}, {true, 1, 1, 0, 0, false}, {true, 1, 0, 2, 0, false},
                        {true, 1, 0, 0, -2, false}, {true, 1, 0, 0, 0, false, true}};
  for (const Case& c : cases) {
    gui->EscapeIsBack = c.menu;
    GameStat::FPSGame = c.fps;
    GameStat::TimeStat = c.time;
    GameStat::InvState = c.inv;
    GameStat::ConvState = c.conv;
    GameStat::MenState = c.men;
    Frame();
    // The crosshair is recognised by its dot: opaque black vertices with the left edge at x =
    // 0.499.
    bool dot = false;
    for (const DrawCall& d : rec.calls)
      for (const UnitVertex& v : d.vertices)
        dot |= v.color == Color(0, 0, 0, 1) && std::abs(v.position.x - 0.499f) < 1e-6f;
    EXPECT_EQ(dot, c.shown) << c.fps << c.time << c.inv << c.conv << c.men << c.menu;
  }
  GameStat::FPSGame = false;
  GameStat::TimeStat = 0;
}

TEST_F(Ui, EffectsFollowThePlatformOnTheFirstFrame) {
  GameObject* cam = GameObject::Create("MainCamera");
  TarnelCore::PlayerCamera = cam->AddComponent<Camera>();
  auto* fx = cam->AddComponent<PostProcessing>();
  // The expected value alternates, so each Start after the first has to change the setting and
  // cannot pass on what the previous platform left.
  for (auto [platform, on] : {std::pair{1, false}, {0, true}, {2, false}, {3, true}}) {
    GameStat::DetectedPlatform = platform;
    gui->Start();
    EXPECT_EQ(fx->enabled(), on) << platform;
  }
  TarnelCore::PlayerCamera = nullptr;
}

}  // namespace
