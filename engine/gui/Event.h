#pragma once
// The event of the interface pass being run. OnGUI code branches on its type: only Repaint draws, and
// a control that acts on a mouse or key event calls Use() so later code sees it as taken.
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

enum class EventType {
  Layout,     // first pass of a frame: controls register, nothing draws
  MouseDown,  // a mouse button or a finger went down
  MouseUp,    // ... and came up
  MouseMove,  // the mouse moved with no button held
  MouseDrag,  // the mouse moved with a button held, or a finger moved
  KeyDown,
  KeyUp,
  Repaint,  // last pass of a frame: the only one that draws
  Used      // a control took this event
};

class Event {
 public:
  EventType type = EventType::Layout;
  EventType rawType = EventType::Layout;  // the type before Use()
  Vector2 mousePosition{0, 0};            // interface pixels, origin top left
  Vector2 delta{0, 0};                    // pointer movement since its previous event
  int button = 0;                         // mouse button; 0 for touches
  KeyCode keyCode = KeyCode::None;
  int fingerId = 0;  // touches only
  bool isTouch = false;
  bool canceled = false;  // a touch the system took away: ends a press, never clicks

  // Marks a mouse or key event as taken; Layout and Repaint cannot be used up.
  void Use();
  bool isMouse() const;
  bool isKey() const { return rawType == EventType::KeyDown || rawType == EventType::KeyUp; }

  // The event of the running pass; outside the passes an idle Layout event.
  static Event& current();
};

}  // namespace engine
