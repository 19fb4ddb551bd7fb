/*
 * Runs the interface callback several times a frame over one context and turns its drawing into
 * back end calls. Run translates each input event, makes the context current for the pass and
 * flushes the command list after the last one. Controls are known only by their call order within
 * a pass, so hit tests use the rectangles registered by the pass before. Colours and depth are
 * shared GUI statics that are reset for each pass; the input and drawing state sits in the
 * context.
 */
#include "engine/gui/GuiPasses.h"

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/gui/GuiContext.h"

namespace engine {
namespace detail {

namespace {
GuiContext* g_current = nullptr;
// Borrowed pointer: it has to be set back to null before the back end goes away.
GuiBackend* g_default = nullptr;
}  // namespace

GuiContext* CurrentContext() {
  return g_current;
}
GuiBackend* DefaultBackend() {
  return g_default;
}
void SetDefaultBackend(GuiBackend* backend) {
  g_default = backend;
}

// Ids follow call order from 1, which leaves 0 free to mean no control. Run restarts the count for
// each pass, so a control keeps its id only while the callback registers the same controls in the
// same order.
int GuiContext::RegisterControl(const Rect& r, int depth) {
  int id = ++nextId;
  controls.push_back({id, r, depth});
  return id;
}

// Searches the previous pass's list, as the current one is still being filled. The lowest depth
// wins: if ids 1, 2 and 3 at depths 0, 5 and 0 all contain p, the result is 3.
int GuiContext::TopmostAt(const Vector2& p) const {
  int best = 0, bestDepth = 0;
  // Later calls are drawn over earlier ones at the same depth, so ties go to the later control.
  for (const ControlRecord& c : prevControls) {
    if (c.rect.Contains(p) && (best == 0 || c.depth <= bestDepth)) {
      best = c.id;
      bestDepth = c.depth;
    }
  }
  return best;
}

int GuiContext::HotFor(int pointer) const {
  for (const Hot& h : hot_)
    if (h.pointer == pointer) return h.control;
  return 0;
}

bool GuiContext::IsHot(int control) const {
  for (const Hot& h : hot_)
    if (h.control == control) return true;
  return false;
}

// Overwriting keeps one entry per pointer, so HotFor can stop at its first match.
void GuiContext::SetHot(int pointer, int control) {
  for (Hot& h : hot_)
    if (h.pointer == pointer) {
      h.control = control;
      return;
    }
  hot_.push_back({pointer, control});
}

void GuiContext::Release(int pointer) {
  std::erase_if(hot_, [pointer](const Hot& h) { return h.pointer == pointer; });
}

// Has to run before the command is added, because an empty list is how it recognises the first
// depth of a batch.
void GuiContext::NoteDepth(int depth) {
  if (commands.empty())
    firstDepth_ = depth;
  else if (depth != firstDepth_)
    mixedDepth_ = true;
}

DrawCommand& GuiContext::NewCommand(DrawCommand::Kind kind, int depth, const Rect& r, const Color& c) {
  NoteDepth(depth);
  DrawCommand& d = commands.emplace_back();
  d.kind = kind;
  d.depth = depth;
  d.rect = r;
  d.color = c;
  return d;
}

void GuiContext::AddRect(const Rect& r, const Color& c, int depth) {
  NewCommand(DrawCommand::kRect, depth, r, c);
}

void GuiContext::AddTexture(const Rect& r, const Texture* t, const Color& c, const Rect& uv, int depth) {
  DrawCommand& d = NewCommand(DrawCommand::kTexture, depth, r, c);
  d.uv = uv;
  d.texture = t;
}

void GuiContext::AddText(const Rect& r, std::string_view s, int px, const Color& c, TextAnchor a, bool wrap,
                         int depth) {
  DrawCommand& d = NewCommand(DrawCommand::kText, depth, r, c);
  d.pixelSize = px;
  d.anchor = a;
  d.wordWrap = wrap;
  // Offsets survive a reallocation of the shared buffer, where pointers would not. They are taken
  // before the append: with 5 bytes already held, "abc" gets begin 5 and size 3.
  d.begin = static_cast<uint32_t>(text.size());
  d.size = static_cast<uint32_t>(s.size());
  text.append(s);
}

void GuiContext::AddQuads(const UnitVertex* v, size_t count, int depth) {
  DrawCommand& d = NewCommand(DrawCommand::kQuads, depth, Rect(), Color());
  d.begin = static_cast<uint32_t>(vertices.size());
  d.size = static_cast<uint32_t>(count);
  vertices.insert(vertices.end(), v, v + count);
}

void GuiContext::Flush() {
  auto issue = [this](const DrawCommand& d) {
    switch (d.kind) {
      case DrawCommand::kRect:
        backend.DrawRect(d.rect, d.color);
        break;
      case DrawCommand::kTexture:
        backend.DrawTexture(d.rect, d.texture, d.color, d.uv);
        break;
      case DrawCommand::kText:
        backend.DrawText(d.rect, std::string_view(text).substr(d.begin, d.size), d.pixelSize, d.color,
                         d.anchor, d.wordWrap);
        break;
      case DrawCommand::kQuads:
        backend.DrawUnitQuads(vertices.data() + d.begin, d.size);
        break;
    }
  };
  if (!mixedDepth_) {
    for (const DrawCommand& d : commands) issue(d);
  } else {
    // Deepest first so that lower depths end up on top; call order holds within a depth.
    order_.resize(commands.size());
    // Sorts indices, not the commands themselves. Depths 0, 5, 0 give the order 1, 0, 2.
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [this](uint32_t a, uint32_t b) { return commands[a].depth > commands[b].depth; });
    for (uint32_t i : order_) issue(commands[i]);
  }
  ClearCommands();
}

// firstDepth_ needs no reset, since NoteDepth sets it again on an empty list.
void GuiContext::ClearCommands() {
  commands.clear();
  text.clear();
  vertices.clear();
  mixedDepth_ = false;
}

Event GuiContext::Translate(const InputEvent& in) {
  Event e;
  e.mousePosition = lastMouse;
  auto mouseAt = [&](const Vector2& p) {
    e.mousePosition = p;
    e.delta = p - lastMouse;
    lastMouse = p;
  };
  // Buttons outside 0 to 31 give an empty mask, because a shift by 32 or more is undefined here.
  auto bit = [](int button) { return button >= 0 && button < 32 ? 1u << button : 0u; };
  auto finger = [&](int id) -> Finger* {
    for (Finger& f : fingers)
      if (f.id == id) return &f;
    return nullptr;
  };
  // Touches become mouse events marked isTouch but leave lastMouse and mouseButtons alone.
  // Movement is measured from the finger's own last position, and a finger not seen before is
  // added without a delta.
  auto touchAt = [&](const Vector2& p) {
    e.isTouch = true;
    e.fingerId = in.fingerId;
    e.mousePosition = p;
    Finger* f = finger(in.fingerId);
    if (f) {
      e.delta = p - f->position;
      f->position = p;
    } else {
      fingers.push_back({in.fingerId, p});
    }
  };
  switch (in.type) {
    case InputEvent::MouseDown:
      e.type = EventType::MouseDown;
      e.button = in.button;
      mouseAt(in.position);
      mouseButtons |= bit(in.button);
      break;
    case InputEvent::MouseUp:
      e.type = EventType::MouseUp;
      e.button = in.button;
      mouseAt(in.position);
      mouseButtons &= ~bit(in.button);
      break;
    case InputEvent::MouseMove:
      e.type = mouseButtons ? EventType::MouseDrag : EventType::MouseMove;
      // The lowest held button names the drag: a mask of 6 (buttons 1 and 2) gives 1. Zero is
      // tested first because __builtin_ctz is undefined for it.
      e.button = mouseButtons ? __builtin_ctz(mouseButtons) : 0;
      mouseAt(in.position);
      break;
    case InputEvent::KeyDown:
      e.type = EventType::KeyDown;
      e.keyCode = in.key;
      break;
    case InputEvent::KeyUp:
      e.type = EventType::KeyUp;
      e.keyCode = in.key;
      break;
    case InputEvent::TouchBegan:
      e.type = EventType::MouseDown;
      touchAt(in.position);
      break;
    case InputEvent::TouchMoved:
      e.type = EventType::MouseDrag;
      touchAt(in.position);
      break;
    case InputEvent::TouchEnded:
    case InputEvent::TouchCanceled:
      // A cancelled touch ends its press without counting as a click.
      e.type = EventType::MouseUp;
      e.canceled = in.type == InputEvent::TouchCanceled;
      touchAt(in.position);
      // Has to follow touchAt, which needs the old position for the delta and would add the finger
      // back.
      std::erase_if(fingers, [&](const Finger& f) { return f.id == in.fingerId; });
      break;
  }
  // Use() overwrites type, so rawType is what still tells a release from a press afterwards.
  e.rawType = e.type;
  return e;
}

}  // namespace detail

void Event::Use() {
  if (type != EventType::Layout && type != EventType::Repaint) type = EventType::Used;
}

bool Event::isMouse() const {
  return rawType == EventType::MouseDown || rawType == EventType::MouseUp ||
         rawType == EventType::MouseMove || rawType == EventType::MouseDrag;
}

// Outside a pass the caller gets a shared default event; whatever is written to it is lost at the
// next call.
Event& Event::current() {
  if (detail::GuiContext* c = detail::CurrentContext()) return c->event;
  static Event idle;
  idle = Event();  // whatever the last caller did to it
  return idle;
}

namespace {
void ResetPassState() {
  GUI::color = GUI::contentColor = GUI::backgroundColor = Color(1, 1, 1, 1);
  GUI::depth = 0;
}

}  // namespace

void GuiPasses::BeforeComponent() {
  ResetPassState();
}

namespace {
// Makes a context current for one pass; restores the previous one even if OnGUI throws.
class PassScope {
 public:
  explicit PassScope(detail::GuiContext* c) : saved_(detail::g_current) { detail::g_current = c; }
  ~PassScope() { detail::g_current = saved_; }

 private:
  detail::GuiContext* saved_;
};
}  // namespace

GuiPasses::GuiPasses(GuiBackend& backend) : ctx_(std::make_unique<detail::GuiContext>(backend)) {}
// Defined here because unique_ptr needs the complete GuiContext to delete it, and the header only
// declares it.
GuiPasses::~GuiPasses() = default;

GuiBackend& GuiPasses::backend() const {
  return ctx_->backend;
}
int GuiPasses::lastPassCount() const {
  return ctx_->passCount;
}

// Two input events make four passes: layout, one for each event, and repaint. passCount rises only
// after the callback returns, so a throw leaves the number of finished passes.
void GuiPasses::Run(const std::function<void()>& callOnGUI) {
  detail::GuiContext& c = *ctx_;
  c.passCount = 0;
  c.ClearCommands();  // left over only if an earlier repaint threw
  // Copied: an OnGUI that injects input must not change the list being walked.
  const std::vector<InputEvent>& source = c.backend.FrameEvents();
  c.frameEvents.assign(source.begin(), source.end());
  c.lastMouse = c.backend.MousePosition();

  auto pass = [&](const Event& e) {
    c.event = e;
    c.screen = c.backend.ScreenSize();
    c.repaint = e.type == EventType::Repaint;
    // The last pass's controls become the list TopmostAt searches. The layout pass therefore tests
    // against the controls of the previous frame's repaint.
    std::swap(c.prevControls, c.controls);
    c.controls.clear();
    c.nextId = 0;
    ResetPassState();
    {
      PassScope scope(&c);
      if (callOnGUI) callOnGUI();
    }
    ++c.passCount;
  };

  Event layout;
  layout.mousePosition = c.lastMouse;
  pass(layout);

  for (const InputEvent& in : c.frameEvents) {
    Event e = c.Translate(in);
    // The release below waits until the pass is over, so controls can still see which of them the
    // pointer holds.
    pass(e);
    // A release no control claimed (its button vanished) still ends the press.
    if (e.rawType == EventType::MouseUp) c.Release(detail::GuiContext::PointerOf(e));
  }

  Event repaint;
  repaint.type = repaint.rawType = EventType::Repaint;
  repaint.mousePosition = c.lastMouse;
  pass(repaint);
  c.repaint = false;
  c.Flush();
  ResetPassState();
}

}  // namespace engine
