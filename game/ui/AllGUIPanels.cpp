// The fixed panels of the pass: captions, heads-up lines, the dialog panel and the inventory screen.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "game/core/GameStat.h"
#include "game/core/Inventory.h"
#include "game/core/KeyBindings.h"
#include "game/core/Lang.h"
#include "game/core/MessageNames.h"
#include "game/core/PlayerSettings.h"
#include "game/core/TarnelCore.h"
#include "game/ui/AllGUI.h"
#include "game/ui/GLBox.h"

using namespace engine;

namespace {
const char* const kDigits[] = {"0", "1", "2", "3", "4", "5"};
constexpr KeyAction kAnswerKeys[] = {KeyAction::Count, KeyAction::Answer1, KeyAction::Answer2,
                                     KeyAction::Answer3, KeyAction::Answer4};
}  // namespace

void AllGUI::ShowCaptions() {
  if (ShowVer) Caption(AllRects[16], Lang::TranslateCons(2) + engine::Platform::Version(), Texts[5]);
  if (ShowTime)
    GUI::Label(AllRects[16],
               "Day: " + std::to_string(GameStat::Day) + ", Hour: " + std::to_string(GameStat::Hour),
               Texts[5]);
}

void AllGUI::HeadsUp() {
  const bool player = static_cast<bool>(TarnelCore::Player);
  // Warnings in amber, apart from the plain white of everything else.
  const Color keep = GUI::contentColor;
  GUI::contentColor = Color(1, 0.78f, 0.42f, 1);
  if (GameStat::PlayerWater < 60 && player) Caption(AllRects[29], Lang::TranslateCons(37), Texts[3]);
  if (GameStat::PlayerFood < 60 && player) Caption(AllRects[32], Lang::TranslateCons(54), Texts[3]);
  GUI::contentColor = keep;
  HitMasksPass();
  EvaluateButtons();
  if (GameStat::ConvState != 0) return;
  ScanCaption();
  ShowLineMessage();
  ShowLineTip();
}

void AllGUI::HitMasksPass() {
  for (size_t i = 0; i < HitMasks.size() && i < GameStat::ShowingMasks.size(); ++i) {
    HitMask& m = HitMasks[i];
    if (GameStat::ShowingMasks[i] == 1) {
      GameStat::ShowingMasks[i] = 0;
      m.ShowTimeNow = m.ShowTime;
    }
    if (m.Image && m.ShowTimeNow > 0) {
      const Color keep = GUI::color;
      GUI::color.a = m.ShowTimeNow;
      GUI::DrawTexture(AllRects[19], m.Image.get());
      GUI::color = keep;
      m.ShowTimeNow -= 0.2f * Time::Current().deltaTime;
    }
  }
}

void AllGUI::ScanCaption() {
  if (GameStat::ShowScanCoolDoown <= 0) return;
  --GameStat::ShowScanCoolDoown;
  const int p = GameStat::DetectedPlatform;
  if (p == 1 || p == 2) {
    GLBox::UI3Button(0.5f, 0.35f);
    AllRectsFlags[15] = true;
    GUI::Label(AllRects[15], GameStat::ScanObjectText, Texts[5]);
  } else {
    Caption(AllRects[30], GameStat::ScanObjectText, Texts[11]);
  }
}

void AllGUI::ShowLineMessage() {
  if (GameStat::MessageTimer <= 0) return;
  GameStat::MessageTimer -= Time::Current().deltaTime;
  // The menu's rows reach down into the bottom band (its Quit row): there messages show at the top.
  Rect r = AllRects[21];
  if (EscapeIsBack) r.y = 0.02f * GUI::ScreenSize().y;
  Subtitle(r, GameStat::MessageLineText, Texts[4]);
}

void AllGUI::ShowLineTip() {
  if (GameStat::TipTimer <= 0) return;
  GameStat::TipTimer -= Time::Current().deltaTime;
  Subtitle(AllRects[31], GameStat::TipLineText, Texts[5]);
}

void AllGUI::Subtitle(const Rect& r, const std::string& text, const GUIStyle& style) {
  // The player's size and background: the line grows about its own middle, and goes bare when asked.
  GUIStyle s = style;
  s.fontSize = static_cast<int>(static_cast<float>(style.PixelSize()) * PlayerSettings::SubtitleScale() + 0.5f);
  const float grow = r.height * (PlayerSettings::SubtitleScale() - 1);
  const Rect box(r.x, r.y - grow / 2, r.width, r.height + grow);
  if (PlayerSettings::SubtitleBackground)
    Caption(box, text, s);
  else
    GUI::Label(box, text, s);
}

void AllGUI::SendAnswer(int n) {
  if (GameStat::DialogRespondObject) GameStat::DialogRespondObject->SendMessage(Msg::CheckPa, n, true);
}

std::string AllGUI::AnswerLabel(int n) {
  return KeyBindings::Label(kAnswerKeys[n]) + ". " + GameStat::DialogTexts[static_cast<size_t>(n)];
}

float AllGUI::DialogLayout() {
  // The panel grows upwards to its texts: each column of answers stacks above the leave row (1 over 2,
  // 3 over 4), and the main text sits above the taller column, so no line runs over another or off the
  // screen, in any language.
  const auto& T = GameStat::DialogTexts;
  auto& A = AllRects;
  const float Y = static_cast<float>(ScreenY), bottom = A[9].y, gap = 0.01f * Y;
  float top = bottom;
  for (int first : {1, 3}) {
    float y = bottom;
    for (int n = first + 1; n >= first; --n) {
      Rect& r = A[static_cast<size_t>(4 + n)];
      if (!ValidAnswer(T[static_cast<size_t>(n)])) continue;
      const float h = std::max(Texts[6].CalcHeight(AnswerLabel(n), r.width), 0.06f * Y);
      y -= h;
      r = Rect(r.x, y, r.width, h);
    }
    top = std::min(top, y);
  }
  Rect& main = A[4];
  const float h = std::max(Texts[2].CalcHeight(T[0], main.width), 0.07f * Y);
  main = Rect(main.x, std::max(0.f, top - gap - h), main.width, h);
  return std::min(main.y - gap, 0.7f * Y);
}

void AllGUI::DialogPanel() {
  const float top = 1 - DialogLayout() / static_cast<float>(ScreenY);
  GLBox::UI3Lines(0, top, 1, -top);
  const auto& T = GameStat::DialogTexts;
  GUI::Label(AllRects[4], T[0], Texts[2]);
  // The answer boxes overlap by design, so they go without plates: the lift under the pointer is enough.
  for (Counters[6] = 1; Counters[6] <= 4; ++Counters[6]) {
    const int n = Counters[6];
    if (!ValidAnswer(T[n])) continue;
    if (GUI::Button(AllRects[4 + n], AnswerLabel(n), Texts[6])) SendAnswer(n);
    if (KeyBindings::Pressed(kAnswerKeys[n]) && CoolDown == 0) {
      SendAnswer(n);
      CoolDown = 10;
    }
  }
  if (GameStat::PlayerCanLeave) {
    if (GUI::Button(AllRects[9], KeyBindings::Label(KeyAction::Leave) + ". " + Lang::TranslateCons(14), Texts[6]) ||
        KeyBindings::Pressed(KeyAction::Leave))
      GameStat::ConvState = 0;
  }
  if (PortraitImg) GUI::DrawTexture(AllRects[17], PortraitImg.get());

  const int p = GameStat::DetectedPlatform;
  if (p != 1 && p != 2) return;
  const float keyX[4] = {0.05f, 0.2f, 0.35f, 0.5f};
  for (Counters[6] = 1; Counters[6] <= 4; ++Counters[6]) {
    const int n = Counters[6];
    if (!ValidAnswer(T[n])) continue;
    GLBox::UI3Button(keyX[n - 1], 0.3f);
    if (Press(AllRects[9 + n], kDigits[n], Texts[5])) {
      if (CoolDown == 0) SendAnswer(n);
      CoolDown = 10;
    }
  }
  if (GameStat::PlayerCanLeave) {
    GLBox::UI3Button(0.65f, 0.3f);
    if (Press(AllRects[14], "5", Texts[5])) GameStat::ConvState = 0;
  }
}

void AllGUI::InventoryScreen() {
  if (GameStat::InvState == 1) GLBox::UI3Lines(0.05f, 0.85f, 0.85f, -0.7f);
  GUI::Label(AllRects[20], Lang::TranslateCons(11), Texts[1]);
  // The tab not shown is dimmed, so the player sees which list is open.
  const Color keep = GUI::contentColor;
  GUI::contentColor.a = ShowType == 0 ? 1 : 0.5f;
  if (Press(AllRects[26], Lang::TranslateCons(34), Texts[0])) ShowType = 0;
  GUI::contentColor.a = ShowType == 1 ? 1 : 0.5f;
  if (Press(AllRects[27], Lang::TranslateCons(35), Texts[0])) ShowType = 1;
  GUI::contentColor = keep;
  if (Press(AllRects[25], Lang::TranslateCons(15), Texts[0])) GameStat::InvState = 0;

  int& row = Counters[1];
  int& skip = Counters[3];
  row = 1;
  skip = Counters[4];
  for (Counters[5] = 0; Counters[5] < static_cast<int>(TarnelAssets::Inventory::AllItemsStatic.size());
       ++Counters[5]) {
    const TarnelAssets::AllObj& e = TarnelAssets::Inventory::AllItemsStatic[Counters[5]];
    if (e.ItemID < 0 || e.ItemID >= static_cast<int>(TarnelCore::Item.size()) || e.NameTextLine == -1 ||
        TarnelCore::Item[e.ItemID] <= 0 || e.ItemType != ShowType)
      continue;
    if (row >= 9) break;
    if (skip > 0) {
      --skip;
      continue;
    }
    GUI::Label(InventLines[row], Lang::Translate(e.NameTextLine), Texts[3]);
    GUI::Label(InventLinesC[row], std::to_string(TarnelCore::Item[e.ItemID]), Texts[3]);
    if (e.ActionTextLine != -1 && Press(InventLinesA[row], Lang::Translate(e.ActionTextLine), Texts[3]) &&
        TarnelCore::ScriptObject)
      TarnelCore::ScriptObject->SendMessage(e.ActionCall, {}, true);
    ++row;
  }
  // The arrows keep their tall touch areas but no plate, which would hang out of the frame.
  if (Counters[4] > 0 && GUI::Button(InventLines[0], "\u25B2", Texts[4])) --Counters[4];
  if (row >= 3 && GUI::Button(InventLines[9], "\u25BC", Texts[4])) ++Counters[4];
}
