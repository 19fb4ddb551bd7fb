#pragma once
// Keys, mouse, axes and touches. The SDL source (real devices) and the injection calls (the automation
// console, tests) feed the same state, so a script plays the game like a person.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  Delete,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Mouse0,
  Mouse1,
  Mouse2,
  Mouse3,
  Mouse4,
  Mouse5,
  Mouse6,
  // Gamepad buttons, by position on the common layout (A is the bottom face button).
  PadA,
  PadB,
  PadX,
  PadY,
  PadBack,
  PadStart,
  PadLeftShoulder,
  PadRightShoulder,
  PadLeftStick,
  PadRightStick,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  Count
};
// "W", "LeftShift", "Alpha1", "Mouse0" ...; KeyCode::None for an unknown name.
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};       // pixels, origin bottom left
  Vector2 deltaPosition{0, 0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// One input event of the frame, in arrival order; the interface runs one pass per event.
struct InputEvent {
  enum Type {
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,
    KeyUp,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled
  };
  Type type = MouseMove;
  Vector2 position{0, 0};  // interface pixels, origin top left (mouse and touch events)
  int button = 0;          // mouse button
  KeyCode key = KeyCode::None;
  int fingerId = 0;
};

namespace Input {
bool GetKey(KeyCode key);      // held
bool GetKeyDown(KeyCode key);  // went down this frame
bool GetKeyUp(KeyCode key);    // went up this frame
bool anyKey();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 mousePosition();  // pixels, origin bottom left (z = 0)
// "Mouse X", "Mouse Y": pixels moved this frame x 0.1 (gamepad sticks add in); "Horizontal", "Vertical"
// (W A S D, the arrows and the left stick); "Stick Horizontal", "Stick Vertical" (the left stick alone).
float GetAxis(std::string_view name);
int touchCount();
Touch GetTouch(int index);
const std::vector<InputEvent>& FrameEvents();
// Relative mouse mode while playing; the pause menu releases it.
void SetCursorLocked(bool locked);
bool cursorLocked();

// Size of the drawing area in pixels, used to flip y between the two origins and to place touches. The
// SDL pump keeps it in step with the window; the app sets it for headless runs (default 1280 x 720).
void SetScreenSize(int width, int height);
int screenWidth();
int screenHeight();
// Called by the SDL pump after the window changed size (the renderer resizes its targets here), since the
// pump is the only place that reads SDL events.
void SetResizeHandler(std::function<void(int width, int height)> handler);

// Forgets held keys, touches, axes and queued injections (tests, a fresh start).
void Reset();

// Injection (console, tests): takes effect in the next frame, through the same path as the devices.
void InjectKey(KeyCode key, bool down);
// Puts the pointer somewhere (events and mousePosition); it is not a look movement.
void InjectMouseMove(const Vector2& topLeftPixels);
// Mouse movement in pixels, x right and y up (the signs of "Mouse X" and "Mouse Y"); moves no pointer.
void InjectMouseDelta(const Vector2& delta);
void InjectMouseButton(int button, bool down);
void InjectTouch(int fingerId, TouchPhase phase, const Vector2& topLeftPixels);
}  // namespace Input

}  // namespace engine
