#include "game/story/Slides.h"

#include "engine/render/Texture.h"
#include "game/core/GameStat.h"

using namespace engine;

void Slide::Reflect(TypeBuilder<Slide>& t) {
  t.Field("TextID", &Slide::TextID);
  t.Field("Picture", &Slide::Picture);
  t.Field("CallObject", &Slide::CallObject);
  t.Field("CallFunction", &Slide::CallFunction).flags = kFieldHandlerName;
}
TARNEL_IMPLEMENT(Slide, "Slide")

void Slides::Reflect(TypeBuilder<Slides>& t) {
  t.Field("AllSlides", &Slides::AllSlides);
  t.Field("ThisObject", &Slides::ThisObject);
  t.Handler("StartSlides", &Slides::StartSlides);
}
TARNEL_IMPLEMENT(Slides, "Slides")

void Slides::Start() {
  ThisObject = gameObject();
}

void Slides::StartSlides() {
  Showing = this;
  GameStat::MenState = -3;
  GameStat::ShowEndingFrames = static_cast<int>(AllSlides.size()) - 1;
}

void Slides::SetText(int SlideN, int TextID) {
  if (SlideN >= 0 && SlideN < static_cast<int>(AllSlides.size())) AllSlides[SlideN].TextID = TextID;
}

void Slides::SetSprite(int SlideN, std::shared_ptr<Texture> Sprite) {
  if (SlideN >= 0 && SlideN < static_cast<int>(AllSlides.size()))
    AllSlides[SlideN].Picture = std::move(Sprite);
}
