#pragma once
#include "engine/core/Math.h"

namespace engine {

// The one shared, seedable generator. The same seed gives the same sequence on every machine.
namespace Random {
void InitState(int seed);
// Integers from min up to but excluding max; min when the range is empty.
int Range(int min, int max);
// Floats from min to max, both included.
float Range(float min, float max);
// Uniform in [0, 1].
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
}  // namespace Random

}  // namespace engine
