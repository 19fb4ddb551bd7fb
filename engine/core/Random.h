#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The one shared, seedable generator. The same seed gives the same sequence on every machine.
namespace Random {
void InitState(int seed);
// Starts a reproducible run: the generator is seeded, and every later ClockSeed follows from the seed too.
void SeedRun(int seed);
// The seed for code that reseeds "at random": the local clock's ticks, or after SeedRun the next number of
// the run's own sequence, so a seeded run draws the same numbers each time it is played.
int ClockSeed();
// Integers from min up to but excluding max; min when the range is empty.
int Range(int min, int max);
// Floats from min to max, both included.
float Range(float min, float max);
// Uniform in [0, 1].
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
// The generator's state, for comparing two runs.
std::array<uint32_t, 4> State();
}  // namespace Random

}  // namespace engine
