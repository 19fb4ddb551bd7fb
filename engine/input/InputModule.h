#pragma once
// Start-up and the frame hook of the input module.

#include <functional>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {

// Registers the key-code enumeration, so scene data can name keys ("Keys": ["E", "Mouse0"]).
void RegisterInputTypes();

namespace InputModule {
// Adds the input service to the frame. Headless runs read no devices; injections still work.
void Initialize(bool headless);
void Shutdown();
bool initialized();
// Frame step 1: rolls the state on, applies the queued injections, then the SDL events when a window
// exists. The service calls it; tests call it directly to step frames.
void BeginFrame();

// What one frame's input was: every event in the order it was applied, and the gamepad sticks after them.
struct FrameInput {
  std::vector<RawInput> events;
  Vector2 leftStick{0, 0}, rightStick{0, 0};
};
// A recording sees each frame's input once it is applied. A replay hands each frame its input instead of
// the devices and the injections. Empty functions end either.
void SetRecorder(std::function<void(const FrameInput&)> recorder);
void SetReplay(std::function<void(FrameInput&)> source);
}  // namespace InputModule

}  // namespace engine
