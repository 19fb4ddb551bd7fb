#include "engine/core/Random.h"

#include <cmath>
#include <cstdint>

namespace engine::Random {

namespace {
// xorshift128: small, fast and the same on every machine.
uint32_t s[4] = {1, 0x6C078966u, 0x714ACB3Fu, 0x6C078965u};

uint32_t Next() {
  uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}
}  // namespace

void InitState(int seed) {
  // Spread the seed over the state with the classic linear recurrence.
  s[0] = static_cast<uint32_t>(seed);
  s[1] = s[0] * 1812433253u + 1u;
  s[2] = s[1] * 1812433253u + 1u;
  s[3] = s[2] * 1812433253u + 1u;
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
