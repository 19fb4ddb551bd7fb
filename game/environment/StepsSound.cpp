/*
 * Times the player's footsteps and picks their clips. Start finds the player through TarnelCore
 * and gives it an AudioSource; Update counts Step down while the controller is grounded and
 * moving, then casts a ray down to learn the ground's material and hands the matching clip lists
 * to PlayStep. HitMaterial survives between steps, so a ray that finds nothing usable reuses the
 * last known ground.
 */
#include "game/environment/StepsSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "game/core/GearBox.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void AllSouns::Reflect(TypeBuilder<AllSouns>& t) {
  t.Field("MaterialNameTag", &AllSouns::MaterialNameTag);
  t.Field("Sounds", &AllSouns::Sounds);
}
TARNEL_IMPLEMENT(AllSouns, "AllSouns")

void StepsSound::Reflect(TypeBuilder<StepsSound>& t) {
  t.Field("StepSouds", &StepsSound::StepSouds);
  t.Field("UnspecificStepSoud", &StepsSound::UnspecificStepSoud);
  t.Field("Step", &StepsSound::Step);
  t.Field("Actor", &StepsSound::Actor);
  t.Field("HitMaterial", &StepsSound::HitMaterial);
  t.Field("SoundIsChoisen", &StepsSound::SoundIsChoisen);
  t.Field("PlayerLastPosition", &StepsSound::PlayerLastPosition);
  t.Field("DownDirection", &StepsSound::DownDirection);
  t.Field("RandomStep", &StepsSound::RandomStep);
}
TARNEL_IMPLEMENT(StepsSound, "StepsSound")

void StepsSound::Start() {
  Actor = TarnelCore::Player.get();
  GameObject* actor = Actor.get();
  auto* controller = actor ? actor->GetComponent<CharacterController>() : nullptr;
  // Without a controller the Controller handle stays empty and Update returns at once, so the
  // level simply has no footsteps.
  if (!controller) {
    Debug::Log("No character found!");
    return;
  }
  auto* source = actor->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = false;
  source->volume = 0.3f;
  SoundSource = source;
  Controller = controller;
  PlayerLastPosition = controller->transform()->position();
}

void StepsSound::Update() {
  CharacterController* controller = Controller.get();
  if (!controller) return;
  const Vector3 position = controller->transform()->position();
  // The distance is the one covered since the previous frame, and the tiny threshold only tells
  // moving from standing still.
  if (controller->isGrounded() && Math::Distance(position, PlayerLastPosition) > 0.00001f) {
    // The countdown runs only on walking frames: stopping with 0.2 left pauses it there, and the
    // next step sounds after 0.2 more seconds of walking.
    if (Step > 0) {
      Step -= Time::Current().deltaTime;
    } else {
      GearBox::CleanRandom();
      SoundIsChoisen = false;
      DownDirection = -transform()->up();
      GameObject* actor = Actor.get();
      const Vector3 from = actor ? actor->transform()->position() : position;
      // Trigger volumes (regions, event zones) are not ground; undrawn ground keeps the last material.
      if (Physics::Raycast(from, DownDirection, controller->height(), LayerMask::kDefaultRaycastLayers, hit,
                           QueryTriggerInteraction::Ignore) &&
          GearBox::DrawnBy(hit.collider.get()))
        HitMaterial = GearBox::HitMaterialName(hit);
      // Every matching set plays in turn; the last one is heard.
      for (Count = 0; Count < static_cast<int>(StepSouds.size()); ++Count) {
        const AllSouns& set = StepSouds[static_cast<size_t>(Count)];
        // The tag may stand anywhere in the material name. The empty test is needed because find
        // with an empty string succeeds at position 0, so a blank entry would match every ground.
        if (set.MaterialNameTag.empty() || HitMaterial.find(set.MaterialNameTag) == std::string::npos)
          continue;
        PlayStep(set.Sounds);
        // Set even if the matching set holds no playable clip; such a set therefore silences the
        // step rather than falling back to UnspecificStepSoud.
        SoundIsChoisen = true;
      }
      if (!SoundIsChoisen) PlayStep(UnspecificStepSoud);
      Step = 0.5f;
    }
  }
  // Updated in the air too, so the first grounded frame is compared with the frame before it and
  // not with the take-off point.
  PlayerLastPosition = position;
}

void StepsSound::PlayStep(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  AudioSource* source = SoundSource.get();
  if (!source || clips.empty()) return;
  // The index relies on the upper bound being exclusive: three clips must give 0, 1 or 2.
  RandomStep = Random::Range(0, static_cast<int>(clips.size()));
  source->clip = clips[static_cast<size_t>(RandomStep)];
  source->panStereo = Random::Range(-0.5f, 0.5f);
  source->pitch = Random::Range(0.6f, 1.4f);
  // A list slot can be null, as the default one-element lists are; that draw makes a silent step.
  if (source->clip) source->Play();
}
