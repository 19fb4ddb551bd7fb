#include "engine/gui/GuiService.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiPasses.h"

namespace engine::Gui {

namespace {
// The interface passes belong to the engine context: a reset or the program's end takes them down
// after the scene whose components draw through them.
struct Passes {
  std::unique_ptr<GuiPasses> passes;
  ~Passes() {
    if (!passes) return;
    Engine::SetInterfacePasses(nullptr);
    detail::SetDefaultBackend(nullptr);
  }
};
Passes& passes() {
  return EngineContext::Get<Passes>(StateLayer::Interface);
}
}  // namespace

void Initialize(GuiBackend& backend) {
  Shutdown();
  Passes& p = passes();
  p.passes = std::make_unique<GuiPasses>(backend);
  detail::SetDefaultBackend(&backend);
  Engine::SetInterfacePasses(p.passes.get());
}

void Shutdown() {
  Passes& p = passes();
  if (!p.passes) return;
  Engine::SetInterfacePasses(nullptr);
  detail::SetDefaultBackend(nullptr);
  p.passes.reset();
}

}  // namespace engine::Gui
