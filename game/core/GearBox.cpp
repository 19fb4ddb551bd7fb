#include "game/core/GearBox.h"

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

void GearBox::Reflect(TypeBuilder<GearBox>& t) {
  t.Static("RandomMod", &GearBox::RandomMod);
}
TARNEL_IMPLEMENT(GearBox, "GearBox")

void GearBox::CleanRandom() {
  const auto ticks = static_cast<uint64_t>(Time::LocalTicks() + RandomMod);
  Random::InitState(static_cast<int>(static_cast<uint32_t>(ticks & 0xFFFFFFFFu)));
  if (RandomMod < 1000)
    ++RandomMod;
  else
    RandomMod = 0;
}

int GearBox::RandomRange(int FromI, int ToI) {
  CleanRandom();
  return Random::Range(FromI, ToI);
}
