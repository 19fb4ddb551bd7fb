#pragma once
// The SDL window and its GL context, for the GL renderer.
#include <string>

namespace engine::render_backend {

// Opens a resizable window titled "Tarnel" with an OpenGL 3.3 core context made current.
bool OpenWindow(int width, int height, std::string& error);
void CloseWindow();
// Applies fullscreen switches asked for since the last frame.
void PollWindow();
void SwapWindow();
void WindowDrawableSize(int& width, int& height);

}  // namespace engine::render_backend
