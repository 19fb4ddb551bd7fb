/*
 * Hands items to the player, on a click or on coming near, and then takes the picked object out of
 * the scene. TakableItem brings both ways together in Click, which rolls an amount, passes it to
 * the inventory and notes the packed position in GameStat::UniqueItemsTaken; its Start reads that
 * table to hide what was taken before. TakeItem brings both ways together in Taken, which raises
 * the entry in TarnelCore::Item itself.
 */
#include "game/player/Pickups.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/Inventory.h"
#include "game/core/TarnelCore.h"
#include "game/environment/Sounds.h"

using namespace engine;

void TakableItem::Reflect(TypeBuilder<TakableItem>& t) {
  RegisterEnum<TMode>("TMode", {{"Click", TMode::Click}, {"CloseToObject", TMode::CloseToObject}});
  t.Field("QuantityMin", &TakableItem::QuantityMin);
  t.Field("QuantityMax", &TakableItem::QuantityMax);
  t.Field("ItemID", &TakableItem::ItemID);
  t.Field("UniqeObject", &TakableItem::UniqeObject);
  t.Field("InventoryUnique", &TakableItem::InventoryUnique);
  t.Field("TakeModeMode", &TakableItem::TakeModeMode);
  t.Field("SoundOnTake", &TakableItem::SoundOnTake);
  t.Field("RVal", &TakableItem::RVal);
  t.Field("Count", &TakableItem::Count);
  t.Field("PackedPosion", &TakableItem::PackedPosion);
  t.Field("PlayerDist", &TakableItem::PlayerDist);
  t.Handler("Click", &TakableItem::Click);
  t.Handler("Take", &TakableItem::Click);  // the take key does what the aim caption says
}
TARNEL_IMPLEMENT(TakableItem, "TakableItem")

void TakeItem::Reflect(TypeBuilder<TakeItem>& t) {
  RegisterEnum<TakeM>("TakeM", {{"PlayerLookAndClick", TakeM::PlayerLookAndClick},
                                {"PlayerComeClose", TakeM::PlayerComeClose}});
  t.Field("InteractorMode", &TakeItem::InteractorMode);
  t.Field("ItemID", &TakeItem::ItemID);
  t.Field("distance", &TakeItem::distance);
  t.Handler("Click", &TakeItem::Click);
  t.Handler("Take", &TakeItem::Click);
}
TARNEL_IMPLEMENT(TakeItem, "TakeItem")

namespace {
constexpr int kFree = 0;  // an unused entry of UniqueItemsTaken
constexpr float kTakeItemReach = 1;

// Null for an id outside the item table, so callers test the pointer before reading or raising the
// count.
int* ItemCount(int id) {
  if (id < 0 || id >= static_cast<int>(TarnelCore::Item.size())) return nullptr;
  return &TarnelCore::Item[static_cast<size_t>(id)];
}
}  // namespace

// For example (2.7, -1.5, 4) truncates to 2, -1, 4 and packs to 200 - 200 + 1200 = 1200.
int TakableItem::PackPosition(const Vector3& p) {
  return 100 * static_cast<int>(p.x) + 200 * static_cast<int>(p.y) + 300 * static_cast<int>(p.z);
}

void TakableItem::Start() {
  // A multiplier of 0 would turn the amounts rolled in Click into nothing, so it becomes 1.
  if (GameStat::ItemQModifer == 0) GameStat::ItemQModifer = 1;
  ThisObj = gameObject();
  if (!UniqeObject) return;
  PackedPosion = PackPosition(transform()->position());
  // Key 0 is what marks a free entry, so it cannot be remembered; such a pickup shows on every visit
  // rather than never.
  if (PackedPosion == kFree) {
    Debug::LogWarning("TakableItem " + gameObject()->Path() +
                      ": its place packs to 0 and cannot be remembered");
    return;
  }
  auto& taken = GameStat::UniqueItemsTaken;
  for (Count = static_cast<int>(taken.size()) - 1; Count >= 0; --Count)
    if (taken[static_cast<size_t>(Count)] == PackedPosion) {
      // A search without a match ends at -1, so -2 marks a hit.
      Count = -2;
      gameObject()->SetActive(false);  // taken on an earlier visit
      return;
    }
}

void TakableItem::Update() {
  if (TakeModeMode == TMode::CloseToObject && TarnelCore::Player) {
    PlayerDist = Math::Distance(transform()->position(), TarnelCore::Player->transform()->position());
    if (PlayerDist < kApproach) Click();
  }
  // Tested every frame, so the object also disappears when the item is gained elsewhere while this
  // one is still lying here.
  if (InventoryUnique) {
    const int* held = ItemCount(ItemID);
    if (held && *held != 0) gameObject()->SetActive(false);
  }
}

void TakableItem::Click() {
  if (!gameObject()->activeInHierarchy()) return;  // already taken this frame
  // Has to stay ahead of the draw below: it is what ties the rolled amount to the object's place.
  GearBox::RandomAtLocation(transform()->position());
  RVal = Random::Range(QuantityMin, QuantityMax);
  // The fraction is dropped: a roll of 3 with a modifier of 1.5 gives 4.5, handed over as 4.
  RVal = static_cast<int>(GameStat::ItemQModifer * static_cast<float>(RVal));
  TarnelAssets::Inventory::GiveItem(ItemID, RVal);
  if (UniqeObject && PackedPosion != kFree) {
    auto& taken = GameStat::UniqueItemsTaken;
    for (Count = static_cast<int>(taken.size()) - 1; Count >= 0; --Count)
      if (taken[static_cast<size_t>(Count)] == kFree) {
        taken[static_cast<size_t>(Count)] = PackedPosion;
        Count = -2;
        break;
      }
  }
  // Going inactive is also what the test at the top of Click relies on to refuse a second take.
  gameObject()->SetActive(false);
  if (SoundOnTake) Sounds::PlaySound(SoundOnTake->name);
}

void TakeItem::Start() {
  ObjectT = gameObject();
}

void TakeItem::Taken() {
  if (int* count = ItemCount(ItemID)) *count += 1;
  Destroy(gameObject());
}

void TakeItem::Update() {
  if (InteractorMode != TakeM::PlayerComeClose) return;
  if (!TarnelCore::Player) {
    TarnelCore::FindPlayer();
    return;
  }
  distance = Math::Distance(transform()->position(), TarnelCore::Player->transform()->position());
  if (distance < kTakeItemReach) Taken();
}

// Ignored in PlayerComeClose mode, unlike TakableItem::Click, which works in both modes.
void TakeItem::Click() {
  if (InteractorMode == TakeM::PlayerLookAndClick) Taken();
}
