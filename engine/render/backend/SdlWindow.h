#pragma once
// The SDL window and its GL context, for the GL renderer.
#include <string>

namespace engine::sdl_window {

// Opens a resizable window titled "Tarnel" with an OpenGL 3.3 core context made current.
bool Open(int width, int height, std::string& error);
void Close();
// Applies fullscreen switches asked for since the last frame.
void Poll();
void Swap();
void DrawableSize(int& width, int& height);

}  // namespace engine::sdl_window
