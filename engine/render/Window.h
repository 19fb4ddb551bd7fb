#pragma once
// The game window (when there is one). F11 and Alt+Enter toggle fullscreen; closing it asks the game
// to quit. Without a window every call is harmless and the queries return 0 / false.
#include <string>

namespace engine::Window {

bool IsOpen();
// Size of the drawable area in pixels.
int width();
int height();
void SetSize(int width, int height);
void SetFullscreen(bool fullscreen);
bool IsFullscreen();
void ToggleFullscreen();
void SetVSync(bool on);
bool VSync();
void SetTitle(const std::string& title);

}  // namespace engine::Window
