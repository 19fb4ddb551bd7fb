#pragma once
// Plays a model's keyframed clips on the objects its ModelInstance built (the joints of a skinned body
// among them): one clip at a time, looped or held at its end, cross-faded into the next. The clip can
// follow the parameters of an Animator on the same object: the first choice whose condition holds picks
// it (a creature's "Speed", "Attack", "HP"). A clip that does not loop plays to its end unless a choice
// above it takes over; a choice on a trigger uses the trigger up and starts its clip again each time;
// a choice marked "drop" holds only in the frame its parameter fell (a blow taken). Or the player follows
// another one, playing the clip of the same name at the same time (a pistol in the hands).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"

namespace engine {

class ModelInstance;
struct AnimationClip;

struct ClipChoice {
  TARNEL_RECORD(ClipChoice)
  std::string parameter;
  AnimatorCondition condition = AnimatorCondition::Greater;
  float threshold = 0;
  std::string clip;
  bool loop = true;
  bool drop = false;
};

class ClipPlayer : public Component {
  TARNEL_COMPONENT(ClipPlayer, Component)

 public:
  std::string clip;  // played first
  bool loop = true;
  float fade = 0.2f;  // seconds of a cross-fade
  float speed = 1;
  std::vector<ClipChoice> choices;
  Handle<GameObject> follow;  // another player's object, whose clips this one copies

  // Fades into the named clip (from its start); a clip already playing carries on. Unknown names are
  // ignored.
  void Play(const std::string& name);
  void CrossFade(const std::string& name, float seconds, bool looped);
  const std::string& Playing() const { return current_.clip ? current_.clip->name : kNone; }
  float ClipTime() const { return current_.time; }
  // Moves the clips on by t seconds and poses the nodes (LateUpdate does this each frame).
  void Advance(float t);

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Track {
    const AnimationClip* clip = nullptr;
    float time = 0;
    bool loop = true;
  };
  bool Bind();
  void Choose();
  void Follow();
  void Pose(const Track& t, std::vector<NodePose>& out, std::vector<char>& touched) const;

  static inline const std::string kNone;
  ModelInstance* instance_ = nullptr;
  Track current_, previous_;
  int chosen_ = -1;                // the choice that picked the current clip
  std::vector<float> lastValues_;  // per choice, its parameter a frame ago
  bool started_ = false;
  float fadeLeft_ = 0, fadeLength_ = 0;
  std::vector<NodePose> rest_, a_, b_;
  std::vector<char> touched_;
};

}  // namespace engine
