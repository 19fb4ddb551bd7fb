/*
 * Plays clips by sampling their channels and writing the results to the transforms of the bound
 * model's nodes. Each late update picks a clip from animator parameters, or copies the lead's, and
 * then Advance steps the time and poses the nodes. Two tracks carry a cross-fade: CrossFade moves
 * the running track into previous_, and Advance blends both until fadeLeft_ reaches zero. Node
 * indices are shared by the model, rest_, the pose buffers and touched_, so Bind has to succeed
 * before anything is posed.
 */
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
  t.Field("drop", &ClipChoice::drop);
}
TARNEL_IMPLEMENT(ClipChoice, "ClipChoice")

void ClipPlayer::Reflect(TypeBuilder<ClipPlayer>& t) {
  t.Field("clip", &ClipPlayer::clip);
  t.Field("loop", &ClipPlayer::loop);
  t.Field("fade", &ClipPlayer::fade);
  t.Field("speed", &ClipPlayer::speed);
  t.Field("choices", &ClipPlayer::choices);
  t.Field("follow", &ClipPlayer::follow);
  t.Property("playing", &ClipPlayer::Playing);
  t.Handler("Play", &ClipPlayer::Play);
}
TARNEL_IMPLEMENT(ClipPlayer, "ClipPlayer")

bool ClipPlayer::Bind() {
  // Binding is tried again on later calls until the object has a model; after that the stored
  // instance and rest pose are reused.
  if (instance_) return true;
  instance_ = GetComponent<ModelInstance>();
  if (!instance_ || !instance_->model) return instance_ = nullptr, false;
  const Model& m = *instance_->model;
  rest_.clear();
  for (const Model::Node& n : m.nodes) rest_.push_back({n.position, n.rotation, n.scale});
  return true;
}

void ClipPlayer::Start() {
  started_ = true;
  if (!Bind()) return;
  if (const AnimationClip* c = instance_->model->FindClip(clip)) current_ = {c, 0, loop};
  // A restart drops any fade in progress, and chosen_ at -1 lets the first choice through even
  // while a one-shot clip is current.
  previous_.clip = nullptr;
  chosen_ = -1;
  Choose();
}

// Shown again (a dead body at the moment of death), it starts over from its first clip.
void ClipPlayer::OnEnable() {
  // Enabling before the first Start does nothing here.
  if (started_) Start();
}

void ClipPlayer::CrossFade(const std::string& name, float seconds, bool looped) {
  if (!Bind()) return;
  const AnimationClip* c = instance_->model->FindClip(name);
  // The current clip keeps its time when asked for again, so a caller that wants it from the start
  // has to rewind it, as Choose does.
  if (!c || c == current_.clip) return;
  previous_ = current_;
  current_ = {c, 0, looped};
  // With no clip to fade from, the length is zero and Advance shows the new clip at full weight at
  // once.
  fadeLength_ = fadeLeft_ = previous_.clip ? std::max(seconds, 0.f) : 0;
}

void ClipPlayer::Play(const std::string& name) { CrossFade(name, fade, loop); }

void ClipPlayer::Choose() {
  // Its own animator, else the one of the object it hangs under (a body inside a creature's object).
  Animator* a = GetComponent<Animator>();
  if (!a) a = gameObject()->GetComponentInParent<Animator>();
  if (!a) return;
  // On the first pass, or after the number of choices changed, there is no earlier value to
  // compare with. Each parameter then counts as unchanged, so no drop choice can fire.
  const bool first = lastValues_.size() != choices.size();
  lastValues_.resize(choices.size());
  int pick = -1;
  for (size_t i = 0; i < choices.size(); ++i) {
    const ClipChoice& c = choices[i];
    const float now = a->GetFloat(c.parameter), before = first ? now : lastValues_[i];
    lastValues_[i] = now;
    // The loop runs on after a pick, because every choice needs its last value stored for the next
    // frame's drop test.
    if (pick < 0 && a->Holds(c.parameter, c.condition, c.threshold) && (!c.drop || now < before))
      pick = static_cast<int>(i);
  }
  // A clip played once runs to its end unless a choice above it holds.
  const bool busy = current_.clip && !current_.loop && current_.time < current_.clip->duration;
  // A lower index has priority. While a one-shot from choice 1 runs, choice 2 has to wait, but
  // choice 0 cuts in and choice 1 may fire again. Returning here also leaves a waiting trigger set
  // for a later frame.
  if (pick < 0 || (busy && chosen_ >= 0 && pick > chosen_)) return;
  const ClipChoice& c = choices[static_cast<size_t>(pick)];
  bool trigger = false;
  for (const AnimatorParameter& p : a->parameters)
    trigger |= p.name == c.parameter && p.type == AnimatorParameterType::Trigger;
  if (trigger) a->ResetTrigger(c.parameter);
  const AnimationClip* next = instance_ ? instance_->model->FindClip(c.clip) : nullptr;
  if (next && next == current_.clip && (trigger || c.drop)) current_.time = 0;  // once more from the start
  CrossFade(c.clip, fade, c.loop);
  chosen_ = pick;
}

void ClipPlayer::Follow() {
  GameObject* o = follow.get();
  const ClipPlayer* lead = o ? o->GetComponent<ClipPlayer>() : nullptr;
  if (!lead || !Bind()) return;
  const AnimationClip* c = instance_->model->FindClip(lead->Playing());
  if (!c) return;
  // The fade takes the time the lead has left, not its full length, so a follower that joins
  // midway ends its fade with the lead.
  if (c != current_.clip) CrossFade(c->name, lead->fadeLength_ > 0 ? lead->fadeLeft_ : 0, lead->current_.loop);
  current_.time = lead->current_.time;
}

void ClipPlayer::Pose(const Track& t, std::vector<NodePose>& out, std::vector<char>& touched) const {
  // Nodes this clip has no channel for stay at rest, so a fade carries them to or from the rest
  // pose.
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
  // With a duration of 2, a time of 1.9 and a step of 0.3 give 2.2, which wraps to 0.2 when looped
  // and holds at 2 otherwise.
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
  // The fade counts plain seconds, so speed changes the clips' pace but not the length of a fade.
  fadeLeft_ = std::max(0.f, fadeLeft_ - t);
  if (fadeLeft_ <= 0) previous_.clip = nullptr;
  touched_.assign(rest_.size(), 0);
  Pose(current_, a_, touched_);
  // The new clip's weight: with a fade of 0.2 s and 0.05 s left, it is 0.75.
  const float w = previous_.clip && fadeLength_ > 0 ? 1 - fadeLeft_ / fadeLength_ : 1;
  if (w < 1) Pose(previous_, b_, touched_);
  for (size_t i = 0; i < rest_.size(); ++i) {
    // Nodes that neither clip moves are left alone, so other code can pose them.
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
  if (follow) {  // the lead's time as it stands; only the fade runs on here
    Follow();
    fadeLeft_ = std::max(0.f, fadeLeft_ - Time::Current().deltaTime);
    Advance(0);
    return;
  }
  Choose();
  Advance(Time::Current().deltaTime);
}

}  // namespace engine
