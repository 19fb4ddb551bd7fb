/*
 * Shows the in-game time by switching scene objects on and off. Update works only when the minute
 * has changed: it splits hour and minute into DigitsState, asks Lit about the seven segments of
 * the four digits, and gives each lit object and its unlit twin opposite states. The colon flips
 * last.
 */
#include "game/ui/LEDClock.h"

#include "engine/core/GameObject.h"
#include "game/core/GameStat.h"

using namespace engine;

void LEDClock::Reflect(TypeBuilder<LEDClock>& t) {
  t.Field("DotsOn", &LEDClock::DotsOn);
  t.Field("DotsOff", &LEDClock::DotsOff);
  t.Field("LEDDigit_1On", &LEDClock::LEDDigit_1On);
  t.Field("LEDDigit_2On", &LEDClock::LEDDigit_2On);
  t.Field("LEDDigit_3On", &LEDClock::LEDDigit_3On);
  t.Field("LEDDigit_4On", &LEDClock::LEDDigit_4On);
  t.Field("LEDDigit_1Off", &LEDClock::LEDDigit_1Off);
  t.Field("LEDDigit_2Off", &LEDClock::LEDDigit_2Off);
  t.Field("LEDDigit_3Off", &LEDClock::LEDDigit_3Off);
  t.Field("LEDDigit_4Off", &LEDClock::LEDDigit_4Off);
  t.Field("PastMin", &LEDClock::PastMin);
  t.Field("DigitsState", &LEDClock::DigitsState);
}
TARNEL_IMPLEMENT(LEDClock, "LEDClock")

namespace {
// One bit per digit 0 to 9 for each segment; the 9 has no bottom bar.
constexpr int kSegmentDigits[7] = {
    0b0101101101,  // bottom: 0 2 3 5 6 8
    0b0101000101,  // lower left: 0 2 6 8
    0b1111111011,  // lower right: all but 2
    0b1101111100,  // middle: 2 3 4 5 6 8 9
    0b1111101101,  // top: 0 2 3 5 6 7 8 9
    0b1101110001,  // upper left: 0 4 5 6 8 9
    0b1110011111,  // upper right: 0 1 2 3 4 7 8 9
};

void Set(GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

// Shifts the segment's mask right by the digit and keeps the lowest bit: for digit 7 and segment
// 0, bit 7 of 0b0101101101 is clear, so the bottom bar stays dark.
bool LEDClock::Lit(int digit, int segment) {
  if (digit < 0 || digit > 9 || segment < 0 || segment > 6) return false;
  return (kSegmentDigits[segment] >> digit) & 1;
}

void LEDClock::Update() {
  const int minutes = GameStat::CurMinutes, hour = GameStat::Hour;
  // PastMin starts at -1, so the first update draws the clock even at minute 0.
  if (minutes == PastMin) return;
  PastMin = minutes;
  // Integer division gives the tens and the remainder the units: 23:07 becomes 2, 3, 0, 7.
  DigitsState[0] = hour / 10;
  if (hour < 30) DigitsState[1] = hour - 10 * (hour / 10);
  DigitsState[2] = minutes / 10;
  if (minutes < 60) DigitsState[3] = minutes - 10 * (minutes / 10);
  const Segments* lit[4] = {&LEDDigit_1On, &LEDDigit_2On, &LEDDigit_3On, &LEDDigit_4On};
  const Segments* unlit[4] = {&LEDDigit_1Off, &LEDDigit_2Off, &LEDDigit_3Off, &LEDDigit_4Off};
  for (int d = 0; d < 4; ++d)
    for (size_t s = 0; s < 7; ++s) {
      const bool on = Lit(DigitsState[static_cast<size_t>(d)], static_cast<int>(s));
      if (s < lit[d]->size()) Set((*lit[d])[s].get(), on);
      if (s < unlit[d]->size()) Set((*unlit[d])[s].get(), !on);
    }
  // The old state is read before either object is switched, because both new states derive from
  // it.
  const bool dotsWereOn = DotsOn && DotsOn->activeSelf();
  Set(DotsOn.get(), !dotsWereOn);
  Set(DotsOff.get(), dotsWereOn);
}
