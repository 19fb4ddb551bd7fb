#pragma once
#include <functional>
#include <string>

namespace engine {

class Scene;

// A module that takes part in the frame (input, physics, audio, rendering, interface).
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void BeginFrame() {}            // platform events, input, web requests
  virtual void FixedStep(float dt) {}     // physics, at 50 Hz of scaled time
  virtual void AfterLateUpdate() {}       // audio update, 3D render
  virtual void Present() {}               // swap buffers
  virtual void SceneUnloading(Scene&) {}  // before a scene's objects go
  virtual void SceneLoaded(Scene&) {}     // after the new one is active, before Awake
};

// Runs the interface callbacks: a layout pass, one pass per input event, a repaint pass.
class InterfacePasses {
 public:
  virtual ~InterfacePasses() = default;
  virtual void Run(const std::function<void()>& callOnGUI) = 0;
  // Before each component's OnGUI: drawing state (colours, depth) is each component's own.
  virtual void BeforeComponent() {}
};

namespace Engine {
void AddService(EngineService* service);
void RemoveService(EngineService* service);
void SetInterfacePasses(InterfacePasses* passes);

// One whole frame with the given real (unscaled) frame time.
void RunFrame(float realDeltaTime);
// The scene being played, or null before the first load.
Scene* ActiveScene();
// Loads now; on bad data logs every problem, keeps the running scene and returns false. Asked for
// while the engine is inside component code (a frame, a message, Awake while a level wakes), the load
// waits for the outermost of those calls to end (and true only means it was asked for).
bool LoadScene(const std::string& name);
// Loads at the end of the current frame (level changes).
void LoadSceneAtEndOfFrame(const std::string& name);
// A level change to a scene the data folder does not have goes to this scene instead (logged as an
// error), so play never ends on a level that cannot come. Empty: the running scene goes on.
void SetMissingSceneFallback(const std::string& name);
const std::string& PendingSceneLoad();
void SetFocus(bool focused);
// OnApplicationQuit to every component, then the scene goes.
void Shutdown();

// Internal: the loader installs a freshly built scene.
void InstallScene(Scene* scene);

namespace detail {
inline int callDepth = 0;         // engine calls into component code now on the stack
inline bool loadWaiting = false;  // a LoadScene asked for inside one of them
void SafePoint();
void DropScene();  // the context's teardown: the scene goes without services
}  // namespace detail
}  // namespace Engine

// Held while the engine runs component code (lifecycle hooks, message handlers). A scene load asked for
// meanwhile takes effect once the outermost one ends, so no scene dies while it is being walked.
class ComponentCall {
 public:
  ComponentCall() { ++Engine::detail::callDepth; }
  ~ComponentCall() {
    if (--Engine::detail::callDepth == 0 && Engine::detail::loadWaiting) Engine::detail::SafePoint();
  }
  ComponentCall(const ComponentCall&) = delete;
  ComponentCall& operator=(const ComponentCall&) = delete;
};

}  // namespace engine
