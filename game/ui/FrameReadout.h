#pragma once
// F3 shows the frame rate, the frame time and the renderer's draw calls in the top right corner; F3
// again hides them. The same figures the console reads as engine.fps, engine.frameMs and engine.draws.
// F12 saves a screenshot to the pictures folder and says where on the message line.
#include <string>

#include "engine/core/Component.h"

class FrameReadout : public engine::Component {
  TARNEL_COMPONENT(FrameReadout, engine::Component)

 public:
  bool shown = false;
  void Update() override;
  void OnGUI() override;

  // The three lines as shown, in the interface's language.
  static std::string Lines(float fps, float frameMs, int draws);
  static std::string PicturesFolder();
  static void Screenshot();
  static inline std::string LastScreenshot;  // the last one written, empty when it failed
};
