/*
 * Lays out the interface, styles its text and decides which rows of a data-driven button table
 * appear. InitRect turns fractions of the screen into pixel boxes and font sizes; SetTexts clears
 * the styles, so it has to come before the calls that fill them. EvaluateButtons filters rows by
 * platform, ButtonConditions tests them against the menu, quests, coins, weapons or dialog, and
 * rows that pass go to ButtonProcess. Rows that index a quest or coin table are checked for range
 * first.
 */
#include "game/ui/AllGUI.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/gui/GUI.h"
#include "engine/render/Texture.h"
#include "game/core/GameStat.h"
#include "game/ui/GLBox.h"
#include "game/ui/UiHooks.h"

using namespace engine;

void HitMask::Reflect(TypeBuilder<HitMask>& t) {
  t.Field("Image", &HitMask::Image);
  t.Field("ShowTime", &HitMask::ShowTime);
  t.Field("ShowTimeNow", &HitMask::ShowTimeNow);
}
TARNEL_IMPLEMENT(HitMask, "HitMask")

void Buttons::Reflect(TypeBuilder<Buttons>& t) {
  // The names are paired with the values by hand, here and in the enums below, so a new enumerator
  // needs its own entry.
  RegisterEnum<ModeButton>("ModeButton", {{"ChangeMenState", ModeButton::ChangeMenState},
                                          {"LoadLevel", ModeButton::LoadLevel},
                                          {"NewGameOrContinue", ModeButton::NewGameOrContinue},
                                          {"QuitApp", ModeButton::QuitApp},
                                          {"CallMess", ModeButton::CallMess},
                                          {"Settings", ModeButton::Settings},
                                          {"NoClick", ModeButton::NoClick},
                                          {"OpenURL", ModeButton::OpenURL}});
  RegisterEnum<Setup>("Setup", {{"Sensitive", Setup::Sensitive}, {"ChangeLang", Setup::ChangeLang}});
  RegisterEnum<Condition>("Condition", {{"MenState", Condition::MenState},
                                        {"MenStatAndQuest", Condition::MenStatAndQuest},
                                        {"MenStateAndCoin", Condition::MenStateAndCoin},
                                        {"MenStateAndConstant", Condition::MenStateAndConstant},
                                        {"Weapon", Condition::Weapon},
                                        {"AnyWeapon", Condition::AnyWeapon},
                                        {"ChangeWeapon", Condition::ChangeWeapon},
                                        {"PlayerType", Condition::PlayerType},
                                        {"Dialog", Condition::Dialog},
                                        {"DialogAndQuest", Condition::DialogAndQuest},
                                        {"MenStateAndLang", Condition::MenStateAndLang},
                                        {"NoCondition", Condition::NoCondition}});
  RegisterEnum<Design>("Design", {{"BlackStripe", Design::BlackStripe},
                                  {"ThreeStripes", Design::ThreeStripes},
                                  {"Button", Design::Button},
                                  {"Picture", Design::Picture}});
  RegisterEnum<Platform>("Platform", {{"All", Platform::All},
                                      {"WebGL", Platform::WebGL},
                                      {"Android", Platform::Android},
                                      {"NotMobile", Platform::NotMobile},
                                      {"NotWebGL", Platform::NotWebGL}});
  RegisterEnum<QuestType>("QuestType",
                          {{"MainQuest", QuestType::MainQuest}, {"SideQuest", QuestType::SideQuest}});
  RegisterEnum<QuestCheck>("QuestCheck",
                           {{"Same", QuestCheck::Same}, {"SameOrMore", QuestCheck::SameOrMore}});
  t.Field("Name", &Buttons::Name);
  t.Field("ShowAtEngine", &Buttons::ShowAtEngine);
  t.Field("NewGameOnly", &Buttons::NewGameOnly);
  t.Field("CallSelf", &Buttons::CallSelf);
  // The flag marks this string as a handler's name and not plain text. TextLine and ButtonTextAlt
  // are marked as story line numbers in the same way.
  t.Field("MessToCall", &Buttons::MessToCall).flags = kFieldHandlerName;
  t.Field("MessWithValue", &Buttons::MessWithValue);
  t.Field("MessValue", &Buttons::MessValue);
  t.Field("LoadLevelName", &Buttons::LoadLevelName);
  t.Field("ObjectToCall", &Buttons::ObjectToCall);
  t.Field("CheckDialog", &Buttons::CheckDialog);
  t.Field("ShowOnMenState", &Buttons::ShowOnMenState);
  t.Field("SubMenState", &Buttons::SubMenState);
  t.Field("TextLine", &Buttons::TextLine).flags = kFieldStoryLine;
  t.Field("ButtonTextAlt", &Buttons::ButtonTextAlt).flags = kFieldStoryLine;
  t.Field("ShowOnCondition", &Buttons::ShowOnCondition);
  t.Field("Picture", &Buttons::Picture);
  t.Field("Mode", &Buttons::Mode);
  t.Field("UsingDesign", &Buttons::UsingDesign);
  t.Field("ShowOnPlatform", &Buttons::ShowOnPlatform);
  t.Field("Value", &Buttons::Value);
  t.Field("Position", &Buttons::Position);
  t.Field("Size", &Buttons::Size);
  t.Field("VariableAndValue", &Buttons::VariableAndValue);
  t.Field("ButtonText", &Buttons::ButtonText);
  t.Field("FontSize", &Buttons::FontSize);
  t.Field("PressingPrice", &Buttons::PressingPrice);
  t.Field("PlayerClass", &Buttons::PlayerClass);
  t.Field("DoorEntered", &Buttons::DoorEntered);
  t.Field("SetMenState", &Buttons::SetMenState);
  t.Field("QType", &Buttons::QType);
  t.Field("QCheck", &Buttons::QCheck);
  // Registers the same range rule that RowEntry applies while the game runs, so both judge a row
  // alike.
  t.Check(&Buttons::IndexProblem);
}
TARNEL_IMPLEMENT(Buttons, "Buttons")

void AllGUI::Reflect(TypeBuilder<AllGUI>& t) {
  t.Field("ShowVer", &AllGUI::ShowVer);
  t.Field("ShowTime", &AllGUI::ShowTime);
  t.Field("InGameSaveOption", &AllGUI::InGameSaveOption);
  t.Field("EscapeIsBack", &AllGUI::EscapeIsBack);
  t.Field("MainScene", &AllGUI::MainScene);
  t.Field("MainFont", &AllGUI::MainFont);
  t.Field("AllButtons", &AllGUI::AllButtons);
  t.Field("HitMasks", &AllGUI::HitMasks);
  t.Field("GameSaves", &AllGUI::GameSaves);
  t.Field("Counters", &AllGUI::Counters);
  // These are static members, one value shared by every AllGUI, unlike the fields above.
  t.Static("CoolDown", &AllGUI::CoolDown);
  t.Static("ShowType", &AllGUI::ShowType);
  t.Static("ScreenX", &AllGUI::ScreenX);
  t.Static("ScreenY", &AllGUI::ScreenY);
  t.Static("LevelToLoad", &AllGUI::LevelToLoad);
  t.Static("SizeFont", &AllGUI::SizeFont);
  t.Handler("Pause", &AllGUI::Pause);
  t.Handler("Inventory", &AllGUI::Inventory);
  t.Handler("ChangeLang", &AllGUI::ChangeLang);
  t.Handler("ShowSettings", &AllGUI::ShowSettings);
  t.Handler("GetLangMobile", &AllGUI::GetLangMobile);
  t.Handler("EffectsOn", &AllGUI::EffectsOn);
  t.Handler("EffectsOff", &AllGUI::EffectsOff);
  t.Handler("LoadNextLevel", &AllGUI::LoadNextLevel);
}
TARNEL_IMPLEMENT(AllGUI, "AllGUI")

namespace {
Rect R(float x, float y, float w, float h) {
  return Rect(x, y, w, h);
}
}  // namespace

void AllGUI::SetFontSize(float Size, int FontUnit) {
  // Sizes follow the height only, so ScreenY must be set before this is called. At 1080 high, 0.05
  // gives 54 and 0.03 gives 32.4, cut to 32.
  SizeFont = static_cast<float>(ScreenY) * Size;
  // A screen height of 0 leaves the style's font size as it was.
  if (SizeFont > 0) Texts[FontUnit].fontSize = static_cast<int>(SizeFont);
}

// The results are pixels for the size read here. After the screen changes size this has to run
// again, or boxes and fonts keep the old measures.
void AllGUI::InitRect() {
  const Vector2 screen = GUI::ScreenSize();
  ScreenX = static_cast<int>(screen.x);
  ScreenY = static_cast<int>(screen.y);
  const float X = static_cast<float>(ScreenX), Y = static_cast<float>(ScreenY);
  // The halves are whole-number divisions, so a width of 1365 gives 682 and not 682.5.
  const float halfX = static_cast<float>(ScreenX / 2), halfY = static_cast<float>(ScreenY / 2);

  SetFontSize(0.05f, 10);
  SetFontSize(0.05f, 4);
  SetFontSize(0.05f, 3);
  SetFontSize(0.03f, 5);
  SetFontSize(0.03f, 11);
  SetFontSize(0.04f, 6);
  SetFontSize(0.04f, 2);
  // Titles and panel buttons: the sizes are kept inside their boxes (a fifth and nearly a tenth of the
  // height would spill over "Documents" and the title boxes at every screen size).
  SetFontSize(0.08f, 1);
  SetFontSize(0.055f, 0);

  auto& A = AllRects;
  A[4] = R(0.05f * X, 0.7f * Y, 0.9f * X, 0.1f * Y);
  A[5] = R(0.05f * X, 0.79f * Y, 0.45f * X, 0.1f * Y);
  A[6] = R(0.05f * X, 0.86f * Y, 0.45f * X, 0.1f * Y);
  A[7] = R(0.5f * X, 0.79f * Y, 0.45f * X, 0.1f * Y);
  A[8] = R(0.5f * X, 0.86f * Y, 0.45f * X, 0.1f * Y);
  A[9] = R(0.7f * X, 0.9f * Y, 0.3f * X, 0.1f * Y);
  const float keyX[5] = {0.05f, 0.2f, 0.35f, 0.5f, 0.65f};
  // The loop counter is a member, so nothing in the body may change Counters[2]; it is left at 5.
  // The boxes filled are 10 to 14. At 1920 wide the third starts at 672 and is 192 wide.
  for (Counters[2] = 0; Counters[2] < 5; ++Counters[2])
    A[10 + Counters[2]] = R(keyX[Counters[2]] * X, 0.55f * Y, 0.1f * X, 0.15f * Y);
  A[15] = R(halfX, halfY, 0.1f * X, 0.15f * Y);
  A[16] = R(0, 0, 0.1f * X, 0.04f * Y);
  // The width is taken from the height, so the shape stays the same on wide and narrow screens. At
  // 1920 by 1080 the box starts at 1596, 432 and measures 324 by 648, touching the right and
  // bottom edges.
  A[17] = R(X - 0.3f * Y, 0.4f * Y, 0.3f * Y, 0.6f * Y);
  A[19] = R(0, 0, X, Y);
  A[20] = R(0.1f * X, 0.05f * Y, 0.33f * X, 0.1f * Y);
  A[21] = R(0.05f * X, 0.9f * Y, 0.9f * X, 0.1f * Y);
  A[22] = R(0.33f * X, 0.35f * Y, 0.33f * X, 0.1f * Y);
  A[23] = R(0.33f * X, 0.25f * Y, 0.33f * X, 0.1f * Y);
  A[24] = R(0.33f * X, 0.09f * Y, 0.33f * X, 0.1f * Y);
  A[25] = R(0.33f * X, 0.75f * Y, 0.33f * X, 0.1f * Y);
  A[26] = R(0.1f * X, 0.15f * Y, 0.2f * X, 0.1f * Y);
  A[27] = R(0.3f * X, 0.15f * Y, 0.2f * X, 0.1f * Y);
  A[29] = R(0.01f * X, 0.35f * Y, 0.2f * X, 0.05f * Y);
  A[30] = R(halfX + 0.01f * X, halfY, 0.2f * X, 0.05f * Y);
  A[31] = R(0.7f * X, 0.15f * Y, 0.3f * X, 0.05f * Y);
  A[32] = R(0.01f * X, 0.4f * Y, 0.2f * X, 0.05f * Y);
  A[33] = R(0.5f * X, 0.8f * Y, 0.5f * X, 0.1f * Y);
  // A square of 0.6 of the height, centred across the screen: at 1920 by 1080 it starts at 636 and
  // is 648 wide.
  A[34] = R(halfX - 0.3f * Y, 0.01f * Y, 0.6f * Y, 0.6f * Y);

  // CalculatedRect is a stored copy. A row whose Position or Size changes later keeps its old
  // pixel box until this loop runs again, although DesignProcess reads Position directly for its
  // stripes.
  for (Buttons& b : AllButtons)
    b.CalculatedRect = R(b.Position.x * X, b.Position.y * Y, b.Size.x * X, b.Size.y * Y);

  for (Counters[9] = 0; Counters[9] < 10; ++Counters[9]) {
    const int i = Counters[9];
    TextShift = static_cast<float>(ScreenY * i) * 0.05f;
    if (i == 0) {
      InventLines[0] = R(0.05f * X, 0.1f * Y, 0.1f * X, 0.4f * Y);
    } else if (i == 9) {
      InventLines[9] = R(0.05f * X, 0.5f * Y, 0.1f * X, 0.4f * Y);
    } else {
      InventLines[i] = R(0.15f * X, TextShift + 0.2f * Y, 0.5f * X, 0.05f * Y);
      InventLinesA[i] = R(0.7f * X, TextShift + 0.2f * Y, 0.2f * X, 0.05f * Y);
      InventLinesC[i] = R(0.5f * X, TextShift + 0.2f * Y, 0.33f * X, 0.05f * Y);
    }
  }
}

void AllGUI::SetTexts() {
  // Replaces each style as a whole, so font sizes, colours and alignment are lost and must be set
  // again afterwards.
  for (int i = static_cast<int>(Texts.size()) - 1; i >= 0; --i) Texts[i] = GUIStyle{};
}

namespace {
// One palette for every panel: warm off-white on the translucent dark frames, a quiet lift under the
// pointer, and the dialog's own green.
const Color kText(0.94f, 0.92f, 0.86f, 1);
const Color kHover(1, 0.85f, 0.55f, 0.10f);
// The same colour as the hover lift with a higher alpha, so a press looks like a stronger hover.
const Color kPressed(1, 0.85f, 0.55f, 0.22f);
const Color kPlate(1, 0.92f, 0.8f, 0.07f);

// Leaves the font size alone, so it may run before or after SetFontSize.
void Look(GUIStyle& s, const Color& c, TextAnchor a, bool wrap) {
  s.textColor = c;
  s.alignment = a;
  s.wordWrap = wrap;
  s.hoverBackground = kHover;
  s.activeBackground = kPressed;
  s.padding = RectOffset(6, 6, 2, 2);
}
}  // namespace

// The wrap flag chosen here also steers Caption: a wrapped style is kept to the width of its box,
// an unwrapped one may run past it.
void AllGUI::StyleTexts() {
  using A = TextAnchor;
  Look(Texts[0], kText, A::MiddleCenter, false);
  Look(Texts[1], kText, A::MiddleLeft, false);
  Look(Texts[2], Color(0, 1, 0, 1), A::MiddleCenter, true);
  Look(Texts[3], kText, A::MiddleLeft, false);
  Look(Texts[4], kText, A::MiddleCenter, true);
  Look(Texts[5], kText, A::MiddleCenter, true);
  Look(Texts[6], kText, A::MiddleLeft, true);
  Look(Texts[7], kText, A::MiddleCenter, true);
  Look(Texts[10], kText, A::MiddleLeft, true);
  Look(Texts[11], kText, A::MiddleLeft, false);
  // Titles and the dialog line are not pressable: no lift under the pointer.
  for (int i : {1, 2}) Texts[i].hoverBackground = Texts[i].activeBackground = Color(0, 0, 0, 0);
}

bool AllGUI::Press(const Rect& r, const std::string& text, GUIStyle& style) {
  // The style belongs to the caller and may be used for plain text too, so its background is put
  // back after the button is drawn. Without that the plate would stay behind in other uses.
  const Color keep = style.normalBackground;
  style.normalBackground = kPlate;
  const bool pressed = GUI::Button(r, text, style);
  style.normalBackground = keep;
  return pressed;
}

void AllGUI::Caption(const Rect& r, const std::string& text, const GUIStyle& style) {
  // Empty text draws no plate either, so an unused caption leaves no dark mark.
  if (text.empty()) return;
  // Built on the first call and kept, since the plate is the same for every caption.
  static GUIStyle plate = [] {
    GUIStyle p;
    p.normalBackground = Color(0.02f, 0.02f, 0.03f, 0.55f);
    return p;
  }();
  const Vector2 one = style.CalcSize(text);
  // Unwrapped text may run past its box; the plate follows the text.
  const float w = style.wordWrap ? std::min(one.x, r.width) : one.x;
  // For text 900 wide in a box 600 wide, a wrapped style gives a plate 600 wide with the height of
  // the wrapped lines. An unwrapped style gives 900 and the height of the text as measured.
  const float h = style.wordWrap && one.x > r.width ? style.CalcHeight(text, r.width) : one.y;
  const bool left = style.alignment == TextAnchor::MiddleLeft;
  // Centred text wider than its box hangs over equally on both sides: a box at 100, 600 wide, with
  // text of 900 starts at -50. Left-aligned text keeps the box's edge.
  const float x = left ? r.x : r.x + (r.width - w) / 2;
  // A line that wraps grows around its box; near the bottom edge it grows upwards instead, so its last
  // words stay on the screen.
  const float y = std::min(r.y + (r.height - h) / 2, static_cast<float>(ScreenY) - h);
  // The plate is drawn before the label so that it lies behind the words.
  GUI::Box(Rect(x, y, w, h), "", plate);
  // Only text taller than its box gets the taller rectangle. Shorter text keeps the given box, and
  // the style's alignment places it there.
  GUI::Label(h > r.height ? Rect(r.x, y, r.width, h) : r, text, style);
}

// ---- the button table ----

void AllGUI::EvaluateButtons() {
  const int p = GameStat::DetectedPlatform;
  // Rows are handled from the last to the first, so row 0 comes last. Moving rows in the table
  // changes the order in which they are processed.
  for (int row = static_cast<int>(AllButtons.size()) - 1; row >= 0; --row) {
    bool pass = false;
    switch (AllButtons[row].ShowOnPlatform) {
      case Platform::All:
        pass = true;
        break;
      case Platform::WebGL:
        pass = p == 3;
        break;
      case Platform::Android:
        pass = p == 1;
        break;
      case Platform::NotMobile:
        // Both 1 and 2 count as mobile here, while the Android choice accepts only 1. A platform
        // of 0 passes this test and NotWebGL, but not WebGL or Android.
        pass = p != 1 && p != 2;
        break;
      case Platform::NotWebGL:
        pass = p != 3;
        break;
    }
    // ShowAtEngine adds a second evaluation only inside the development editor, which never hosts us.
    if (pass) ButtonConditions(row);
  }
}

// The menu state has to match exactly; only the sub-state has a wildcard. EventHandler::MenuEntry
// stores the entry's rank as the sub-state, which is how rows of one shared page are told apart.
bool AllGUI::CheckMenState(int Row) const {
  const Buttons& b = AllButtons[Row];
  return b.ShowOnMenState == GameStat::MenState &&
         (b.SubMenState == MenuState::AnySubState || b.SubMenState == GameStat::SubMenState);
}

// Gives the table the row's condition indexes, with its size and its name for messages. Conditions
// that read no table get an empty result whose data is null, which IndexProblem treats as nothing
// to check. A new condition that indexes a table must be added here to be range-checked.
Buttons::Table Buttons::ReadsTable() const {
  auto of = [](const auto& t, const char* name) { return Table{t.data(), static_cast<int>(t.size()), name}; };
  switch (ShowOnCondition) {
    case Condition::MenStatAndQuest:
    case Condition::DialogAndQuest:
      return QType == QuestType::MainQuest ? of(GameStat::mainQuest, "mainQuest") : of(GameStat::sideQuest, "sideQuest");
    case Condition::MenStateAndCoin:
      return of(GameStat::CoinsTotal, "CoinsTotal");
    default:
      return {};
  }
}

std::string Buttons::IndexProblem(const Buttons& b) {
  const Table t = b.ReadsTable();
  const float x = b.VariableAndValue.x;
  // The range is tested on the float, before it is cut to a whole number. With 40 entries, 39.5
  // passes and is later read as 39, while 40 and -0.5 are refused. A value that is not a number
  // fails both comparisons and is refused too.
  if (!t.data || (x >= 0 && x < static_cast<float>(t.size))) return "";
  std::ostringstream out;
  out << "VariableAndValue.x " << x << " is outside " << t.name << " (0 to " << t.size - 1 << ")";
  return out.str();
}

// Call this only for conditions that ReadsTable gives a table for; for others IndexProblem reports
// nothing and there is no data to point into. Null means the index was refused, and callers then
// keep the row hidden.
const int* AllGUI::RowEntry(int Row) {
  const Buttons& b = AllButtons[Row];
  const std::string problem = Buttons::IndexProblem(b);
  if (problem.empty()) return b.ReadsTable().data + static_cast<int>(b.VariableAndValue.x);
  const std::string line = gameObject()->name() + ": AllGUI.AllButtons[" + std::to_string(Row) + "] \"" +
                           b.Name + "\": " + problem + "; the row stays hidden";
  // Rows are evaluated again and again, so each warning is remembered and logged once per
  // component. The line includes the bad value, so the same row is reported again if its index
  // changes to another bad one.
  if (std::find(refused_.begin(), refused_.end(), line) == refused_.end()) {
    refused_.push_back(line);
    Debug::LogWarning(line);
  }
  return nullptr;
}

bool AllGUI::QuestProsses(int Row) {
  const Buttons& b = AllButtons[Row];
  const int* entry = RowEntry(Row);
  if (!entry) return false;
  // TempVal is a member that each call overwrites, so it holds the entry of the last row tested.
  TempVal = *entry;
  const float v = static_cast<float>(TempVal);
  // With an entry of 3 and a wanted value of 2, Same hides the row and SameOrMore shows it.
  return b.QCheck == QuestCheck::Same ? v == b.VariableAndValue.y : v >= b.VariableAndValue.y;
}

namespace {
bool Talking(const Buttons& b) {
  // The hook may be unset and the row may name no dialog; either way the row counts as not talking
  // and stays hidden.
  return UiHooks::IsTalk && b.CheckDialog && UiHooks::IsTalk(b.CheckDialog.get());
}
}  // namespace

void AllGUI::ButtonConditions(int Row) {
  const Buttons& b = AllButtons[Row];
  const float y = b.VariableAndValue.y;
  // True while no conversation is open. Only the conditions that use it hide during one: the
  // quest, coin, constant and player-type rows can still appear, so a row that must vanish in a
  // dialog needs a condition that tests this.
  const bool free = GameStat::ConvState == 0;
  bool show = false;
  switch (b.ShowOnCondition) {
    case Condition::MenState:
      show = free && CheckMenState(Row);
      break;
    case Condition::MenStatAndQuest:
      // The quest is tested before the menu state, so a bad index is reported even when the row's
      // menu is not open.
      show = QuestProsses(Row) && CheckMenState(Row);
      break;
    case Condition::MenStateAndCoin:
      // Coins have to equal y exactly. Having more does not show the row, as QCheck is not read
      // here.
      if (const int* coins = RowEntry(Row)) show = static_cast<float>(*coins) == y && CheckMenState(Row);
      break;
    case Condition::MenStateAndConstant:
      // Here y is a switch in the row's own data: 1 lets the menu state decide, and any other
      // value keeps the row hidden.
      show = y == 1 && CheckMenState(Row);
      break;
    case Condition::Weapon:
      show = free && static_cast<float>(GameStat::WeaponUsing) == y;
      break;
    case Condition::AnyWeapon:
      show = free && GameStat::WeaponInUse != 0;
      break;
    case Condition::ChangeWeapon:
      show = free && GameStat::WeaponsHave > 1;
      break;
    case Condition::PlayerType:
      show = static_cast<float>(GameStat::PlayerRole) == y;
      break;
    case Condition::Dialog:
      show = Talking(b);
      break;
    case Condition::DialogAndQuest:
      // Talking comes first, so the quest entry is read, and a bad index reported, only while the
      // row's dialog is open.
      show = Talking(b) && QuestProsses(Row);
      break;
    case Condition::MenStateAndLang:
      show = false;
      break;
    case Condition::NoCondition:
      show = free;
      break;
  }
  if (show) ButtonProcess(Row);
}

void AllGUI::DesignProcess(int Row) {
  const Buttons& b = AllButtons[Row];
  switch (b.UsingDesign) {
    case Design::BlackStripe:
      // Positions in the table count down from the top, while these calls get the height turned
      // over and a negative size. A row at 0.2 with height 0.1 is passed as 0.8 and -0.1. A width
      // of 0 draws no stripe.
      if (b.Size.x != 0) GLBox::UILine(b.Position.x, 1 - b.Position.y, b.Size.x, -b.Size.y);
      break;
    case Design::ThreeStripes:
      if (b.Size.x != 0) GLBox::UI3Lines(b.Position.x, 1 - b.Position.y, b.Size.x, -b.Size.y);
      break;
    case Design::Button:
      // This design takes only the position, so the row's Size has no effect on it. A row at 0.2
      // is passed as 0.65.
      GLBox::UI3Button(b.Position.x, 0.85f - b.Position.y);
      break;
    case Design::Picture:
      // Uses the pixel box from InitRect, not fractions as the other designs do, so InitRect must
      // have run first.
      GUI::DrawTexture(b.CalculatedRect, b.Picture.get());
      break;
  }
}

void AllGUI::SetButtonText(const std::string& String, int ButtonN) {
  AllGUI* gui = ThisScriptS.get();
  // Changes the interface currently bound in ThisScriptS. Without one, or with a number outside
  // the table, the call is ignored.
  if (!gui || ButtonN < 0 || ButtonN >= static_cast<int>(gui->AllButtons.size())) return;
  Buttons& b = gui->AllButtons[ButtonN];
  // Both entries are written below, so a shorter list is grown to two first. A longer list keeps
  // its further entries.
  if (b.ButtonText.size() < 2) b.ButtonText.resize(2);
  b.ButtonText[0] = String;
  b.ButtonText[1] = String;
  // The text was given directly, so the row's story line number is replaced by -1.
  b.TextLine = -1;
}
