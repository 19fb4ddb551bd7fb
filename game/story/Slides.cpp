/*
 * Runs a slide show on shared state: Showing names the running show, while GameStat holds the menu
 * state and the index of the slide on view. StartSlides sets these, Current checks them before it
 * gives out a slide, and NextSlide goes through Current, so paging a show that is not running does
 * nothing. Texts and pictures can be replaced by slide number before or during a show.
 */
#include "game/story/Slides.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "game/core/GameStat.h"

using namespace engine;

void Slide::Reflect(TypeBuilder<Slide>& t) {
  t.Field("TextID", &Slide::TextID).flags = kFieldStoryLine;
  t.Field("Picture", &Slide::Picture);
  t.Field("CallObject", &Slide::CallObject);
  t.Field("CallFunction", &Slide::CallFunction).flags = kFieldHandlerName;
}
TARNEL_IMPLEMENT(Slide, "Slide")

void Slides::Reflect(TypeBuilder<Slides>& t) {
  t.Field("AllSlides", &Slides::AllSlides);
  t.Field("ThisObject", &Slides::ThisObject);
  t.Handler("StartSlides", &Slides::StartSlides);
  t.Handler("NextSlide", &Slides::NextSlide);
}
TARNEL_IMPLEMENT(Slides, "Slides")

void Slides::Start() {
  ThisObject = gameObject();
}

void Slides::StartSlides() {
  if (AllSlides.empty()) return;
  Showing = this;
  GameStat::MenState = MenuState::SlideShow;
  // Three slides start at index 2; the third press then leaves slide 0 and returns the menu state
  // to Playing.
  GameStat::ShowEndingFrames = static_cast<int>(AllSlides.size()) - 1;
  StartedAtFrame = Time::Current().frameCount;
}

void Slides::SetText(int SlideN, int TextID) {
  if (SlideN >= 0 && SlideN < static_cast<int>(AllSlides.size())) AllSlides[SlideN].TextID = TextID;
}

void Slides::SetSprite(int SlideN, std::shared_ptr<Texture> Sprite) {
  if (SlideN >= 0 && SlideN < static_cast<int>(AllSlides.size()))
    AllSlides[SlideN].Picture = std::move(Sprite);
}

const Slide* Slides::Current() const {
  // Both tests are needed: NextSlide ends a show through the menu state alone and leaves Showing
  // set.
  if (Showing.get() != this || GameStat::MenState != MenuState::SlideShow) return nullptr;
  const int n = GameStat::ShowEndingFrames;
  return n >= 0 && n < static_cast<int>(AllSlides.size()) ? &AllSlides[static_cast<size_t>(n)] : nullptr;
}

void Slides::NextSlide() {
  const Slide* s = Current();
  if (!s) return;
  // The handler may change the show (or start another), so the slide is read before it runs.
  GameObject* to = s->CallObject.get();
  const std::string call = s->CallFunction;
  if (to && !call.empty()) to->SendMessage(call, {}, false);
  if (Showing.get() != this || GameStat::MenState != MenuState::SlideShow) return;  // the handler ended or replaced the show
  if (GameStat::ShowEndingFrames > 0)
    --GameStat::ShowEndingFrames;
  else
    GameStat::MenState = MenuState::Playing;
}
