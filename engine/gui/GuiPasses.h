#pragma once
// The engine's interface passes: per frame a Layout pass, one pass per input event of the frame (mouse,
// touch, key, in arrival order), then a Repaint pass, which alone draws. Repaint commands are sorted by
// GUI::depth and handed to the back end at the end of that pass.
#include <functional>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class GuiBackend;
namespace detail {
class GuiContext;
}

class GuiPasses : public InterfacePasses {
 public:
  explicit GuiPasses(GuiBackend& backend);
  ~GuiPasses() override;
  GuiPasses(const GuiPasses&) = delete;
  GuiPasses& operator=(const GuiPasses&) = delete;

  void Run(const std::function<void()>& callOnGUI) override;
  // Colours and depth start afresh for every component, so one that forgets to restore them cannot
  // tint or reorder the others.
  void BeforeComponent() override;

  GuiBackend& backend() const;
  // Passes run by the last Run (layout + events + repaint).
  int lastPassCount() const;

 private:
  std::unique_ptr<detail::GuiContext> ctx_;
};

}  // namespace engine
