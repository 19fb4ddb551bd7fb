/*
 * Shows a small corner panel of frame figures and writes screenshots, both driven by function keys
 * polled in Update. While the panel is on, OnGUI takes the figures from EngineStats and has Lines
 * turn them into text. Screenshot works whether the panel is on or not: it gets a directory from
 * PicturesFolder, looks for an unused name there and reports the outcome through
 * GameStat::ShowMsg.
 */
#include "game/ui/FrameReadout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/EngineStats.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/render/Render.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"

using namespace engine;

void FrameReadout::Reflect(TypeBuilder<FrameReadout>& t) {
  t.Field("shown", &FrameReadout::shown);
  t.Static("LastScreenshot", &FrameReadout::LastScreenshot);
}
TARNEL_IMPLEMENT(FrameReadout, "FrameReadout")

void FrameReadout::Update() {
  if (Input::GetKeyDown(KeyCode::F3)) shown = !shown;
  if (Input::GetKeyDown(KeyCode::F12)) Screenshot();
}

std::string FrameReadout::PicturesFolder() {
  // The desktop's pictures folder: the variable, else the user's folder list, else the game's own folder.
  auto expand = [](std::string p) {
    const char* home = std::getenv("HOME");
    // Drops the five characters of $HOME, so "$HOME/Pictures" becomes the home path plus
    // "/Pictures". With HOME unset the text stays as it is.
    if (p.rfind("$HOME", 0) == 0 && home) p = home + p.substr(5);
    return p;
  };
  std::error_code ec;
  // The error_code overload returns false on a failed lookup instead of throwing, so a bad path
  // falls through to the next source.
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env && std::filesystem::is_directory(expand(env), ec))
    return expand(env);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string dirs = config && *config ? std::string(config) + "/user-dirs.dirs"
                           : home           ? std::string(home) + "/.config/user-dirs.dirs"
                                            : std::string();
  if (auto text = dirs.empty() ? std::nullopt : Files::ReadFile(dirs)) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    if (size_t at = text->find(key); at != std::string::npos) {
      // Takes the text between the quotes. With no closing quote the length is 0, and the empty
      // folder is rejected below.
      const size_t from = at + key.size(), to = text->find('"', from);
      const std::string folder = expand(text->substr(from, to == std::string::npos ? 0 : to - from));
      if (!folder.empty() && std::filesystem::is_directory(folder, ec)) return folder;
    }
  }
  return Application::persistentDataPath;
}

void FrameReadout::Screenshot() {
  // The clock's time names the file, with a number after it should two fall in one second.
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&now));
  const std::string folder = PicturesFolder();
  std::string path = Files::Join(folder, std::string("Tarnel_") + stamp + ".png");
  // The plain name is tried first, then _2 up to _99, which bounds the search.
  for (int n = 2; Files::FileExists(path) && n < 100; ++n)
    path = Files::Join(folder, std::string("Tarnel_") + stamp + "_" + std::to_string(n) + ".png");
  LastScreenshot = path;
  if (Render::Screenshot(path)) {
    // The home folder as "~", so the line stays short enough to read.
    std::string shown = path;
    const char* home = std::getenv("HOME");
    // The slash is part of the match so that a home of /home/a does not shorten /home/ab/x.png.
    if (home && *home && shown.rfind(std::string(home) + "/", 0) == 0) shown = "~" + shown.substr(std::strlen(home));
    std::string line = Lang::TranslateCons(373);
    line.replace(line.find("%s"), 2, shown);
    GameStat::ShowMsg(line);
  } else {
    LastScreenshot.clear();
    GameStat::ShowMsg(Lang::TranslateCons(374));
  }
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
  // Set back to 0 after the label, so that later drawing does not inherit this depth.
  GUI::depth = -100;  // over every panel: it measures them too
  GUI::Box(panel, "");
  GUI::Label(Rect(panel.x + 10, panel.y + 6, width - 20, height - 12),
             Lines(EngineStats::Fps(), EngineStats::FrameMs(), EngineStats::Draws()));
  GUI::depth = 0;
}
