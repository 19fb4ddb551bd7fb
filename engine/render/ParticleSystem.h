#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class Material;

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Cone };

// Simple CPU particles drawn as camera-facing quads. Its own random stream keeps the game's shared
// generator untouched, so effects never change what the game's rules draw.
class ParticleSystem : public Component {
  TARNEL_COMPONENT(ParticleSystem, Component)

 public:
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
  };

  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor{1, 1, 1, 1};
  // Colour at the end of a particle's life, blended from startColor (alpha fades out by default).
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0;
  float emissionRate = 10;  // particles per second while emitting
  int burstCount = 0;       // emitted at once at the start of each cycle
  int maxParticles = 1000;
  // No system holds more than this, whatever scene data asks: a typo must not cost gigabytes.
  static constexpr int kParticleLimit = 100000;
  ParticleSystemShapeType shape = ParticleSystemShapeType::Cone;
  float shapeAngle = 25;  // cone half-angle, degrees
  float shapeRadius = 1;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  std::shared_ptr<Material> material;  // "material:Particle" when empty
  int randomSeed = 0;                  // 0: from the instance id

  // Starts (or resumes after Pause). Playing an already playing system changes nothing.
  void Play();
  // Freezes emission and motion.
  void Pause();
  // Stops emitting; living particles finish their lives.
  void Stop();
  // Stops and removes every particle at once.
  void StopAndClear();
  void Clear() {
    particles_.clear();
    ++version_;
  }
  // Emits count particles now, playing or not.
  void Emit(int count);
  // Advances by t seconds (Update does this with the frame time).
  void Simulate(float t);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Changes whenever the particles do: the renderer rebuilds its quads only then.
  uint64_t version() const { return version_; }
  // Position of a particle in world space.
  Vector3 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  RenderWorld::Membership<ParticleSystem> listed_;
  float Next01();
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  bool awoken_ = false;
  float time_ = 0;  // within the current cycle
  float emitDebt_ = 0;
  uint32_t rng_ = 0;
  uint64_t version_ = 0;
};

}  // namespace engine
