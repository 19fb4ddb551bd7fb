#include "engine/bridge/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/bridge/ModelInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Model.h"

namespace engine {

void ClipChoice::Reflect(TypeBuilder<ClipChoice>& t) {
  t.Field("parameter", &ClipChoice::parameter);
  t.Field("condition", &ClipChoice::condition);
  t.Field("threshold", &ClipChoice::threshold);
  t.Field("clip", &ClipChoice::clip);
  t.Field("loop", &ClipChoice::loop);
}
TARNEL_IMPLEMENT(ClipChoice, "ClipChoice")

void ClipPlayer::Reflect(TypeBuilder<ClipPlayer>& t) {
  t.Field("clip", &ClipPlayer::clip);
  t.Field("loop", &ClipPlayer::loop);
  t.Field("fade", &ClipPlayer::fade);
  t.Field("speed", &ClipPlayer::speed);
  t.Field("choices", &ClipPlayer::choices);
  t.Property("playing", &ClipPlayer::Playing);
  t.Handler("Play", &ClipPlayer::Play);
}
TARNEL_IMPLEMENT(ClipPlayer, "ClipPlayer")

bool ClipPlayer::Bind() {
  if (instance_) return true;
  instance_ = GetComponent<ModelInstance>();
  if (!instance_ || !instance_->model) return instance_ = nullptr, false;
  const Model& m = *instance_->model;
  rest_.clear();
  for (const Model::Node& n : m.nodes) rest_.push_back({n.position, n.rotation, n.scale});
  return true;
}

void ClipPlayer::Start() {
  if (!Bind()) return;
  if (const AnimationClip* c = instance_->model->FindClip(clip)) current_ = {c, 0, loop};
  Choose();
}

void ClipPlayer::CrossFade(const std::string& name, float seconds, bool looped) {
  if (!Bind()) return;
  const AnimationClip* c = instance_->model->FindClip(name);
  if (!c || c == current_.clip) return;
  previous_ = current_;
  current_ = {c, 0, looped};
  fadeLength_ = fadeLeft_ = previous_.clip ? std::max(seconds, 0.f) : 0;
}

void ClipPlayer::Play(const std::string& name) { CrossFade(name, fade, loop); }

void ClipPlayer::Choose() {
  const Animator* a = GetComponent<Animator>();
  if (!a) return;
  for (const ClipChoice& c : choices)
    if (a->Holds(c.parameter, c.condition, c.threshold)) {
      CrossFade(c.clip, fade, c.loop);
      return;
    }
}

void ClipPlayer::Pose(const Track& t, std::vector<NodePose>& out, std::vector<char>& touched) const {
  out = rest_;
  if (!t.clip) return;
  for (const AnimationChannel& ch : t.clip->channels) {
    if (ch.node < 0 || static_cast<size_t>(ch.node) >= out.size()) continue;
    NodePose& p = out[static_cast<size_t>(ch.node)];
    switch (ch.path) {
      case AnimationChannel::Path::Translation: p.position = ch.SampleVector(t.time); break;
      case AnimationChannel::Path::Rotation: p.rotation = ch.SampleRotation(t.time); break;
      case AnimationChannel::Path::Scale: p.scale = ch.SampleVector(t.time); break;
    }
    touched[static_cast<size_t>(ch.node)] = 1;
  }
}

namespace {
void Step(float& time, float dt, float duration, bool loop) {
  time += dt;
  if (duration <= 0) time = 0;
  else if (loop) time = std::fmod(time, duration);
  else time = std::min(time, duration);
}
}  // namespace

void ClipPlayer::Advance(float t) {
  if (!Bind() || !current_.clip) return;
  const float dt = t * speed;
  Step(current_.time, dt, current_.clip->duration, current_.loop);
  if (previous_.clip) Step(previous_.time, dt, previous_.clip->duration, previous_.loop);
  fadeLeft_ = std::max(0.f, fadeLeft_ - t);
  if (fadeLeft_ <= 0) previous_.clip = nullptr;
  touched_.assign(rest_.size(), 0);
  Pose(current_, a_, touched_);
  const float w = previous_.clip && fadeLength_ > 0 ? 1 - fadeLeft_ / fadeLength_ : 1;
  if (w < 1) Pose(previous_, b_, touched_);
  for (size_t i = 0; i < rest_.size(); ++i) {
    if (!touched_[i]) continue;
    Transform* node = instance_->NodeTransform(static_cast<int>(i));
    if (!node) continue;
    const NodePose p = w < 1 ? NodePose::Blend(b_[i], a_[i], w) : a_[i];
    node->SetLocalPosition(p.position);
    node->SetLocalRotation(p.rotation);
    node->SetLocalScale(p.scale);
  }
}

void ClipPlayer::LateUpdate() {
  Choose();
  Advance(Time::Current().deltaTime);
}

}  // namespace engine
