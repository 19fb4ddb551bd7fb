#pragma once
// What the interface asks of the story's dialogs and slide shows. Those live a layer above the interface
// (they call it, not the other way round), so the story answers through these hooks once it is linked.
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Texture;
}

struct UiSlide {
  int TextID = -1;
  const engine::Texture* Picture = nullptr;
  bool startedThisFrame = false;  // the show began in this frame
};

namespace UiHooks {
// IsTalk of the dialog component on the object; unset or no dialog: false.
inline bool (*IsTalk)(engine::GameObject* dialogObject) = nullptr;
// Slide N of the running show; false when no show runs or it has no such slide.
inline bool (*SlideAt)(int index, UiSlide& out) = nullptr;
// The slide panel's button: the show calls the slide being left and turns to the next one (or ends).
inline void (*NextSlide)() = nullptr;
}  // namespace UiHooks
