#pragma once
// Device-independent input state. Devices (the SDL pump) and injections (console, tests) both feed it
// RawInput records; the frame rolls it forward once at the start of each frame.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct RawInput {
  enum Kind { Key, MouseMove, MouseDelta, Touch };
  Kind kind = Key;
  KeyCode key = KeyCode::None;  // Key: keyboard keys and Mouse0..Mouse6
  bool down = false;
  Vector2 position{0, 0};  // MouseMove, Touch: interface pixels, origin top left
  Vector2 delta{0, 0};     // MouseDelta: pixels, x right, y up
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  // A mouse button press keeps the pointer position it happened at when it is carried to the next frame.
  bool hasPosition = false;

  static RawInput KeyEvent(KeyCode k, bool isDown) {
    RawInput e;
    e.kind = Key;
    e.key = k;
    e.down = isDown;
    return e;
  }
  static RawInput Move(const Vector2& topLeft) {
    RawInput e;
    e.kind = MouseMove;
    e.position = topLeft;
    return e;
  }
  static RawInput Delta(const Vector2& d) {
    RawInput e;
    e.kind = MouseDelta;
    e.delta = d;
    return e;
  }
  static RawInput TouchEvent(int finger, TouchPhase p, const Vector2& topLeft) {
    RawInput e;
    e.kind = Touch;
    e.fingerId = finger;
    e.phase = p;
    e.position = topLeft;
    return e;
  }
};

// Mouse buttons are keys Mouse0..Mouse6, so GetKey(Mouse0) and GetMouseButton(0) always agree.
constexpr int kMouseButtonCount = 7;
inline KeyCode MouseButtonKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
inline bool IsMouseKey(KeyCode k) {
  return k >= KeyCode::Mouse0 && k <= KeyCode::Mouse6;
}

class InputState {
 public:
  static constexpr float kMouseAxisScale = 0.1f;  // "Mouse X/Y" per pixel moved
  static constexpr float kStickLookScale = 1.0f;  // "Mouse X/Y" per frame at full right-stick tilt

  // Starts a frame: per-frame flags, deltas and events are cleared, finished touches go, the others become
  // stationary, and events carried over from the last frame are applied first.
  void NewFrame();
  // One device or injected event, in arrival order.
  void Apply(const RawInput& e);
  void Clear();

  void SetScreenSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Gamepad sticks, -1..1 each, y down as the devices report it.
  Vector2 leftStick() const { return leftStick_; }
  Vector2 rightStick() const { return rightStick_; }
  // While set, every event the devices hand to Apply is copied here too (a recording of the run).
  void SetTap(std::vector<RawInput>* tap) { tap_ = tap; }
  void SetSticks(const Vector2& left, const Vector2& right) {
    leftStick_ = left;
    rightStick_ = right;
  }

  bool GetKey(KeyCode k) const { return Valid(k) && held_[Index(k)]; }
  bool GetKeyDown(KeyCode k) const { return Valid(k) && down_[Index(k)]; }
  bool GetKeyUp(KeyCode k) const { return Valid(k) && up_[Index(k)]; }
  bool AnyKey() const;
  Vector2 MouseTopLeft() const { return mouse_; }
  Vector3 MousePosition() const { return Vector3(mouse_.x, static_cast<float>(height_) - mouse_.y, 0.f); }
  Vector2 MouseDelta() const { return mouseDelta_; }
  // Known names: "Mouse X", "Mouse Y", "Horizontal", "Vertical" (keys and the left stick), "Stick Horizontal",
  // "Stick Vertical" (the stick alone). Sets known=false for any other.
  float GetAxis(std::string_view name, bool& known) const;
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Position in pixels with origin bottom left.
  Touch GetTouch(int index) const;
  const std::vector<InputEvent>& Events() const { return events_; }

 private:
  struct TouchSlot {
    Touch touch;         // position stored top left; flipped on the way out
    bool began = false;  // began this frame
  };
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  static bool Valid(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  void ApplyKey(const RawInput& e);
  void ApplyTouch(const RawInput& e);
  TouchSlot* FindTouch(int fingerId);
  void Defer(const RawInput& e);
  bool IsDeferredKey(KeyCode k) const;
  bool IsDeferredFinger(int fingerId) const;
  void Push(InputEvent::Type type, const Vector2& pos, KeyCode key = KeyCode::None, int button = 0,
            int finger = 0);

  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  Vector2 mouse_{0, 0};
  Vector2 mouseDelta_{0, 0};
  std::vector<RawInput>* tap_ = nullptr;
  Vector2 leftStick_{0, 0};
  Vector2 rightStick_{0, 0};
  std::vector<TouchSlot> touches_;  // in the order they began
  std::vector<InputEvent> events_;
  // A release in the frame of its press (and whatever follows it for that key or finger) waits for the
  // next frame, so a quick tap or a scripted press is still seen as held for one frame.
  std::vector<RawInput> deferred_;
  std::vector<RawInput> carried_;
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace engine
