#include "engine/core/Random.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Time.h"

namespace engine::Random {

namespace {
// xorshift128: small, fast and the same on every machine.
using State4 = std::array<uint32_t, 4>;
State4 s = {1, 0x6C078966u, 0x714ACB3Fu, 0x6C078965u};
// The reseeds of a seeded run come from a sequence of their own, so that they do not depend on how many
// numbers the game drew in between.
State4 reseeds{};
bool seededRun = false;

uint32_t Next(State4& st) {
  uint32_t t = st[0] ^ (st[0] << 11);
  st[0] = st[1];
  st[1] = st[2];
  st[2] = st[3];
  st[3] = st[3] ^ (st[3] >> 19) ^ t ^ (t >> 8);
  return st[3];
}
uint32_t Next() {
  return Next(s);
}

void Spread(State4& st, uint32_t seed) {
  // Spread the seed over the state with the classic linear recurrence.
  st[0] = seed;
  st[1] = st[0] * 1812433253u + 1u;
  st[2] = st[1] * 1812433253u + 1u;
  st[3] = st[2] * 1812433253u + 1u;
}
}  // namespace

void InitState(int seed) {
  Spread(s, static_cast<uint32_t>(seed));
}

void SeedRun(int seed) {
  InitState(seed);
  Spread(reseeds, static_cast<uint32_t>(seed) ^ 0x5EEDu);
  seededRun = true;
}

int ClockSeed() {
  const uint64_t v = seededRun ? Next(reseeds) : static_cast<uint64_t>(Time::LocalTicks());
  return static_cast<int>(static_cast<uint32_t>(v & 0xFFFFFFFFu));
}

std::array<uint32_t, 4> State() {
  return s;
}

int Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float value() {
  // 23 bits of mantissa over [0, 1], both ends reachable.
  return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Range(float min, float max) {
  return min + (max - min) * value();
}

Vector3 insideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
  }
}

Vector2 insideUnitCircle() {
  for (;;) {
    Vector2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (p.x * p.x + p.y * p.y <= 1.f) return p;
  }
}

}  // namespace engine::Random
