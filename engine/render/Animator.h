#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// How a motion turns its parameter into a weight between the rest pose (0) and the full motion (1).
enum class AnimatorMotionMode {
  Toggle,  // moves towards 1 while the condition holds, back to 0 otherwise, over `duration` seconds
  Blend,   // weight = the parameter mapped from [min, max] onto [0, 1]
  Loop,    // swings 0 -> 1 -> 0 every `duration` seconds while the condition holds, finishing its swing after
};
enum class AnimatorCondition { Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  TARNEL_RECORD(AnimatorParameter)
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // 0/1 for bools
};

// One transform animation keyed on a parameter: at weight w the target sits at its rest pose moved by
// w * position and turned by w * rotation (Euler degrees, local space).
struct AnimatorMotion {
  TARNEL_RECORD(AnimatorMotion)
  std::string parameter;
  AnimatorMotionMode mode = AnimatorMotionMode::Toggle;
  AnimatorCondition condition = AnimatorCondition::Greater;
  float threshold = 0;        // the condition compares the parameter with this (a true bool is 1)
  float duration = 1;         // seconds for a full swing
  float min = 0, max = 1;     // Blend range
  Handle<GameObject> target;  // empty: the animator's own object
  Vector3 position{0, 0, 0};
  Vector3 rotation{0, 0, 0};
};

// Named parameters (set by game code) driving simple transform motions described in scene data, e.g. a
// door that swings 90 degrees while its "Open" bool is true. Parameters need not be declared; an unknown
// one reads as 0 / false.
class Animator : public Component {
  TARNEL_COMPONENT(Animator, Component)

 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorMotion> motions;
  float speed = 1;

  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  // Whether a parameter meets a condition (a true bool reads as 1), as motions and clip choices test it.
  bool Holds(std::string_view parameter, AnimatorCondition condition, float threshold) const;

  // Current weight of motion i (0 at rest, 1 at full motion).
  float MotionWeight(int index) const;
  // Advances the motions by t seconds and poses their targets (LateUpdate does this each frame).
  void Evaluate(float t);

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Rest {
    Handle<Transform> transform;
    Vector3 position;
    Quaternion rotation;
    bool movesPosition = false, movesRotation = false;
  };
  struct State {
    float weight = 0;
    float phase = 0;       // Loop
    bool pulsing = false;  // a trigger's swing out and back
  };
  float Value(std::string_view name) const;
  void TriggerMessage(const std::string& name);
  bool ConditionHolds(const AnimatorMotion& m) const;
  void CaptureRest();

  std::unordered_map<std::string, float> values_;
  std::vector<State> states_;
  std::vector<Rest> rests_;
  std::vector<int> restOf_;  // motion -> its target's rest pose
  bool captured_ = false;
};

}  // namespace engine
