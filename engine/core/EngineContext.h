#pragma once
// One owner for the engine's state: the running scene and every module's lists and worlds. Each module
// keeps its state in a slot of the context, made on first use. Teardown (Reset, or the end of the
// program) runs in one declared order: the scene goes first, while every list its components leave is
// still there, then the slots from the top layer down, newest first within a layer.
#include <memory>

namespace engine {

// Teardown goes from App down to Core.
enum class StateLayer { Core, Physics, Render, Audio, Interface, App };

namespace EngineContext {
namespace detail {
int NewKey();
void* Peek(int key);
void* Add(int key, StateLayer layer, void* object, void (*destroy)(void*));
}  // namespace detail

// The slot of type T, made on first use (and again after a Reset).
template <class T>
T& Get(StateLayer layer) {
  static const int key = detail::NewKey();
  if (void* p = detail::Peek(key)) return *static_cast<T*>(p);
  return *static_cast<T*>(detail::Add(key, layer, new T(), [](void* p) { delete static_cast<T*>(p); }));
}

// The scene goes (OnDisable, OnDestroy), then every slot; the next use starts afresh. Tests call it
// between cases.
void Reset();
}  // namespace EngineContext

}  // namespace engine
