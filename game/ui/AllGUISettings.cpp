// The settings page: four tabs of rows (a name on the left, the value with its arrows on the right) and
// the key table of the controls tab, where a key is rebound by pressing it. Every change is applied and
// kept at once; the menu and the pause panel open it over themselves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"
#include "game/core/Lang.h"
#include "game/core/PlayerSettings.h"
#include "game/ui/AllGUI.h"
#include "game/ui/GLBox.h"
#include "game/ui/SettingsPage.h"

using namespace engine;

void SettingsPage::Reflect(TypeBuilder<SettingsPage>& t) {
  t.Static("Open", &SettingsPage::Open);
  t.Static("Tab", &SettingsPage::Tab);
  t.Static("Waiting", &SettingsPage::Waiting);
  t.Static("WaitingPad", &SettingsPage::WaitingPad);
  t.Static("PendingOwner", &SettingsPage::PendingOwner);
  t.Static("PendingKey", &SettingsPage::PendingKey);
  t.Function("Show", &SettingsPage::Show);
  t.Function("Close", &SettingsPage::Close);
}
TARNEL_IMPLEMENT(SettingsPage, "SettingsPage")

void SettingsPage::Show() {
  // A second Show must do nothing: opened from the menu, MenState is already Settings by then, and
  // storing that in ReturnMenState would make Close return to the settings page itself.
  if (Open) return;
  Open = true;
  Tab = General;
  CancelWait();
  // In the menu the page takes a page number of its own, so the menu's rows step aside; over the pause
  // panel the game stays paused underneath.
  ReturnMenState = GameStat::MenState;
  if (GameStat::MenState != MenuState::Pause) GameStat::MenState = MenuState::Settings;
}

void SettingsPage::Close() {
  if (!Open) return;
  Open = false;
  CancelWait();
  GameStat::MenState = ReturnMenState;
}

// Ends a rebind at either stage, the wait for a key or the question about a conflict. Waiting and
// PendingOwner go to -1 because 0 is a valid action index.
void SettingsPage::CancelWait() {
  Waiting = -1;
  PendingKey = 0;
  PendingOwner = -1;
}

namespace {
const char* OnOff(bool on) {
  return Lang::TranslateCons(on ? 352 : 353).c_str();
}
std::string HoldToggle(bool toggle) {
  return Lang::TranslateCons(toggle ? 355 : 354);
}
std::string Percent(float v) {
  return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}
float Step(float v, float by, float lo, float hi) {
  // Rounding to hundredths keeps float error from building up over many presses, and the clamp
  // then holds the range: 0.95 plus 0.1 is 1.05, which ends as 1 when hi is 1.
  return std::clamp(std::round((v + by) * 100) / 100, lo, hi);
}
// The level a quality setting matches ("Custom" once a single option was changed).
int QualityLine() {
  static const char* kNames[] = {"low", "default", "high"};
  // The level is found by trial: each one is applied to the live settings and compared with this
  // copy. It has to be a copy, since ApplyLevel rewrites what Current() refers to. fieldOfView and
  // vsync are not compared, so changing them does not turn a level into Custom.
  const QualitySettings now = QualitySettings::Current();
  for (int i = 0; i < 3; ++i) {
    QualitySettings::ApplyLevel(kNames[i]);
    const QualitySettings& l = QualitySettings::Current();
    const bool same = now.shadows == l.shadows && now.postProcessing == l.postProcessing &&
                      std::abs(now.renderScale - l.renderScale) < 1e-3f && now.shadowSize == l.shadowSize &&
                      now.softShadows == l.softShadows && now.normalMaps == l.normalMaps &&
                      now.blendMips == l.blendMips && now.anisotropy == l.anisotropy &&
                      now.lightsPerObject == l.lightsPerObject;
    // Put back before the result is looked at, so the player's settings survive a match and a
    // mismatch alike.
    QualitySettings::Current() = now;
    if (same) return 359 + i;
  }
  return 362;
}
constexpr const char* kLevelNames[] = {"low", "default", "high"};

std::string Fill(std::string text, const std::string& action, KeyCode key) {
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, action);
  if (const size_t at = text.find("%k"); at != std::string::npos) text.replace(at, 2, KeyBindings::HintName(key));
  return text;
}
}  // namespace

// Carries on a rebind that a cell of the controls table has started. It returns false, with no key
// read, when no rebind is under way, and true for every step of one, including the call that ends
// it.
bool AllGUI::SettingsKeys() {
  using P = SettingsPage;
  // Tested first because Waiting stays set during the conflict question; otherwise another key
  // press could replace the pending one. The answer comes from the two buttons in ControlsTable,
  // or from Back, which drops the rebind.
  if (P::PendingOwner >= 0) {
    if (!KeyBindings::Pressed(KeyAction::Back)) return true;
    P::CancelWait();
    CoolDown = 10;
    return true;
  }
  if (P::Waiting < 0) return false;
  // The frame that picked the cell is skipped, so the press that picked it cannot become the new
  // key: a wait begun in frame 500 reads keys from frame 501.
  if (Time::Current().frameCount <= P::WaitSince) return true;
  // Tested before the scan, so Escape cancels a wait for either device and cannot be bound here.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    P::CancelWait();
    CoolDown = 10;
    return true;
  }
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    const auto k = static_cast<KeyCode>(i);
    // A key of the other device is ignored and the wait goes on. If several fitting keys go down
    // in one frame, the lowest code wins, as the loop stops at the first.
    if (!Input::GetKeyDown(k) || KeyBindings::IsPadKey(k) != P::WaitingPad) continue;
    const auto a = static_cast<KeyAction>(P::Waiting);
    const KeyAction owner = KeyBindings::UserOf(k, a);
    // The player is asked only if another action uses the key and this action does not hold it
    // already. Pressing the action's current key again goes straight to SetKey.
    if (owner != KeyAction::Count && KeyBindings::KeyOf(a, P::WaitingPad) != k) {
      P::PendingKey = i;
      P::PendingOwner = static_cast<int>(owner);
    } else {
      KeyBindings::SetKey(a, k, false);
      KeyBindings::SaveChanges();
      P::CancelWait();
    }
    CoolDown = 10;
    break;
  }
  return true;
}

void AllGUI::SettingsPanel() {
  using P = SettingsPage;
  const float X = static_cast<float>(ScreenX), Y = static_cast<float>(ScreenY);
  // Both frames are queued in GLBox's unit square with y up, while the rects below are pixels with
  // y down. A negative height hangs a frame from its y: the second one covers y from 0.95 to 0.05.
  GLBox::UILine(0, 1, 1, -1);
  GLBox::UILine(0.06f, 0.95f, 0.88f, -0.9f);

  // Copies, so the sizes can follow the screen height without touching the shared Texts: at 1080
  // pixels the title gets 64 and the rows 36.
  GUIStyle title = Texts[1], tab = Texts[0], name = Texts[3], value = Texts[0], small = Texts[5];
  title.fontSize = static_cast<int>(0.06f * Y);
  tab.fontSize = value.fontSize = static_cast<int>(0.034f * Y);
  name.fontSize = static_cast<int>(0.034f * Y);
  small.fontSize = static_cast<int>(0.028f * Y);
  GUI::Label(Rect(0.09f * X, 0.06f * Y, 0.5f * X, 0.08f * Y), Lang::TranslateCons(330), title);

  // The tabs, the open one bright and the others dimmed.
  const Color keep = GUI::contentColor;
  for (int t = 0; t < P::TabCount; ++t) {
    GUI::contentColor.a = P::Tab == t ? 1 : 0.55f;
    // Press comes first in the condition so that the tab is still drawn during a rebind; only its
    // effect is held back.
    if (Press(Rect((0.09f + 0.205f * t) * X, 0.15f * Y, 0.195f * X, 0.065f * Y), Lang::TranslateCons(331 + t), tab) &&
        P::Waiting < 0 && P::PendingOwner < 0)
      P::Tab = t;
  }
  GUI::contentColor = keep;

  const float top = 0.25f * Y, rowH = 0.066f * Y;
  int row = 0;
  // One row: its name, then either a button that cycles the value or arrows either side of it.
  auto line = [&](int nameLine, const std::string& shown, const std::function<void(int)>& change, bool arrows) {
    // The shared counter places rows in call order: the eighth General row has index 7 and starts
    // at 0.712 of the height. Nine rows fit; a tenth would run into the button at 0.86.
    const float y = top + rowH * static_cast<float>(row++);
    GUI::Label(Rect(0.1f * X, y, 0.42f * X, rowH * 0.9f), Lang::TranslateCons(nameLine), name);
    if (!arrows) {
      if (Press(Rect(0.55f * X, y, 0.33f * X, rowH * 0.85f), shown, value)) change(1);
      return;
    }
    if (Press(Rect(0.55f * X, y, 0.06f * X, rowH * 0.85f), "\u25C0", value)) change(-1);
    GUI::Label(Rect(0.61f * X, y, 0.21f * X, rowH * 0.85f), shown, value);
    if (Press(Rect(0.82f * X, y, 0.06f * X, rowH * 0.85f), "\u25B6", value)) change(1);
  };
  bool changed = false;
  // The callback refers to the setting itself, not to a copy, and sets the flag that makes the
  // panel call Commit once after the rows.
  auto flip = [&](bool& v) { return [&v, &changed](int) { v = !v; changed = true; }; };

  switch (P::Tab) {
    case SettingsPage::General: {
      line(335, Lang::TranslateCons(0), [&](int) { ChangeLang(); }, false);
      char s[16];
      std::snprintf(s, sizeof s, "%.1f", static_cast<double>(GameStat::ContrlSensetinity));
      line(336, s, [&](int d) {
        GameStat::ContrlSensetinity = Step(GameStat::ContrlSensetinity, 0.5f * static_cast<float>(d), 0.5f, 10);
        changed = true;
      }, true);
      line(337, OnOff(GameStat::InvertLook), flip(GameStat::InvertLook), false);
      line(338, Lang::TranslateCons(356 + PlayerSettings::SubtitleSize), [&](int d) {
        PlayerSettings::SubtitleSize = std::clamp(PlayerSettings::SubtitleSize + d, 0, 2);
        changed = true;
      }, true);
      line(339, OnOff(PlayerSettings::SubtitleBackground), flip(PlayerSettings::SubtitleBackground), false);
      line(340, OnOff(PlayerSettings::ReducedMotion), flip(PlayerSettings::ReducedMotion), false);
      line(341, HoldToggle(PlayerSettings::ToggleCrouch), flip(PlayerSettings::ToggleCrouch), false);
      line(342, HoldToggle(PlayerSettings::ToggleRun), flip(PlayerSettings::ToggleRun), false);
      break;
    }
    case SettingsPage::Picture: {
      QualitySettings& quality = QualitySettings::Current();
      // F11 switches too: the row shows the window as it is.
      if (Window::IsOpen()) PlayerSettings::Fullscreen = Window::IsFullscreen();
      const int q = QualityLine();
      line(343, Lang::TranslateCons(q), [&](int d) {
        // Custom counts as the middle level, so left gives low and right gives high. At either end
        // the clamp applies the same level again.
        const int at = q == 362 ? 1 : q - 359;
        QualitySettings::ApplyLevel(kLevelNames[std::clamp(at + d, 0, 2)]);
        changed = true;
      }, true);
      line(344, Percent(quality.renderScale), [&](int d) {
        quality.renderScale = Step(quality.renderScale, 0.05f * static_cast<float>(d), 0.25f, 1);
        changed = true;
      }, true);
      line(345, OnOff(quality.shadows), flip(quality.shadows), false);
      line(346, OnOff(quality.postProcessing), flip(quality.postProcessing), false);
      const float fov = quality.fieldOfView;
      line(347, fov <= 0 ? Lang::TranslateCons(363) : std::to_string(static_cast<int>(std::lround(fov))) + "\u00B0",
           [&](int d) {
             // Below the narrowest step the level's own angle comes back.
             const float next = (fov <= 0 ? (d > 0 ? 60.f : 0.f) : fov + 5.f * static_cast<float>(d));
             // Zero or less stands for the level's own angle. From there right starts at 60 and
             // left stays at 0; from 50, left gives 45, which becomes 0, and at 110 right changes
             // nothing.
             quality.fieldOfView = next < 50 ? 0.f : std::min(next, 110.f);
             changed = true;
           }, true);
      line(348, OnOff(PlayerSettings::Fullscreen), flip(PlayerSettings::Fullscreen), false);
      line(375, OnOff(quality.vsync), flip(quality.vsync), false);
      break;
    }
    case SettingsPage::Sound: {
      const int lines[] = {349, 350, 351};
      float* volumes[] = {&PlayerSettings::MasterVolume, &PlayerSettings::EffectsVolume, &PlayerSettings::AmbienceVolume};
      for (int i = 0; i < 3; ++i)
        line(lines[i], Percent(*volumes[i]), [&, i](int d) {
          *volumes[i] = Step(*volumes[i], 0.1f * static_cast<float>(d), 0, 1);
          changed = true;
        }, true);
      break;
    }
    default:
      ControlsTable(name, value, small);
      break;
  }
  if (changed) PlayerSettings::Commit();

  const Rect back(0.7f * X, 0.86f * Y, 0.2f * X, 0.065f * Y);
  if (Press(back, Lang::TranslateCons(372), tab) && P::Waiting < 0 && P::PendingOwner < 0) P::Close();
}

void AllGUI::ControlsTable(GUIStyle& name, GUIStyle& value, GUIStyle& small) {
  using P = SettingsPage;
  const float X = static_cast<float>(ScreenX), Y = static_cast<float>(ScreenY);
  // Two columns of actions, each row its name, its keyboard key and its gamepad button.
  const int perColumn = 12;
  const float top = 0.26f * Y, rowH = 0.046f * Y;
  GUIStyle head = small;
  head.alignment = TextAnchor::MiddleCenter;
  head.wordWrap = false;
  head.fontSize = static_cast<int>(0.024f * Y);
  small.alignment = TextAnchor::MiddleLeft;
  for (int c = 0; c < 2; ++c) {
    const float x = (0.09f + 0.42f * c) * X;
    GUI::Label(Rect(x + 0.2f * X, 0.225f * Y, 0.1f * X, 0.035f * Y), Lang::TranslateCons(365), head);
    GUI::Label(Rect(x + 0.3f * X, 0.225f * Y, 0.1f * X, 0.035f * Y), Lang::TranslateCons(366), head);
  }
  name.fontSize = value.fontSize = static_cast<int>(0.027f * Y);
  // Actions fill the first column, then the second: index 14 lands in column 1, row 2. There is
  // room for 24; one more would start at 0.93 of the width and its key cells would fall off the
  // screen.
  for (int i = 0; i < static_cast<int>(KeyBindings::kCount); ++i) {
    const auto a = static_cast<KeyAction>(i);
    const float x = (0.09f + 0.42f * static_cast<float>(i / perColumn)) * X;
    const float y = top + rowH * static_cast<float>(i % perColumn);
    GUI::Label(Rect(x, y, 0.2f * X, rowH * 0.9f), Lang::TranslateCons(300 + i), name);
    for (int pad = 0; pad < 2; ++pad) {
      const bool waiting = P::Waiting == i && P::WaitingPad == (pad == 1);
      const std::string shown = waiting ? "\u2026" : KeyBindings::HintName(KeyBindings::KeyOf(a, pad == 1));
      const Rect r(x + (0.2f + 0.1f * static_cast<float>(pad)) * X, y, 0.095f * X, rowH * 0.88f);
      if (Press(r, shown, value) && P::Waiting < 0 && P::PendingOwner < 0) {
        P::Waiting = i;
        P::WaitingPad = pad == 1;
        P::WaitSince = Time::Current().frameCount;
      }
    }
  }
  const float by = 0.86f * Y;
  if (P::Waiting >= 0 && P::PendingOwner < 0) {
    GUI::Label(Rect(0.09f * X, by, 0.6f * X, 0.065f * Y),
               Fill(Lang::TranslateCons(367), Lang::TranslateCons(300 + P::Waiting), KeyCode::None), small);
  } else if (P::PendingOwner >= 0) {
    GUI::Label(Rect(0.09f * X, by - 0.055f * Y, 0.82f * X, 0.05f * Y),
               Fill(Lang::TranslateCons(368), Lang::TranslateCons(300 + P::PendingOwner),
                    static_cast<KeyCode>(P::PendingKey)),
               small);
    if (Press(Rect(0.09f * X, by, 0.14f * X, 0.065f * Y), Lang::TranslateCons(369), value)) {
      // True is passed only here, once the player has accepted the conflict; SettingsKeys passes
      // false. The call must come before CancelWait, which clears the action and key it uses.
      KeyBindings::SetKey(static_cast<KeyAction>(P::Waiting), static_cast<KeyCode>(P::PendingKey), true);
      KeyBindings::SaveChanges();
      P::CancelWait();
    }
    if (Press(Rect(0.25f * X, by, 0.14f * X, 0.065f * Y), Lang::TranslateCons(370), value)) P::CancelWait();
  } else if (Press(Rect(0.09f * X, by, 0.3f * X, 0.065f * Y), Lang::TranslateCons(371), value)) {
    KeyBindings::RestoreDefaults();
  }
}
