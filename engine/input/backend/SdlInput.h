#pragma once
// The SDL side of input: the one place that polls SDL events. Only engine/input uses it.

namespace engine {

class InputState;

namespace input_backend {
// True once some module has started SDL's video (a window exists).
bool Active();
// Reads every pending SDL event: input into the state, window events to the engine and the application.
void Pump(InputState& state);
void SetRelativeMouse(bool on);
void Shutdown();
}  // namespace input_backend

}  // namespace engine
