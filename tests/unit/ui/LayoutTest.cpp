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
