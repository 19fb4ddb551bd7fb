#pragma once
// Things the player picks up. TakableItem adds a quantity drawn from its place (the same in every play
// of a level seed) and, when once-only, is remembered by its packed position across saves; TakeItem is
// the plain one that adds one.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
}

enum class TMode { Click = 0, CloseToObject = 1 };
enum class TakeM { PlayerLookAndClick = 0, PlayerComeClose = 1 };

class TakableItem : public engine::Component {
  TARNEL_COMPONENT(TakableItem, engine::Component)

 public:
  int QuantityMin = 0;
  int QuantityMax = 1;  // exclusive
  int ItemID = 0;
  bool UniqeObject = false;
  bool InventoryUnique = false;
  TMode TakeModeMode = TMode::Click;
  std::shared_ptr<engine::AudioClip> SoundOnTake;
  int RVal = 0;
  int Count = 0;
  int PackedPosion = 0;
  engine::Handle<engine::GameObject> ThisObj;
  float PlayerDist = 0;

  static constexpr float kApproach = 1.5f;

  // 100 tx + 200 ty + 300 tz of the coordinates truncated toward zero.
  static int PackPosition(const engine::Vector3& p);

  void Click();
  void Start() override;
  void Update() override;
};

class TakeItem : public engine::Component {
  TARNEL_COMPONENT(TakeItem, engine::Component)

 public:
  TakeM InteractorMode = TakeM::PlayerLookAndClick;
  int ItemID = 0;
  float distance = 0;
  engine::Handle<engine::GameObject> ObjectT;

  void Click();
  void Start() override;
  void Update() override;

 private:
  void Taken();
};
