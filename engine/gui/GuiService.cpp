#include "engine/gui/GuiService.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiPasses.h"

namespace engine::Gui {

namespace {
std::unique_ptr<GuiPasses> g_passes;
}

void Initialize(GuiBackend& backend) {
  Shutdown();
  g_passes = std::make_unique<GuiPasses>(backend);
  detail::SetDefaultBackend(&backend);
  Engine::SetInterfacePasses(g_passes.get());
}

void Shutdown() {
  if (!g_passes) return;
  Engine::SetInterfacePasses(nullptr);
  detail::SetDefaultBackend(nullptr);
  g_passes.reset();
}

}  // namespace engine::Gui
