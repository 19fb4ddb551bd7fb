#include "game/player/ControlsHint.h"

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"
#include "game/core/Lang.h"

using namespace engine;

namespace {
// Interface lines of the keys the player has: a title, then one line a key.
const int kLines[] = {200, 201, 202, 203, 204, 205, 206, 207, 216, 217, 208, 209, 210, 211, 212};
}  // namespace

void ControlsHint::Reflect(TypeBuilder<ControlsHint>& t) {
  t.Field("shown", &ControlsHint::shown);
}
TARNEL_IMPLEMENT(ControlsHint, "ControlsHint")

void ControlsHint::Update() {
  if (shown && (Input::GetAxis("Vertical") != 0 || Input::GetAxis("Horizontal") != 0 ||
                KeyBindings::Pressed(KeyAction::Jump)))
    shown = false;
}

void ControlsHint::OnGUI() {
  // A dialog, the inventory or a menu panel has the screen to itself.
  // The lines name keyboard keys: a touch device shows them once a keyboard has been used.
  if (!shown || !GameStat::KeyboardDetected || GameStat::MenState != MenuState::Playing ||
      GameStat::ConvState != 0 || GameStat::InvState != 0)
    return;
  const Vector2 screen = GUI::ScreenSize();
  const float lineHeight = 22, width = 320;  // the longest line, in Russian, is about 240
  const float height = lineHeight * static_cast<float>(std::size(kLines)) + 12;
  // Above the message line and its second line, so a message never covers it.
  const Rect panel(12, std::max(12.f, 0.8f * screen.y - height), width, height);
  GUI::Box(panel, "");
  for (size_t i = 0; i < std::size(kLines); ++i)
    GUI::Label(Rect(panel.x + 10, panel.y + 6 + lineHeight * static_cast<float>(i), width - 20, lineHeight),
               Lang::TranslateCons(kLines[i]));
}
