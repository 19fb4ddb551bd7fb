#pragma once
// A four-digit seven-segment clock built from scene objects: each segment has a lit and an unlit look,
// switched from the in-game time once a minute, the colon blinking with every minute.
#include <array>
#include <vector>

#include "engine/core/Component.h"

class LEDClock : public engine::Component {
  TARNEL_COMPONENT(LEDClock, engine::Component)

 public:
  using Segments = std::vector<engine::Handle<engine::GameObject>>;  // bottom, lower left, lower right,
                                                                      // middle, top, upper left, upper right
  engine::Handle<engine::GameObject> DotsOn, DotsOff;
  Segments LEDDigit_1On = Segments(7), LEDDigit_2On = Segments(7), LEDDigit_3On = Segments(7),
           LEDDigit_4On = Segments(7);
  Segments LEDDigit_1Off = Segments(7), LEDDigit_2Off = Segments(7), LEDDigit_3Off = Segments(7),
           LEDDigit_4Off = Segments(7);
  int PastMin = -1;
  std::array<int, 4> DigitsState{};  // hour tens, hour units, minute tens, minute units

  // Whether segment s (0 to 6) is lit for the digit; nothing is lit outside 0 to 9.
  static bool Lit(int digit, int segment);
  void Update() override;
};
