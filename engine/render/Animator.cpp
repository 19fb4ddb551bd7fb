/*
 * Turns named parameters, all stored as floats in values_, into one weight per motion, and poses
 * target transforms by those weights. LateUpdate calls Evaluate, which captures rest poses when
 * needed, advances the weights, then rebuilds each live target from its rest pose plus the
 * weighted offsets of its motions. states_ and restOf_ run parallel to motions by index, and
 * restOf_ points into rests_, so these must stay in step.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& t) {
  RegisterEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                {"Int", AnimatorParameterType::Int},
                                                                {"Bool", AnimatorParameterType::Bool},
                                                                {"Trigger", AnimatorParameterType::Trigger}});
  t.Field("name", &AnimatorParameter::name);
  t.Field("type", &AnimatorParameter::type);
  t.Field("defaultValue", &AnimatorParameter::defaultValue);
}
TARNEL_IMPLEMENT(AnimatorParameter, "AnimatorParameter")

void AnimatorMotion::Reflect(TypeBuilder<AnimatorMotion>& t) {
  RegisterEnum<AnimatorMotionMode>("AnimatorMotionMode", {{"Toggle", AnimatorMotionMode::Toggle},
                                                          {"Blend", AnimatorMotionMode::Blend},
                                                          {"Loop", AnimatorMotionMode::Loop}});
  RegisterEnum<AnimatorCondition>("AnimatorCondition", {{"Greater", AnimatorCondition::Greater},
                                                        {"Less", AnimatorCondition::Less},
                                                        {"Equals", AnimatorCondition::Equals},
                                                        {"NotEqual", AnimatorCondition::NotEqual}});
  t.Field("parameter", &AnimatorMotion::parameter);
  t.Field("mode", &AnimatorMotion::mode);
  t.Field("condition", &AnimatorMotion::condition);
  t.Field("threshold", &AnimatorMotion::threshold);
  t.Field("duration", &AnimatorMotion::duration);
  t.Field("min", &AnimatorMotion::min);
  t.Field("max", &AnimatorMotion::max);
  t.Field("target", &AnimatorMotion::target);
  t.Field("position", &AnimatorMotion::position);
  t.Field("rotation", &AnimatorMotion::rotation);
}
TARNEL_IMPLEMENT(AnimatorMotion, "AnimatorMotion")

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("parameters", &Animator::parameters);
  t.Field("motions", &Animator::motions);
  t.Field("speed", &Animator::speed);
  t.Handler("SetTrigger", &Animator::TriggerMessage);
}
TARNEL_IMPLEMENT(Animator, "Animator")

void Animator::Awake() {
  // try_emplace leaves an existing entry alone, so a value set before Awake wins over the default.
  for (const AnimatorParameter& p : parameters) values_.try_emplace(p.name, p.defaultValue);
}

void Animator::SetBool(std::string_view n, bool v) {
  values_[std::string(n)] = v ? 1.f : 0.f;
}
void Animator::SetFloat(std::string_view n, float v) {
  values_[std::string(n)] = v;
}
void Animator::SetInteger(std::string_view n, int v) {
  values_[std::string(n)] = static_cast<float>(v);
}
void Animator::SetTrigger(std::string_view n) {
  values_[std::string(n)] = 1.f;
}
// The handler registered as "SetTrigger" lands here, with the parameter's name as its argument.
void Animator::TriggerMessage(const std::string& n) {
  SetTrigger(n);
}
void Animator::ResetTrigger(std::string_view n) {
  values_[std::string(n)] = 0.f;
}
float Animator::Value(std::string_view n) const {
  // Looks up without inserting, so reading an unknown name does not make HasParameter true.
  auto it = values_.find(std::string(n));
  return it == values_.end() ? 0.f : it->second;
}
bool Animator::GetBool(std::string_view n) const {
  return Value(n) != 0;
}
float Animator::GetFloat(std::string_view n) const {
  return Value(n);
}
int Animator::GetInteger(std::string_view n) const {
  // Rounds to the nearest integer, so a stored 2.6 reads as 3, not 2.
  return static_cast<int>(std::lround(Value(n)));
}
bool Animator::HasParameter(std::string_view n) const {
  return values_.count(std::string(n)) != 0;
}

// Gives 0 for an index out of range, and for any index before the first Evaluate has sized
// states_.
float Animator::MotionWeight(int i) const {
  return i >= 0 && static_cast<size_t>(i) < states_.size() ? states_[static_cast<size_t>(i)].weight : 0.f;
}

bool Animator::ConditionHolds(const AnimatorMotion& m) const {
  return Holds(m.parameter, m.condition, m.threshold);
}

bool Animator::Holds(std::string_view parameter, AnimatorCondition condition, float threshold) const {
  const float v = Value(parameter);
  switch (condition) {
    case AnimatorCondition::Greater:
      return v > threshold;
    case AnimatorCondition::Less:
      return v < threshold;
    case AnimatorCondition::Equals:
      // Values are floats, so equality allows a small tolerance; NotEqual is its exact opposite.
      return std::abs(v - threshold) < 1e-4f;
    case AnimatorCondition::NotEqual:
      return std::abs(v - threshold) >= 1e-4f;
  }
  return false;
}

// Keeps one rest pose per distinct transform, so several motions on one target add up instead of
// overwriting each other. Motions on a door, the same door and a handle give restOf_ = 0, 0, 1.
void Animator::CaptureRest() {
  captured_ = true;
  rests_.clear();
  restOf_.clear();
  for (const AnimatorMotion& m : motions) {
    Transform* t = m.target ? m.target->transform() : transform();
    auto it =
        std::find_if(rests_.begin(), rests_.end(), [&](const Rest& r) { return r.transform.get() == t; });
    if (it == rests_.end()) {
      rests_.push_back({Handle<Transform>(t), t->localPosition(), t->localRotation()});
      it = rests_.end() - 1;
    }
    restOf_.push_back(static_cast<int>(it - rests_.begin()));
    // Remembers which parts the motions change, so that a target that only turns never has its
    // position written.
    it->movesPosition |= m.position != Vector3(0);
    it->movesRotation |= m.rotation != Vector3(0);
  }
}

void Animator::Evaluate(float dt) {
  // Captures on first use and again when the number of motions changes. The pose the targets have
  // at that moment becomes their rest pose.
  if (!captured_ || restOf_.size() != motions.size()) CaptureRest();
  states_.resize(motions.size());
  dt *= speed;
  for (size_t i = 0; i < motions.size(); ++i) {
    const AnimatorMotion& m = motions[i];
    State& s = states_[i];
    // The share of a full swing covered in this step: 0.25 s at speed 2 with a duration of 1 gives
    // 0.5. The lower bound keeps a zero duration from dividing by zero.
    const float rate = dt / std::max(m.duration, 1e-4f);
    // Only a declared parameter can be a trigger; an undeclared name is treated as a plain value.
    const bool trigger = [&] {
      for (const AnimatorParameter& p : parameters)
        if (p.name == m.parameter) return p.type == AnimatorParameterType::Trigger;
      return false;
    }();
    switch (m.mode) {
      case AnimatorMotionMode::Toggle:
        if (trigger) {
          // A trigger swings out and back once, then is used up.
          if (ConditionHolds(m) && !s.pulsing) {
            // Zeroing the value uses the trigger up. One set again on the way out waits until the
            // peak is reached; one set on the way back swings out again from the current weight.
            s.pulsing = true;
            values_[m.parameter] = 0;
          }
          if (s.pulsing) {
            s.weight = std::min(1.f, s.weight + rate);
            // Reaching the peak ends the pulse, and later steps take the other branch back to 0.
            // At a rate of 0.5 the weight runs 0.5, 1, 0.5, 0.
            if (s.weight >= 1.f) s.pulsing = false;
          } else {
            s.weight = std::max(0.f, s.weight - rate);
          }
        } else {
          s.weight = ConditionHolds(m) ? std::min(1.f, s.weight + rate) : std::max(0.f, s.weight - rate);
        }
        break;
      case AnimatorMotionMode::Blend: {
        // An empty range gives 0 instead of dividing by zero. A reversed range works too: min 10,
        // max 0 and a value of 4 give -6 / -10 = 0.6.
        const float span = m.max - m.min;
        s.weight = std::clamp(std::abs(span) < 1e-6f ? 0.f : (Value(m.parameter) - m.min) / span, 0.f, 1.f);
        break;
      }
      case AnimatorMotionMode::Loop: {
        // A phase above 0 means a swing is under way, so it goes on after the condition ends.
        if (ConditionHolds(m) || s.phase > 0) {
          s.phase += rate;
          // At the end of a swing a phase of 1.2 carries on from 0.2 while the condition holds,
          // which keeps the rhythm even; otherwise it stops at 0, the rest pose.
          if (s.phase >= 1.f) s.phase = ConditionHolds(m) ? s.phase - std::floor(s.phase) : 0.f;
        }
        // Eases the swing: phase 0 gives 0, 0.25 gives 0.5, 0.5 gives 1, and the second half
        // mirrors the first.
        s.weight = 0.5f - 0.5f * std::cos(s.phase * 6.2831853f);
        break;
      }
    }
  }
  // Pose every target from its rest pose and the sum of its motions.
  for (size_t ri = 0; ri < rests_.size(); ++ri) {
    const Rest& r = rests_[ri];
    if (!r.transform) continue;  // the target was destroyed
    // Starting from the rest pose each time keeps offsets from piling up over frames.
    Vector3 pos = r.position;
    Quaternion rot = r.rotation;
    for (size_t i = 0; i < motions.size() && i < restOf_.size(); ++i) {
      if (restOf_[i] != static_cast<int>(ri)) continue;
      const AnimatorMotion& m = motions[i];
      const float w = states_[i].weight;
      pos += m.position * w;
      // The weight scales the angles, so 90 degrees at 0.5 turns by 45. Multiplying on the right
      // applies each turn in the frame left by the earlier ones, so the order of motions matters.
      rot = rot * Math::FromEuler(m.rotation * w);
    }
    if (r.movesPosition) r.transform->SetLocalPosition(pos);
    if (r.movesRotation) r.transform->SetLocalRotation(rot);
  }
}

void Animator::LateUpdate() {
  Evaluate(Time::Current().deltaTime);
}

}  // namespace engine
