/*
 * Keeps one window and its GL context in a State held by EngineContext, which the render_backend
 * functions and the Window calls share. OpenWindow fills it and CloseWindow empties it. A
 * fullscreen key travels from Watch, which only raises a flag, to PollWindow, which makes the
 * switch through Window::ToggleFullscreen. Without a window, size, title and fullscreen requests
 * are dropped, while the vsync choice is kept for the next opening.
 */
#include "engine/render/backend/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Window.h"

namespace engine {

namespace {
struct State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;
  bool vsync = true;
  bool toggleRequested = false;
};
State& state() {
  return EngineContext::Get<State>(StateLayer::Core);
}

// Sees every event whoever pumps the queue (the input module does), so the window keeps its own keys.
int Watch(void*, SDL_Event* e) {
  State& s = state();
  // Key repeats are skipped, or holding F11 down would ask for a switch again and again.
  if (e->type == SDL_KEYDOWN && !e->key.repeat) {
    const SDL_Keycode k = e->key.keysym.sym;
    const bool alt = (e->key.keysym.mod & KMOD_ALT) != 0;
    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) s.toggleRequested = true;
  } else if (e->type == SDL_QUIT) {
    Application::Quit();
  }
  // SDL ignores what an event watch returns, so the event still reaches the queue.
  return 1;
}

// A variable that is present but empty counts as unset: DISPLAY="" is treated like no DISPLAY.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

namespace render_backend {

// With a window already open this succeeds at once and ignores the new size. Each failure undoes
// the steps before it, so a later call can start afresh.
bool OpenWindow(int width, int height, std::string& error) {
  State& s = state();
  if (s.window) return true;
  // SDL would fall back to its invisible offscreen driver; a window nobody sees is not what was asked
  // for, unless SDL_VIDEODRIVER chose it on purpose.
  const bool driverChosen = Set("SDL_VIDEODRIVER");
  if (!driverChosen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    error =
        "cannot open a window: no display is available (DISPLAY is not set); run with --headless to play "
        "without one";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: the display refused it (SDL: ") + SDL_GetError() +
            "); run with --headless to play without one";
    return false;
  }
  // The driver is known only after the subsystem starts. SDL may return null here, which a
  // std::string must not be built from.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "cannot open a window: no display is available (only SDL's " + driver +
            " driver started); run with --headless to play without one";
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only receives the finished picture and the interface, neither of which needs depth; and
  // with a depth buffer the software rasteriser's fast copy into it is off.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  s.window = SDL_CreateWindow("Tarnel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!s.window) {
    error =
        std::string("cannot open a window: ") + SDL_GetError() + "; run with --headless to play without one";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
            "; run with --headless to play without a window";
    SDL_DestroyWindow(s.window);
    // A pointer left here would make IsOpen report a window and the next OpenWindow return true
    // without a context.
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(s.window, s.context);
  // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent; it also
  // brings in a choice made before the window existed.
  Window::SetVSync(s.vsync);
  SDL_AddEventWatch(&Watch, nullptr);
  return true;
}

void CloseWindow() {
  State& s = state();
  if (!s.window) return;
  SDL_DelEventWatch(&Watch, nullptr);
  SDL_GL_DeleteContext(s.context);
  SDL_DestroyWindow(s.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s.window = nullptr;
  s.context = nullptr;
  // The next window opens windowed; a stale true would make SetFullscreen(true) return early as if
  // nothing had to change.
  s.fullscreen = false;
  s.toggleRequested = false;
}

void PollWindow() {
  State& s = state();
  if (s.toggleRequested) {
    // Being a flag and not a count, two presses between polls give one switch.
    s.toggleRequested = false;
    Window::ToggleFullscreen();
  }
}

void SwapWindow() {
  if (state().window) SDL_GL_SwapWindow(state().window);
}

void WindowDrawableSize(int& w, int& h) {
  // Zeroed first because Window::width and Window::height pass uninitialised variables and rely on
  // 0 when no window is open.
  w = h = 0;
  if (state().window) SDL_GL_GetDrawableSize(state().window, &w, &h);
}

}  // namespace render_backend

namespace Window {

bool IsOpen() {
  return state().window != nullptr;
}

int width() {
  int w, h;
  render_backend::WindowDrawableSize(w, h);
  return w;
}

int height() {
  int w, h;
  render_backend::WindowDrawableSize(w, h);
  return h;
}

void SetSize(int w, int h) {
  if (state().window && w > 0 && h > 0) SDL_SetWindowSize(state().window, w, h);
}

void SetFullscreen(bool on) {
  State& s = state();
  if (!s.window || s.fullscreen == on) return;
  if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("fullscreen switch failed: ") + SDL_GetError());
    return;
  }
  // Recorded only after SDL accepted the switch, so a refused one can be tried again.
  s.fullscreen = on;
}

bool IsFullscreen() {
  return state().fullscreen;
}
void ToggleFullscreen() {
  SetFullscreen(!state().fullscreen);
}

void SetVSync(bool on) {
  State& s = state();
  s.vsync = on;
  if (!s.context) return;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
    Debug::LogWarning(std::string("vertical sync is not available: ") + SDL_GetError());
}

// Returns the setting asked for, which stays true even when the driver refused it with a warning.
bool VSync() {
  return state().vsync;
}

void SetTitle(const std::string& title) {
  if (state().window) SDL_SetWindowTitle(state().window, title.c_str());
}

}  // namespace Window
}  // namespace engine
