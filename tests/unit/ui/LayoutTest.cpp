#include "UiFixture.h"

using namespace uitest;

namespace {

bool Clear(const Rect& a, const Rect& b) {
  return a.y + a.height <= b.y + 0.5f || b.y + b.height <= a.y + 0.5f || a.x + a.width <= b.x + 0.5f ||
         b.x + b.width <= a.x + 0.5f;
}

// The interface laid out for one screen size: every box it draws lies on the screen, the boxes shown
// together stay clear of each other, and one line of each box's text fits its height. The same interface
// follows a change of size at its next pass. (An open dialog lays its boxes out around their texts:
// TextFit below.)
class Layout : public Ui, public ::testing::WithParamInterface<Vector2> {
 protected:
  struct Named {
    std::string what;
    Rect box;
  };
  std::vector<Named> Boxes() const {
    std::vector<Named> all;
    for (int i = 4; i <= 34; ++i)
      if (i != 18 && i != 28) all.push_back({"box " + std::to_string(i), gui->AllRects[i]});
    for (int i = 0; i < 10; ++i) {
      all.push_back({"inventory line " + std::to_string(i), gui->InventLines[i]});
      if (i == 0 || i == 9) continue;  // the scroll arrows have no action or count
      all.push_back({"inventory action " + std::to_string(i), gui->InventLinesA[i]});
      all.push_back({"inventory count " + std::to_string(i), gui->InventLinesC[i]});
    }
    return all;
  }
  void ExpectLaidOutFor(const Vector2 screen) {
    const Rect whole(0, 0, screen.x, screen.y);
    for (const Named& n : Boxes()) {
      EXPECT_TRUE(Inside(n.box, whole)) << n.what << " at " << screen.x << " x " << screen.y;
      EXPECT_TRUE(n.box.width > 0 && n.box.height > 0) << n.what;
    }
    const auto& A = gui->AllRects;
    auto range = [](const auto& boxes, int from, int to) {
      std::vector<Rect> out;
      for (int i = from; i <= to; ++i) out.push_back(boxes[static_cast<size_t>(i)]);
      return out;
    };
    std::vector<Rect> scrollAndNames = range(gui->InventLines, 0, 9);
    const struct {
      const char* what;
      std::vector<Rect> boxes;
    } together[] = {
        {"touch keys", range(A, 10, 14)},
        {"menu panel buttons", range(A, 22, 25)},
        {"inventory scroll arrows and names", scrollAndNames},
        {"inventory actions", range(gui->InventLinesA, 1, 8)},
        {"inventory counts", range(gui->InventLinesC, 1, 8)},
    };
    for (const auto& g : together)
      for (size_t i = 0; i < g.boxes.size(); ++i)
        for (size_t j = i + 1; j < g.boxes.size(); ++j)
          EXPECT_TRUE(Clear(g.boxes[i], g.boxes[j])) << g.what << " " << i << " and " << j;
    const struct {
      const char* what;
      int style;
      Rect box;
    } lines[] = {{"message line", 4, A[21]}, {"dialog text", 2, A[4]}, {"dialog answer", 6, A[5]}};
    for (const auto& l : lines)
      EXPECT_LE(gui->Texts[l.style].CalcHeight("Ag", l.box.width), l.box.height + 0.5f) << l.what;
    EXPECT_FLOAT_EQ(A[21].y + A[21].height, screen.y) << "the message line runs along the bottom";
  }
};

TEST_P(Layout, BoxesStayOnTheScreenApartAndHoldTheirText) {
  rec.screen = GetParam();
  Frame();
  ExpectLaidOutFor(GetParam());
  EXPECT_EQ(AllGUI::ScreenX, static_cast<int>(GetParam().x));
  EXPECT_EQ(AllGUI::ScreenY, static_cast<int>(GetParam().y));
  const Vector2 other = GetParam().x > 1500 ? Vector2(1281, 721) : Vector2(2560, 1440);
  rec.screen = other;
  Frame();
  ExpectLaidOutFor(other);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, Layout, ::testing::Values(Vector2(1280, 720), Vector2(1920, 1080)));

TEST_F(Ui, RowRectanglesFollowPositionAndSize) {
  AddRow(ModeButton::NoClick, 0.25f, 0.5f, 0.5f, 0.1f);
  Frame();
  const Rect& r = gui->AllButtons[0].CalculatedRect;
  EXPECT_FLOAT_EQ(r.x, 320);
  EXPECT_FLOAT_EQ(r.y, 360);
  EXPECT_FLOAT_EQ(r.width, 640);
  EXPECT_FLOAT_EQ(r.height, 72);
}

TEST_F(Ui, SetFontSizeKeepsTheSizeWhenTheProductIsNotPositive) {
  Frame();
  gui->SetFontSize(0.5f, 8);
  EXPECT_EQ(gui->Texts[8].fontSize, 360);
  gui->SetFontSize(0, 8);
  EXPECT_EQ(gui->Texts[8].fontSize, 360);
  gui->SetFontSize(-1, 8);
  EXPECT_EQ(gui->Texts[8].fontSize, 360);
}

}  // namespace

// Every long line of both text files, in both languages and at both screen sizes, as the dialog's main
// text with long answers and as a message: each box is as tall as its wrapped lines, on the screen, and
// clear of the boxes beside it.
class TextFit : public Ui, public ::testing::WithParamInterface<std::tuple<int, Vector2>> {};

TEST_P(TextFit, LongLinesStayInsideTheirBoxes) {
  const auto [language, screen] = GetParam();
  rec.screen = screen;
  GameStat::Language = language;
  Lang::Reset();
  std::vector<std::string> lines;
  for (int n = 0; n < Lang::kTableSize; ++n) {
    if (const std::string& s = Lang::Translate(n); s.size() > 60) lines.push_back(s);
    if (const std::string& s = Lang::TranslateCons(n); s.size() > 40) lines.push_back(s);
  }
  ASSERT_GT(lines.size(), 5u);
  const Rect whole(0, 0, screen.x, screen.y);
  auto& A = gui->AllRects;
  for (const std::string& line : lines) {
    GameStat::DialogTexts.fill("");
    GameStat::DialogTexts[0] = line;
    for (int n = 1; n <= 4; ++n) GameStat::DialogTexts[static_cast<size_t>(n)] = line;
    GameStat::PlayerCanLeave = true;
    GameStat::ConvState = 1;
    Frame();
    for (int i = 4; i <= 8; ++i) {
      const auto& style = gui->Texts[i == 4 ? 2 : 6];
      const std::string text = i == 4 ? line : AllGUI::AnswerLabel(i - 4);
      EXPECT_GE(A[i].height + 0.5f, style.CalcHeight(text, A[i].width)) << i << ": " << line;
      EXPECT_TRUE(Inside(A[i], whole)) << i << ": " << line;
    }
    for (int i = 4; i <= 9; ++i)
      for (int j = i + 1; j <= 9; ++j) EXPECT_TRUE(Clear(A[i], A[j])) << i << " and " << j << ": " << line;
    GameStat::ConvState = 0;
    GameStat::ShowMsg(line);
    Frame();
    const DrawCall* msg = TextCall(line);
    ASSERT_NE(msg, nullptr) << line;
    EXPECT_TRUE(Inside(msg->rect, whole)) << line;
    EXPECT_GE(msg->rect.height + 0.5f, gui->Texts[4].CalcHeight(line, msg->rect.width)) << line;
    GameStat::MessageTimer = 0;
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguagesBothSizes, TextFit,
                         ::testing::Combine(::testing::Values(0, 1),
                                            ::testing::Values(Vector2(1280, 720), Vector2(1920, 1080))));
