/*
 * Drains the SDL event queue in Pump and turns it into RawInput records for InputState, while
 * focus, resize and quit events go to the application and engine. Key, button and finger events
 * are translated one at a time in Handle; stick positions are sampled after the queue is empty.
 * Open pads, finger slots and the applied mouse mode live in one shared Pads object, which
 * Shutdown resets so that a later Pump can start again. The first open pad is the one that
 * supplies buttons and sticks.
 */
#include "engine/input/backend/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace engine {

namespace Input::detail {
void WindowResized(int width, int height);
}

namespace {
constexpr float kStickDeadZone = 0.2f;

// State kept between pumps. The order of open matters: its front is the active pad, and the next
// one takes over when that is removed.
struct Pads {
  bool subsystemTried = false;
  bool subsystemUp = false;
  std::vector<SDL_GameController*> open;
  bool relativeApplied = false;
  // SDL finger ids are large and device-specific; the game sees small ids, lowest free first.
  std::unordered_map<SDL_FingerID, int> fingers;
};
Pads& P() {
  static Pads p;
  return p;
}

// Physical key positions, so W A S D stay where the hand expects on any layout.
KeyCode FromScancode(SDL_Scancode sc) {
  // Letters, 1 to 9 and F1 to F12 are contiguous in both enumerations, so an offset is enough:
  // SDL_SCANCODE_C is 2 past A and gives KeyCode::C.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    // SDL puts 0 after 9 while the game puts Alpha0 before Alpha1, so zero can't join the digit
    // range above.
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

// SDL numbers buttons left 1, middle 2, right 3; the game's are left 0, right 1, middle 2.
int FromSdlButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return b - 1;  // X1 -> 3, X2 -> 4
  }
}

KeyCode FromPadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::PadB;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::PadY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::PadBack;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyCode::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyCode::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return KeyCode::PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return KeyCode::PadRightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::PadRight;
    default:
      return KeyCode::None;
  }
}

// Maps an SDL finger to its small id, adding one only when create is set; otherwise an unknown
// finger gives -1. With slots 0 and 2 taken, a new finger gets 1.
int FingerSlot(SDL_FingerID id, bool create) {
  auto& map = P().fingers;
  if (auto it = map.find(id); it != map.end()) return it->second;
  if (!create) return -1;
  int slot = 0;
  while (std::any_of(map.begin(), map.end(), [slot](const auto& kv) { return kv.second == slot; })) ++slot;
  map.emplace(id, slot);
  return slot;
}

float Stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.f;
  // The raw range goes down to -32768, which divides to slightly less than -1.
  v = std::clamp(v, -1.f, 1.f);
  if (std::fabs(v) < kStickDeadZone) return 0;
  // Rescale so the stick starts from 0 at the edge of the dead zone.
  return (v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone);
}

void EnsurePads() {
  Pads& p = P();
  if (p.subsystemTried) return;
  // Set before the attempt, so a failed start isn't retried on every pump, only after Shutdown.
  p.subsystemTried = true;
  p.subsystemUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SetFocus(bool focused) {
  // Repeated focus events stop here, so the engine is told only about a real change.
  if (Application::isFocused == focused) return;
  Application::isFocused = focused;
  Engine::SetFocus(focused);
}

void Handle(const SDL_Event& ev, InputState& state) {
  switch (ev.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetFocus(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Input::detail::WindowResized(ev.window.data1, ev.window.data2);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Application::Quit();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would look like fresh presses of a key that is already held.
      if (ev.key.repeat) break;
      KeyCode k = FromScancode(ev.key.keysym.scancode);
      if (k != KeyCode::None) state.Apply(RawInput::KeyEvent(k, ev.type == SDL_KEYDOWN));
      break;
    }
    case SDL_MOUSEMOTION:
      state.Apply(RawInput::Move(Vector2(ev.motion.x, ev.motion.y)));
      // Screen y grows downwards; the look axis grows upwards.
      state.Apply(RawInput::Delta(Vector2(ev.motion.xrel, -ev.motion.yrel)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int b = FromSdlButton(ev.button.button);
      if (b < 0 || b >= kMouseButtonCount) break;
      // Moves the pointer first, so the press or release lands at its own coordinates even when no
      // motion event came before it.
      state.Apply(RawInput::Move(Vector2(ev.button.x, ev.button.y)));
      state.Apply(RawInput::KeyEvent(MouseButtonKey(b), ev.type == SDL_MOUSEBUTTONDOWN));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = ev.type == SDL_FINGERDOWN;
      const int slot = FingerSlot(ev.tfinger.fingerId, down);
      if (slot < 0) break;
      // SDL reports touches as 0..1 fractions of the window: x 0.5 at width 1280 is pixel 640.
      const Vector2 pos(ev.tfinger.x * static_cast<float>(state.width()),
                        ev.tfinger.y * static_cast<float>(state.height()));
      TouchPhase phase = down ? TouchPhase::Began : TouchPhase::Moved;
      if (ev.type == SDL_FINGERUP) {
        phase = TouchPhase::Ended;
        // The slot was read above, so the Ended event still carries it while the id becomes free
        // for the next finger.
        P().fingers.erase(ev.tfinger.fingerId);
      }
      state.Apply(RawInput::TouchEvent(slot, phase, pos));
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Only the first pad steers, as with the sticks.
      if (!P().open.empty() &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(P().open.front())) == ev.cbutton.which)
        if (KeyCode k = FromPadButton(ev.cbutton.button); k != KeyCode::None)
          state.Apply(RawInput::KeyEvent(k, ev.type == SDL_CONTROLLERBUTTONDOWN));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index to open; in the removal event it is an instance id, hence the
      // lookup below.
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) P().open.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto& open = P().open;
      for (auto it = open.begin(); it != open.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == ev.cdevice.which) {
          SDL_GameControllerClose(*it);
          open.erase(it);
          break;
        }
      }
      break;
    }
    default:
      break;
  }
}
}  // namespace

namespace input_backend {
bool Active() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void Pump(InputState& state) {
  // Comes before polling so that pads already plugged in are announced in the queue and opened by
  // Handle.
  EnsurePads();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Handle(ev, state);
  // Sampled after the events, so a pad just added or removed counts at once; with none open both
  // sticks return to zero.
  Vector2 left(0, 0), right(0, 0);
  if (!P().open.empty()) {
    SDL_GameController* pad = P().open.front();
    left = Vector2(Stick(pad, SDL_CONTROLLER_AXIS_LEFTX), Stick(pad, SDL_CONTROLLER_AXIS_LEFTY));
    right = Vector2(Stick(pad, SDL_CONTROLLER_AXIS_RIGHTX), Stick(pad, SDL_CONTROLLER_AXIS_RIGHTY));
  }
  state.SetSticks(left, right);
}

void SetRelativeMouse(bool on) {
  if (P().relativeApplied == on) return;
  // Recorded only on success, so a refused switch is tried again on the next call.
  if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0) P().relativeApplied = on;
}

void Shutdown() {
  Pads& p = P();
  for (SDL_GameController* pad : p.open) SDL_GameControllerClose(pad);
  p.open.clear();
  p.fingers.clear();
  if (p.subsystemUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  p.subsystemTried = p.subsystemUp = false;
  // Skipped when video has already been shut down, since the mouse mode belongs to it.
  if (p.relativeApplied && Active()) SDL_SetRelativeMouseMode(SDL_FALSE);
  p.relativeApplied = false;
}
}  // namespace input_backend

}  // namespace engine
