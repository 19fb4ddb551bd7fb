#include "game/ui/FrameReadout.h"

#include <cstdio>

#include "engine/core/EngineStats.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "game/core/Lang.h"

using namespace engine;

void FrameReadout::Reflect(TypeBuilder<FrameReadout>& t) {
  t.Field("shown", &FrameReadout::shown);
}
TARNEL_IMPLEMENT(FrameReadout, "FrameReadout")

void FrameReadout::Update() {
  if (Input::GetKeyDown(KeyCode::F3)) shown = !shown;
}

std::string FrameReadout::Lines(float fps, float frameMs, int draws) {
  char fpsText[32], msText[32];
  std::snprintf(fpsText, sizeof fpsText, "%.0f", fps);
  std::snprintf(msText, sizeof msText, "%.1f", frameMs);
  return Lang::TranslateCons(213) + " " + fpsText + "\n" + Lang::TranslateCons(214) + " " + msText + "\n" +
         Lang::TranslateCons(215) + " " + std::to_string(draws);
}

void FrameReadout::OnGUI() {
  if (!shown) return;
  const Vector2 screen = GUI::ScreenSize();
  const float width = 250, height = 76;  // the Russian lines are the longer, about 210 pixels
  const Rect panel(screen.x - width - 12, 12, width, height);
  GUI::depth = -100;  // over every panel: it measures them too
  GUI::Box(panel, "");
  GUI::Label(Rect(panel.x + 10, panel.y + 6, width - 20, height - 12),
             Lines(EngineStats::Fps(), EngineStats::FrameMs(), EngineStats::Draws()));
  GUI::depth = 0;
}
