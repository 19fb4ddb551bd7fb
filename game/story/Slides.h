#pragma once
// A slide show: full-screen pictures with texts, shown from the last slide down to the first while the
// menu state is -3. The interface pages it; the story fills slides and starts it (the agent ending).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Texture;
}

struct Slide {
  TARNEL_RECORD(Slide)
  int TextID = -1;  // -1: no text
  std::shared_ptr<engine::Texture> Picture;
  engine::Handle<engine::GameObject> CallObject;
  std::string CallFunction;  // sent to CallObject when the slide is left
};

class Slides : public engine::Component {
  TARNEL_COMPONENT(Slides, engine::Component)

 public:
  std::vector<Slide> AllSlides = std::vector<Slide>(3);
  engine::Handle<engine::GameObject> ThisObject;
  // The running show, which the interface draws and pages.
  static inline engine::Handle<Slides> Showing;
  // The frame the running show started in: the key press that started it does not also page it.
  static inline int StartedAtFrame = -1;

  void Start() override;
  // Shows the last slide first; a show without slides does not start.
  void StartSlides();
  // The slide on screen, or none when this show is not running.
  const Slide* Current() const;
  // The show's one button: the slide being left calls its handler, then the next lower slide shows;
  // leaving slide 0 ends the show.
  void NextSlide();
  // A slide the show does not have is left alone.
  void SetText(int SlideN, int TextID);
  void SetSprite(int SlideN, std::shared_ptr<engine::Texture> Sprite);
};
