#pragma once
// Start-up and the frame hook of the input module.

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
}  // namespace InputModule

}  // namespace engine
