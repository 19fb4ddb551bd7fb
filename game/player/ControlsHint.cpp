#include "game/player/ControlsHint.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"
#include "game/core/Lang.h"

using namespace engine;

namespace {
// One line a row: its keys from the binding table (up to two of each action, keyboard and mouse only),
// then what they do; a row without actions is a fixed line. The title comes first.
struct Row {
  std::vector<KeyAction> actions;
  int line;
  int keys = 1;  // how many keys of the action the line names
};
const Row kRows[] = {
    {{KeyAction::Forward, KeyAction::StrafeLeft, KeyAction::Backward, KeyAction::StrafeRight}, 376},
    {{}, 202},
    {{KeyAction::Jump}, 377},
    {{KeyAction::Run}, 378},
    {{KeyAction::Crouch}, 379},
    {{KeyAction::Interact}, 380, 2},
    {{KeyAction::Take}, 381},
    {{KeyAction::Shoot}, 382, 2},
    {{KeyAction::ChangeWeapon}, 383},
    {{KeyAction::Inventory}, 384, 2},
    {{KeyAction::Light}, 385},
    {{KeyAction::Back}, 386},
    {{}, 211},
    {{}, 212},
    {{}, 387},
};
}  // namespace

std::string ControlsHint::Text() {
  std::string text = Lang::TranslateCons(200);
  for (const Row& r : kRows) {
    text += '\n';
    if (r.actions.empty()) {
      text += Lang::TranslateCons(r.line);
      continue;
    }
    std::string keys;
    for (KeyAction a : r.actions) {
      int named = 0;
      for (KeyCode k : KeyBindings::Keys(a)) {
        if (KeyBindings::IsPadKey(k) || named == r.keys) continue;
        if (!keys.empty()) keys += r.actions.size() > 1 ? " " : " / ";
        keys += KeyBindings::HintName(k);
        ++named;
      }
    }
    text += (keys.empty() ? std::string("\u2014") : keys) + ": " + Lang::TranslateCons(r.line);
  }
  return text;
}

void ControlsHint::Reflect(TypeBuilder<ControlsHint>& t) {
  t.Field("shown", &ControlsHint::shown);
  t.Static("moved", &ControlsHint::moved);
  t.StaticProperty("text", &ControlsHint::Text);
}
TARNEL_IMPLEMENT(ControlsHint, "ControlsHint")

void ControlsHint::Start() {
  if (moved) shown = false;
}

void ControlsHint::Update() {
  if (shown && (Input::GetAxis("Vertical") != 0 || Input::GetAxis("Horizontal") != 0 ||
                KeyBindings::Pressed(KeyAction::Jump))) {
    shown = false;
    moved = true;
  }
}

void ControlsHint::OnGUI() {
  // A dialog, the inventory or a menu panel has the screen to itself.
  // The lines name keyboard keys: a touch device shows them once a keyboard has been used.
  if (!shown || !GameStat::KeyboardDetected || GameStat::MenState != MenuState::Playing ||
      GameStat::ConvState != 0 || GameStat::InvState != 0)
    return;
  const Vector2 screen = GUI::ScreenSize();
  const float lineHeight = 22, width = 320;  // the longest line, in Russian, is about 240
  const std::string text = Text();
  const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  const float height = lineHeight * lines + 12;
  // Above the message line and its second line, so a message never covers it.
  const Rect panel(12, std::max(12.f, 0.8f * screen.y - height), width, height);
  GUI::Box(panel, "");
  size_t start = 0;
  for (int i = 0; start <= text.size(); ++i) {
    const size_t end = std::min(text.find('\n', start), text.size());
    GUI::Label(Rect(panel.x + 10, panel.y + 6 + lineHeight * static_cast<float>(i), width - 20, lineHeight),
               text.substr(start, end - start));
    start = end + 1;
  }
}
