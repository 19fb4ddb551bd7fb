#pragma once
// A live value on a 3D text: health, an item count, a coin counter or a text sent to it. It blinks off
// now and then, or shows only for a while after the value changed.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class TextMesh;
}

enum class ModeIW { HP = 0, Item = 1, OnCall = 2, Coins = 3 };
enum class ModeI { Blink = 0, ShowWhenChanged = 1 };

class StatsControl : public engine::Component {
  TARNEL_COMPONENT(StatsControl, engine::Component)

 public:
  static constexpr int kRefreshFrames = 10;
  static constexpr int kBlinkFrames = 10;
  static constexpr int kShowFrames = 200;

  ModeIW WhatToSHow = ModeIW::HP;
  ModeI IndicatorMode = ModeI::Blink;
  int ID = 0;                                 // item number or coin slot
  engine::Handle<engine::TextMesh> TextObject;  // on another object than this one: that object blinks
  engine::Handle<engine::GameObject> TextHolder;
  int Count = 0;
  int Show = -1;
  int Blinc = 0;
  int ShowVal = 0;
  std::string NewVal, PrevVal;

  // Shows a text (the indicators that wait for a call), until the next refresh overwrites it.
  void ExtText(const std::string& showt);
  // Health as the indicator writes it: up to 7 significant digits, then "HP".
  static std::string HealthText(float hp);
  void Start() override;
  void Update() override;

 private:
  void Refresh();
  void Write();
  void Switch(bool on);
};
