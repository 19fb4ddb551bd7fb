#pragma once
// Start-up and shut-down of the interface: registers the passes with the engine.
namespace engine {
class GuiBackend;
namespace Gui {
// Draws through Canvas, measures through Text, reads Input's frame events.
void Initialize();
// The same over another back end (tools, tests).
void Initialize(GuiBackend& backend);
void Shutdown();
}  // namespace Gui
}  // namespace engine
