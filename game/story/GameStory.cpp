#include "game/story/GameStory.h"

#include "game/story/ClickEffect.h"
#include "game/story/DoorsAndKeys.h"
#include "game/story/EventHandler.h"
#include "game/story/EventTarnel.h"
#include "game/story/FindLocation.h"
#include "game/story/Lock.h"
#include "game/story/RemoteOrKnob.h"
#include "game/story/ReplyAndAnswers.h"
#include "game/story/Slides.h"

void RegisterGameStoryTypes() {
  EventHandler::StaticType();
  Slide::StaticType();
  Slides::StaticType();
  AllE::StaticType();
  EventTarnel::StaticType();
  AllEff::StaticType();
  ClickEffect::StaticType();
  FindLocation::StaticType();
  Replys::StaticType();
  ReplyAndAnswers::StaticType();
  DoorsAndKeys::StaticType();
  RemoteOrKnob::StaticType();
  Lock::StaticType();
}
