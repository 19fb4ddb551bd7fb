#pragma once
// The rendering module: start-up, shutdown and screenshots. The renderer takes part in the frame as an
// engine service: the 3D picture after LateUpdate, the canvas over it and the swap at Present.
#include <string>

#include "engine/render/backend/RenderBackend.h"

namespace engine {

// Registers the component and record types of the module and the "mesh", "material" and "texture"
// asset loaders. Safe to call more than once.
void RegisterRenderTypes();

namespace Render {
// headless: the null renderer (no window, no GL; canvas calls are still recorded and counted).
// Otherwise a window of width x height (1280 x 720 when 0) with an OpenGL 3.3 core context; false with
// the reason logged (and in LastError()) when that cannot be opened, e.g. without a display.
bool Initialize(bool headless, int width = 0, int height = 0);
void Shutdown();
bool Initialized();
bool IsHeadless();
const std::string& LastError();
// Writes the last finished frame (interface included) as a PNG. False with a logged reason when there is
// no renderer to read from (headless) or the file cannot be written.
bool Screenshot(const std::string& path);
// What the last frame drew (all zero headless).
render_backend::FrameStats LastFrameStats();
}  // namespace Render

}  // namespace engine
