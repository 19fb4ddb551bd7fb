#pragma once
// Keyframed clips of a model: each channel moves one node's position, rotation or scale along its keys,
// in the engine's space (the reader mirrors them as it mirrors the nodes).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct AnimationChannel {
  enum class Path { Translation, Rotation, Scale };
  int node = -1;  // into Model::nodes
  Path path = Path::Translation;
  bool step = false;          // hold each key until the next (else linear; rotations spherical)
  std::vector<float> times;   // seconds, never decreasing
  std::vector<float> values;  // 3 a key (x, y, z), or 4 for rotations (x, y, z, w)

  // The value at time t, held at the first and last keys outside their range.
  Vector3 SampleVector(float t) const;
  Quaternion SampleRotation(float t) const;
};

struct AnimationClip {
  std::string name;
  float duration = 0;  // the last key of any channel
  std::vector<AnimationChannel> channels;
};

// One node's pose: what a clip sets, blended between clips.
struct NodePose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
  static NodePose Blend(const NodePose& a, const NodePose& b, float w);
};

}  // namespace engine
