#include "game/story/GameStory.h"

#include "game/story/EventHandler.h"
#include "game/story/Slides.h"

void RegisterGameStoryTypes() {
  EventHandler::StaticType();
  Slide::StaticType();
  Slides::StaticType();
}
