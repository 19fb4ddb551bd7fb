/*
 * Simulates particles on the CPU: Update passes the frame time to Simulate, which ages and moves
 * the living particles, drops the expired ones and then emits new ones. Pause and Stop only set
 * flags that Simulate reads, while Play may also emit a first burst. All emission ends in EmitOne,
 * which draws its random numbers from Next01 and bumps version_ so that readers notice the change.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  RegisterEnum<ParticleSystemSimulationSpace>(
      "ParticleSystemSimulationSpace",
      {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
  RegisterEnum<ParticleSystemShapeType>(
      "ParticleSystemShapeType",
      {{"Sphere", ParticleSystemShapeType::Sphere}, {"Cone", ParticleSystemShapeType::Cone}});
  t.Field("duration", &ParticleSystem::duration);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("endColor", &ParticleSystem::endColor);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("emissionRate", &ParticleSystem::emissionRate);
  t.Field("burstCount", &ParticleSystem::burstCount);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Property("isPlaying", &ParticleSystem::isPlaying);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("shapeAngle", &ParticleSystem::shapeAngle);
  t.Field("shapeRadius", &ParticleSystem::shapeRadius);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("material", &ParticleSystem::material);
  t.Field("randomSeed", &ParticleSystem::randomSeed);
  t.Handler("Play", &ParticleSystem::Play);
  t.Handler("Pause", &ParticleSystem::Pause);
  t.Handler("Stop", &ParticleSystem::Stop);
}
TARNEL_IMPLEMENT(ParticleSystem, "ParticleSystem")

void ParticleSystem::OnEnable() {
  listed_.Join(this);
  // playOnAwake counts on the first enable only; later ones keep the flags and particles as they
  // were.
  if (!awoken_) {
    awoken_ = true;
    if (playOnAwake) Play();
  }
}

void ParticleSystem::OnDisable() {
  listed_.Leave();
}

void ParticleSystem::Play() {
  // Resuming leaves time_, emitDebt_ and the particles alone, so the cycle goes on where it froze
  // and fires no second burst.
  if (paused_) {
    paused_ = false;
    return;
  }
  // A one-shot system that has finished emitting still counts as playing until its last particle
  // dies.
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  emitDebt_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Pause() {
  // A stopped system can be paused too while old particles live, since those keep moving after
  // Stop.
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
  paused_ = false;
  emitting_ = false;
}

void ParticleSystem::StopAndClear() {
  Stop();
  Clear();
}

float ParticleSystem::Next01() {
  // Zero marks an unseeded stream, and xorshift could never leave it, hence the non-zero fallback.
  // Seeding happens once, so changing randomSeed after the first draw has no effect.
  if (rng_ == 0) {
    const uint32_t seed = randomSeed != 0 ? static_cast<uint32_t>(randomSeed)
                                          : static_cast<uint32_t>(GetInstanceID()) * 2654435761u;
    rng_ = seed != 0 ? seed : 0x9E3779B9u;
  }
  // xorshift32: small, fast and the same on every machine.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // 24 bits fit a float exactly, so the result is at least 0 and never rounds up to 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::clamp(maxParticles, 0, kParticleLimit)) return;
  Particle p;
  Vector3 dir;
  Vector3 start(0);
  if (shape == ParticleSystemShapeType::Sphere) {
    // An even z with an even angle spreads directions evenly over the sphere, without crowding at
    // the poles.
    const float z = Next01() * 2 - 1, a = Next01() * 6.2831853f;
    const float r = std::sqrt(std::max(0.f, 1 - z * z));
    dir = Vector3(r * std::cos(a), r * std::sin(a), z);
    // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, which
    // encloses an eighth of the volume.
    start = dir * (shapeRadius * std::cbrt(Next01()));
  } else {
    // A cone opening along the object's forward axis.
    const float a = Next01() * 6.2831853f;
    // The clamp keeps the tangent finite. At 45 degrees a draw of 0.25 gives a spread of 0.5,
    // about 27 degrees off the axis.
    const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.f, 89.f))) * std::sqrt(Next01());
    dir = glm::normalize(Vector3(spread * std::cos(a), spread * std::sin(a), 1));
    const float rr = shapeRadius * std::sqrt(Next01());
    start = Vector3(rr * std::cos(a), rr * std::sin(a), 0);
  }
  p.position = start;
  p.velocity = dir * startSpeed;
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    // Converted once at birth, so moving the object later does not drag its particles along.
    const Transform* t = transform();
    p.position = t->TransformPoint(start);
    p.velocity = t->TransformDirection(p.velocity);
  }
  // Simulate divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
  ++version_;
}

void ParticleSystem::Emit(int count) {
  // Negative when maxParticles was lowered below the living count; the loop then emits nothing.
  const int room = std::clamp(maxParticles, 0, kParticleLimit) - static_cast<int>(particles_.size());
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0) return;
  if (!particles_.empty()) ++version_;
  // Gravity pulls down in world space; in local space that direction turns with the object.
  Vector3 g(0, -9.81f * gravityModifier, 0);
  if (simulationSpace == ParticleSystemSimulationSpace::Local) g = transform()->InverseTransformDirection(g);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already acts on the first step's movement.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    const float k = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    p.color =
        Color(startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
              startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k);
  }
  // Done before emission, so that expired particles free their room under the limit.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  if (emitting_) {
    // The step is cut at cycle ends so that no burst is lost: with duration 5, time_ 4.9 and dt
    // 0.3, it runs 0.1, starts a new cycle with its burst, then runs 0.2.
    float remaining = dt;
    while (remaining > 0) {
      const float cycleLeft = std::max(duration, 1e-3f) - time_;
      const float step = std::min(remaining, cycleLeft);
      // A rate beyond the limit fills the system at once; the debt never outgrows an int.
      emitDebt_ =
          std::min(emitDebt_ + step * std::max(0.f, emissionRate), static_cast<float>(kParticleLimit));
      // The fraction is carried over: at rate 10 and dt 0.016 the debt grows by 0.16, so the
      // seventh call reaches 1.12, emits one and keeps 0.12.
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
      time_ += step;
      remaining -= step;
      if (time_ >= std::max(duration, 1e-3f)) {
        if (!loop) {
          emitting_ = false;
          break;
        }
        time_ = 0;
        if (burstCount > 0) Emit(burstCount);
      }
    }
  }
  // A finished one-shot system stops playing once its last particle is gone.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
  Simulate(Time::Current().deltaTime);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSystemSimulationSpace::Local ? transform()->TransformPoint(p.position)
                                                                 : p.position;
}

}  // namespace engine
