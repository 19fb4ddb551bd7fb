#pragma once
// The class-wide toolbox. This first part holds the seeding rules of the shared random generator.
#include "engine/core/TypeRegistry.h"

class GearBox {
 public:
  TARNEL_RECORD(GearBox)

  // Counter added to clock seeds: 0, 1, ..., 1000, then back to 0.
  static inline int RandomMod = 0;

  // Reseeds the generator from the local clock (100-ns ticks, low 32 bits) plus RandomMod.
  static void CleanRandom();
  // CleanRandom, then an integer from FromI up to but excluding ToI.
  static int RandomRange(int FromI, int ToI);
};
