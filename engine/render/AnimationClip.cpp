/*
 * Samples keyframed channels at a time and blends node poses. Both samplers take the key and
 * fraction from Find, then mix vectors linearly and rotations spherically.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
// The key at or before t and the fraction towards the next one.
void Find(const std::vector<float>& times, float t, size_t& k, float& f) {
  if (times.empty() || t <= times.front()) {
    k = 0;
    f = 0;
    return;
  }
  if (t >= times.back()) {
    k = times.size() - 1;
    f = 0;
    return;
  }
  // upper_bound gives the first key after t, which exists because t is before the last one. With
  // times 0, 1, 3 and t = 2 it gives index 2, so k = 1 and f = 0.5.
  k = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  const float span = times[k + 1] - times[k];
  f = span > 0 ? (t - times[k]) / span : 0;
}
}  // namespace

Vector3 AnimationChannel::SampleVector(float t) const {
  if (times.empty() || values.size() < times.size() * 3) return Vector3(path == Path::Scale ? 1.f : 0.f);
  size_t k;
  float f;
  Find(times, t, k, f);
  const Vector3 a(values[k * 3], values[k * 3 + 1], values[k * 3 + 2]);
  // At the last key f is 0, so returning here also keeps the read of key k + 1 inside the array.
  if (f == 0 || step) return a;
  const Vector3 b(values[k * 3 + 3], values[k * 3 + 4], values[k * 3 + 5]);
  return glm::mix(a, b, f);
}

Quaternion AnimationChannel::SampleRotation(float t) const {
  if (times.empty() || values.size() < times.size() * 4) return Quaternion(1, 0, 0, 0);
  size_t k;
  float f;
  Find(times, t, k, f);
  // Keys store w last, but the constructor takes it first.
  const Quaternion a(values[k * 4 + 3], values[k * 4], values[k * 4 + 1], values[k * 4 + 2]);
  if (f == 0 || step) return a;
  const Quaternion b(values[k * 4 + 7], values[k * 4 + 4], values[k * 4 + 5], values[k * 4 + 6]);
  return glm::normalize(glm::slerp(a, b, f));
}

NodePose NodePose::Blend(const NodePose& a, const NodePose& b, float w) {
  return {glm::mix(a.position, b.position, w), glm::normalize(glm::slerp(a.rotation, b.rotation, w)),
          glm::mix(a.scale, b.scale, w)};
}

}  // namespace engine
