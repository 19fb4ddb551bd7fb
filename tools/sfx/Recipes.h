#pragma once
// Every sound the game ships, as a recipe: the same name always gives the same samples.
#include <string>
#include <vector>

#include "tools/sfx/Dsp.h"

namespace sfx {

constexpr float kRate = 44100;

struct Clip {
  std::string name;   // file name without extension; scene data says "sound:NAME"
  Buffer samples;     // mono, -1..1
  bool loop = false;  // made to repeat without a seam
};

// The footstep materials, in the order of the step clips ("Step_Concrete_1" ...).
const std::vector<std::string>& StepMaterials();
constexpr int kStepVariants = 3;

std::vector<std::string> ClipNames();
// Ambience and the heartbeat are made to repeat without a seam.
bool Loops(const std::string& name);
// Empty samples for an unknown name.
Clip MakeClip(const std::string& name);

}  // namespace sfx
