/*
 * Holds the input module's state in one record in the engine context and advances it once a frame.
 * The Input functions read that state directly, while the Inject calls only queue events. Once
 * Initialize has registered the service, the engine's frame drives BeginFrame, which rolls the
 * state on and applies either a replay or the queue followed by the SDL events. A recorder is
 * handed the same raw events, so a replay can send them through InputState again.
 */
#include "engine/input/Input.h"

#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"
#include "engine/input/backend/SdlInput.h"

namespace engine {

namespace {
struct Module {
  InputState state;
  std::vector<RawInput> queue;  // injections waiting for the next frame
  bool cursorLocked = false;
  std::function<void(int, int)> resizeHandler;
  std::set<std::string, std::less<>> unknownAxes;  // each reported once
  bool initialized = false;
  // True until Initialize says otherwise, so nothing reaches for the SDL back end before then.
  bool headless = true;
  std::function<void(const InputModule::FrameInput&)> recorder;
  std::function<void(InputModule::FrameInput&)> replay;
};

Module& M() {
  return EngineContext::Get<Module>(StateLayer::Core);
}

class InputService : public EngineService {
 public:
  void BeginFrame() override { InputModule::BeginFrame(); }
};
// The engine is given this object's address, so it has static lifetime; its data lives in Module.
InputService gService;
}  // namespace

namespace Input {
bool GetKey(KeyCode key) {
  return M().state.GetKey(key);
}
bool GetKeyDown(KeyCode key) {
  return M().state.GetKeyDown(key);
}
bool GetKeyUp(KeyCode key) {
  return M().state.GetKeyUp(key);
}
bool anyKey() {
  return M().state.AnyKey();
}
bool GetMouseButton(int button) {
  return button >= 0 && button < kMouseButtonCount && M().state.GetKey(MouseButtonKey(button));
}
bool GetMouseButtonDown(int button) {
  return button >= 0 && button < kMouseButtonCount && M().state.GetKeyDown(MouseButtonKey(button));
}
bool GetMouseButtonUp(int button) {
  return button >= 0 && button < kMouseButtonCount && M().state.GetKeyUp(MouseButtonKey(button));
}
Vector3 mousePosition() {
  return M().state.MousePosition();
}

float GetAxis(std::string_view name) {
  bool known = false;
  float v = M().state.GetAxis(name, known);
  // emplace reports an insertion only the first time, so a game polling a misspelt axis every
  // frame logs one error. The axis itself reads as 0.
  if (!known && M().unknownAxes.emplace(name).second)
    Debug::LogError("Input.GetAxis: no axis named \"" + std::string(name) + "\"");
  return v;
}

int touchCount() {
  return M().state.TouchCount();
}
// The index is a place in this frame's touch list, not a finger id. A bad one is logged and gives
// a default Touch.
Touch GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
                    std::to_string(touchCount()) + " touches)");
    return Touch{};
  }
  return M().state.GetTouch(index);
}
const std::vector<InputEvent>& FrameEvents() {
  return M().state.Events();
}

void SetCursorLocked(bool locked) {
  // Stored even when there is no window; BeginFrame passes the flag on each frame once the back
  // end is active.
  M().cursorLocked = locked;
  if (!M().headless && input_backend::Active()) input_backend::SetRelativeMouse(locked);
}
bool cursorLocked() {
  return M().cursorLocked;
}

void InjectKey(KeyCode key, bool down) {
  M().queue.push_back(RawInput::KeyEvent(key, down));
}
void InjectMouseMove(const Vector2& topLeftPixels) {
  M().queue.push_back(RawInput::Move(topLeftPixels));
}
void InjectMouseDelta(const Vector2& delta) {
  M().queue.push_back(RawInput::Delta(delta));
}
void InjectMouseButton(int button, bool down) {
  if (button >= 0 && button < kMouseButtonCount) InjectKey(MouseButtonKey(button), down);
}
void InjectTouch(int fingerId, TouchPhase phase, const Vector2& topLeftPixels) {
  M().queue.push_back(RawInput::TouchEvent(fingerId, phase, topLeftPixels));
}

void SetScreenSize(int width, int height) {
  M().state.SetScreenSize(width, height);
}
int screenWidth() {
  return M().state.width();
}
int screenHeight() {
  return M().state.height();
}
void SetResizeHandler(std::function<void(int, int)> handler) {
  M().resizeHandler = std::move(handler);
}

// Screen size, cursor lock, handlers, recorder and replay all survive a reset.
void Reset() {
  M().state.Clear();
  M().queue.clear();
}

namespace detail {
// The SDL pump reports window size changes here.
void WindowResized(int width, int height) {
  // Set before the handler runs, so the handler already reads the new size from screenWidth() and
  // screenHeight().
  SetScreenSize(width, height);
  if (M().resizeHandler) M().resizeHandler(width, height);
}
}  // namespace detail
}  // namespace Input

void RegisterInputTypes() {
  std::vector<std::pair<std::string, KeyCode>> names;
  // Relies on KeyCode running without gaps from None to Count; None gets a name too, Count does
  // not.
  for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i)
    names.emplace_back(KeyName(static_cast<KeyCode>(i)), static_cast<KeyCode>(i));
  RegisterEnum<KeyCode>("KeyCode", std::move(names));
}

namespace InputModule {
void Initialize(bool headless) {
  // Has to come before headless is overwritten, since Shutdown reads the old value to decide
  // whether to close the SDL back end.
  if (M().initialized) Shutdown();
  M().headless = headless;
  M().initialized = true;
  Engine::AddService(&gService);
}

void Shutdown() {
  if (!M().initialized) return;
  Engine::RemoveService(&gService);
  if (!M().headless) input_backend::Shutdown();
  M().initialized = false;
  M().headless = true;
}

bool initialized() {
  return M().initialized;
}

void BeginFrame() {
  Module& m = M();
  // Comes first because it empties the last frame's events and then applies the deferred ones,
  // which are older than anything in the queue.
  m.state.NewFrame();
  // Swap first: a handler run by these events may inject more, which then waits for the next frame.
  std::vector<RawInput> batch;
  batch.swap(m.queue);
  if (m.replay) {
    // The recording stands in for the devices and the injections alike.
    FrameInput in;
    m.replay(in);
    for (const RawInput& e : in.events) m.state.Apply(e);
    m.state.SetSticks(in.leftStick, in.rightStick);
    if (!m.headless && input_backend::Active()) {
      input_backend::SetRelativeMouse(m.cursorLocked);
      InputState scratch;  // the window's own events still drain (closing it quits), but steer nothing
      input_backend::Pump(scratch);
    }
    // A replayed frame never reaches the recorder.
    return;
  }
  for (const RawInput& e : batch) m.state.Apply(e);
  FrameInput seen;
  if (m.recorder) seen.events = batch;
  if (!m.headless && input_backend::Active()) {
    input_backend::SetRelativeMouse(m.cursorLocked);
    // The tap covers only the pump, as the batch was copied above. Events that NewFrame applies
    // from the deferred list are not recorded a second time; a replay defers them again by itself.
    if (m.recorder) m.state.SetTap(&seen.events);
    input_backend::Pump(m.state);
    // The tap points into the local seen, so it must not outlive this call.
    m.state.SetTap(nullptr);
  }
  if (m.recorder) {
    seen.leftStick = m.state.leftStick();
    seen.rightStick = m.state.rightStick();
    m.recorder(seen);
  }
}

void SetRecorder(std::function<void(const FrameInput&)> recorder) {
  M().recorder = std::move(recorder);
}
void SetReplay(std::function<void(FrameInput&)> source) {
  M().replay = std::move(source);
}
}  // namespace InputModule

}  // namespace engine
