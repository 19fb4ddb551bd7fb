#pragma once
// The player's footsteps: while walking on the ground a step sounds every half second, its clip chosen by
// the name of the material under the feet (a set tagged "Wood" plays on "Wood_Floor").
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {
class AudioSource;
class CharacterController;
}  // namespace engine

struct AllSouns {
  TARNEL_RECORD(AllSouns)
  std::string MaterialNameTag;  // empty entries are skipped
  std::vector<std::shared_ptr<engine::AudioClip>> Sounds = std::vector<std::shared_ptr<engine::AudioClip>>(1);
};

class StepsSound : public engine::Component {
  TARNEL_COMPONENT(StepsSound, engine::Component)

 public:
  std::vector<AllSouns> StepSouds = std::vector<AllSouns>(10);
  std::vector<std::shared_ptr<engine::AudioClip>> UnspecificStepSoud =
      std::vector<std::shared_ptr<engine::AudioClip>>(1);
  float Step = 0.2f;  // seconds of walking until the next step
  engine::Handle<engine::GameObject> Actor;
  engine::Handle<engine::CharacterController> Controller;
  engine::Handle<engine::AudioSource> SoundSource;
  std::string HitMaterial;
  bool SoundIsChoisen = false;
  engine::Vector3 PlayerLastPosition{0, 0, 0};
  engine::Vector3 DownDirection{0, -1, 0};
  engine::RaycastHit hit;
  int RandomStep = 0;
  int Count = 0;

  void Start() override;
  void Update() override;

 private:
  void PlayStep(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
};
