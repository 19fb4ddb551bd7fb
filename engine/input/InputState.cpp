/*
 * Turns raw key, mouse and touch input into one frame's state and an ordered event list. NewFrame
 * must run before a frame's input, and Apply then sends each raw event to the key, mouse or touch
 * rules. A change that would hide an earlier one in the same frame goes to a deferred list, which
 * the next NewFrame applies first. Positions are kept with the origin at the top left, and
 * GetTouch flips them on reading.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

void InputState::NewFrame() {
  down_.fill(false);
  up_.fill(false);
  mouseDelta_ = Vector2(0, 0);
  events_.clear();
  // A finished touch stays listed for the frame in which it ended and goes here.
  std::erase_if(touches_, [](const TouchSlot& s) {
    return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
  });
  for (TouchSlot& s : touches_) {
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = Vector2(0, 0);
    s.began = false;
  }
  // Apply may defer events again while the loop runs, so the list being walked has to be a
  // different one from deferred_.
  carried_.swap(deferred_);
  deferred_.clear();
  for (const RawInput& e : carried_) Apply(e);
  carried_.clear();
}

void InputState::Clear() {
  held_.fill(false);
  down_.fill(false);
  up_.fill(false);
  mouse_ = mouseDelta_ = leftStick_ = rightStick_ = Vector2(0, 0);
  touches_.clear();
  events_.clear();
  deferred_.clear();
  carried_.clear();
}

void InputState::SetScreenSize(int width, int height) {
  // At least 1, so a minimised window cannot give a zero size.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void InputState::Apply(const RawInput& e) {
  // Taken before any rule is applied, so events that end up ignored or deferred are recorded too.
  if (tap_) tap_->push_back(e);
  switch (e.kind) {
    case RawInput::Key:
      ApplyKey(e);
      break;
    case RawInput::MouseMove:
      if (e.position != mouse_) {
        mouse_ = e.position;
        Push(InputEvent::MouseMove, mouse_);
      }
      break;
    case RawInput::MouseDelta:
      // Adds up over the frame and is independent of the pointer: a MouseMove leaves it unchanged.
      mouseDelta_ += e.delta;
      break;
    case RawInput::Touch:
      ApplyTouch(e);
      break;
  }
}

void InputState::ApplyKey(const RawInput& e) {
  if (!Valid(e.key)) return;
  const size_t i = Index(e.key);
  // A press and release in one frame show as down now and up in the next, so a quick tap is not
  // lost. Later events for a waiting key wait as well: in press, release, press, the second press
  // would otherwise be dropped as a repeat and the late release would leave the key up.
  if (IsDeferredKey(e.key) || (!e.down && down_[i] && held_[i])) {
    Defer(e);
    return;
  }
  if (held_[i] == e.down) return;  // repeated press or stray release
  held_[i] = e.down;
  (e.down ? down_ : up_)[i] = true;
  if (IsMouseKey(e.key)) {
    const int button = static_cast<int>(e.key) - static_cast<int>(KeyCode::Mouse0);
    // A deferred click carries the position where it happened; otherwise the pointer's current
    // place is used.
    Push(e.down ? InputEvent::MouseDown : InputEvent::MouseUp, e.hasPosition ? e.position : mouse_, e.key,
         button);
  } else {
    Push(e.down ? InputEvent::KeyDown : InputEvent::KeyUp, mouse_, e.key);
  }
}

void InputState::ApplyTouch(const RawInput& e) {
  if (IsDeferredFinger(e.fingerId)) {
    Defer(e);
    return;
  }
  TouchSlot* s = FindTouch(e.fingerId);
  const bool finished = s && (s->touch.phase == TouchPhase::Ended || s->touch.phase == TouchPhase::Canceled);
  TouchPhase phase = e.phase;
  if (phase == TouchPhase::Began && s && !finished) phase = TouchPhase::Moved;  // a repeated begin
  if (phase == TouchPhase::Moved && !s) phase = TouchPhase::Began;              // a move we never saw begin

  if (phase == TouchPhase::Began) {
    // The old slot stays until NewFrame removes it, and a second one would break the rule of one
    // slot per finger that FindTouch relies on.
    if (finished) {  // the same finger again in the frame it lifted
      Defer(e);
      return;
    }
    TouchSlot slot;
    slot.touch.fingerId = e.fingerId;
    slot.touch.position = e.position;
    slot.touch.deltaPosition = Vector2(0, 0);
    slot.touch.phase = TouchPhase::Began;
    slot.began = true;
    touches_.push_back(slot);
    Push(InputEvent::TouchBegan, e.position, KeyCode::None, 0, e.fingerId);
    return;
  }
  // Drops an end for an unknown finger and anything but a new begin after the touch has finished.
  if (!s || finished) return;
  // For a begin at x 100, a move to 110 and an end at 115 in one frame, this frame shows only
  // Began. The next applies both others and shows Ended with a delta of 10 + 5 = 15.
  if (s->began) {  // each touch shows Began for one whole frame before anything else happens to it
    Defer(e);
    return;
  }
  switch (phase) {
    case TouchPhase::Stationary:
      break;
    case TouchPhase::Moved:
      s->touch.deltaPosition += e.position - s->touch.position;
      s->touch.position = e.position;
      s->touch.phase = TouchPhase::Moved;
      Push(InputEvent::TouchMoved, e.position, KeyCode::None, 0, e.fingerId);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      s->touch.deltaPosition += e.position - s->touch.position;
      s->touch.position = e.position;
      s->touch.phase = phase;
      Push(phase == TouchPhase::Ended ? InputEvent::TouchEnded : InputEvent::TouchCanceled, e.position,
           KeyCode::None, 0, e.fingerId);
      break;
    case TouchPhase::Began:
      break;
  }
}

InputState::TouchSlot* InputState::FindTouch(int fingerId) {
  for (TouchSlot& s : touches_)
    if (s.touch.fingerId == fingerId) return &s;
  return nullptr;
}

void InputState::Defer(const RawInput& e) {
  RawInput copy = e;
  // Pins a click to where the pointer is now, since it may have moved on by the time the event is
  // applied.
  if (copy.kind == RawInput::Key && IsMouseKey(copy.key) && !copy.hasPosition) {
    copy.position = mouse_;
    copy.hasPosition = true;
  }
  deferred_.push_back(copy);
}

bool InputState::IsDeferredKey(KeyCode k) const {
  return std::any_of(deferred_.begin(), deferred_.end(),
                     [k](const RawInput& d) { return d.kind == RawInput::Key && d.key == k; });
}

bool InputState::IsDeferredFinger(int fingerId) const {
  return std::any_of(deferred_.begin(), deferred_.end(), [fingerId](const RawInput& d) {
    return d.kind == RawInput::Touch && d.fingerId == fingerId;
  });
}

void InputState::Push(InputEvent::Type type, const Vector2& pos, KeyCode key, int button, int finger) {
  InputEvent ev;
  ev.type = type;
  ev.position = pos;
  ev.key = key;
  ev.button = button;
  ev.fingerId = finger;
  events_.push_back(ev);
}

bool InputState::AnyKey() const {
  return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

float InputState::GetAxis(std::string_view name, bool& known) const {
  known = true;
  // Opposite keys cancel out. With D held and the left stick at 0.5, "Horizontal" adds up to 1.5
  // and is clamped to 1; with A held as well it is 0.5.
  auto keys = [this](KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    float v = 0;
    if (GetKey(plusA) || GetKey(plusB)) v += 1;
    if (GetKey(minusA) || GetKey(minusB)) v -= 1;
    return v;
  };
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale + rightStick_.x * kStickLookScale;
  // Stick y is subtracted here and in "Vertical", so a positive stick y lowers the axis.
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale - rightStick_.y * kStickLookScale;
  if (name == "Horizontal")
    return std::clamp(keys(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow) + leftStick_.x,
                      -1.f, 1.f);
  if (name == "Vertical")
    return std::clamp(keys(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow) - leftStick_.y, -1.f,
                      1.f);
  // The left stick alone, for a game whose keys come from its own binding table.
  if (name == "Stick Horizontal") return std::clamp(leftStick_.x, -1.f, 1.f);
  if (name == "Stick Vertical") return std::clamp(-leftStick_.y, -1.f, 1.f);
  // Lets the caller tell an unknown name from an axis at rest, as both return 0.
  known = false;
  return 0;
}

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return Touch{};
  Touch t = touches_[static_cast<size_t>(index)].touch;
  // Only the returned copy is flipped. With a height of 720, a stored y of 100 becomes 620, and a
  // delta of 5 becomes -5.
  t.position.y = static_cast<float>(height_) - t.position.y;
  t.deltaPosition.y = -t.deltaPosition.y;
  return t;
}

}  // namespace engine
