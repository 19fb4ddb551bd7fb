#include "UiFixture.h"

using namespace uitest;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_FLOAT_EQ(r.x, x) << what;
  EXPECT_FLOAT_EQ(r.y, y) << what;
  EXPECT_FLOAT_EQ(r.width, w) << what;
  EXPECT_FLOAT_EQ(r.height, h) << what;
}

TEST_F(Ui, LayoutAt1280x720) {
  Frame();
  const auto& A = gui->AllRects;
  ExpectRect(A[21], 64, 648, 1152, 72, "message line");
  ExpectRect(A[15], 640, 360, 128, 108, "touch scan caption");
  ExpectRect(A[30], 640 + 12.8f, 360, 256, 36, "scan caption");
  ExpectRect(A[17], 1280 - 216, 288, 216, 432, "portrait");
  ExpectRect(A[34], 640 - 216, 7.2f, 432, 432, "slide picture");
  ExpectRect(A[14], 0.65f * 1280, 396, 128, 108, "touch key 5");
  ExpectRect(gui->InventLines[0], 64, 72, 128, 288, "scroll up");
  ExpectRect(gui->InventLines[9], 64, 360, 128, 288, "scroll down");
  // Row i sits i twentieths of the height below the first.
  ExpectRect(gui->InventLines[3], 192, 108 + 144, 640, 36, "row 3 name");
  ExpectRect(gui->InventLinesA[8], 896, 288 + 144, 256, 36, "row 8 action");
  ExpectRect(gui->InventLinesC[1], 640, 36 + 144, 0.33f * 1280, 36, "row 1 count");
  EXPECT_EQ(gui->Texts[4].fontSize, 36);
  EXPECT_EQ(gui->Texts[5].fontSize, 21);  // 21.6 truncated
  EXPECT_EQ(AllGUI::ScreenX, 1280);
  EXPECT_EQ(AllGUI::ScreenY, 720);
}

TEST_F(Ui, OddSizesTruncateTheHalvesAndFollowTheScreenEveryPass) {
  rec.screen = {1281, 721};
  Frame();
  EXPECT_FLOAT_EQ(gui->AllRects[15].x, 640);
  EXPECT_FLOAT_EQ(gui->AllRects[15].y, 360);
  EXPECT_FLOAT_EQ(gui->AllRects[30].y, 360);
  EXPECT_FLOAT_EQ(gui->AllRects[34].x, 640 - 0.3f * 721);
  rec.screen = {1920, 1080};
  Frame();
  EXPECT_FLOAT_EQ(gui->AllRects[21].y, 972);
  EXPECT_EQ(gui->Texts[4].fontSize, 54);
}

TEST_F(Ui, RowRectanglesFollowPositionAndSize) {
  AddRow(ModeButton::NoClick, 0.25f, 0.5f, 0.5f, 0.1f);
  Frame();
  ExpectRect(gui->AllButtons[0].CalculatedRect, 320, 360, 640, 72, "row");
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
    auto clear = [](const Rect& a, const Rect& b) {
      return a.y + a.height <= b.y + 0.5f || b.y + b.height <= a.y + 0.5f || a.x + a.width <= b.x + 0.5f ||
             b.x + b.width <= a.x + 0.5f;
    };
    for (int i = 4; i <= 9; ++i)
      for (int j = i + 1; j <= 9; ++j) EXPECT_TRUE(clear(A[i], A[j])) << i << " and " << j << ": " << line;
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
