/*
 * Installs the story's callbacks in UiHooks, then touches StaticType of each story type, the
 * script, records and components alike. The callbacks look up the dialog or the running slide show
 * when they are called, so they can be installed before either exists.
 */
#include "game/story/GameStory.h"

#include "engine/core/Time.h"
#include "game/story/ClickEffect.h"
#include "game/story/DoorsAndKeys.h"
#include "game/story/EventHandler.h"
#include "game/story/EventTarnel.h"
#include "game/story/FindLocation.h"
#include "game/story/HideOnCondition.h"
#include "game/story/Lock.h"
#include "game/story/QuestDependentObject.h"
#include "game/story/RemoteOrKnob.h"
#include "game/story/ReplyAndAnswers.h"
#include "game/story/Slides.h"
#include "game/ui/UiHooks.h"

namespace {
// The interface sits below the story: it learns of dialogs and slide shows through these.
bool IsTalkOf(engine::GameObject* dialogObject) {
  auto* dialog = dialogObject ? dialogObject->GetComponent<ReplyAndAnswers>() : nullptr;
  return dialog && dialog->IsTalk();
}
// Returns false and leaves out untouched when no show is running or the index is outside its
// slides, so the caller has to test the result before using out.
bool SlideOfShow(int index, UiSlide& out) {
  Slides* show = Slides::Showing.get();
  if (!show || index < 0 || index >= static_cast<int>(show->AllSlides.size())) return false;
  const Slide& s = show->AllSlides[static_cast<size_t>(index)];
  out.TextID = s.TextID;
  out.Picture = s.Picture.get();
  out.startedThisFrame = Slides::StartedAtFrame == engine::Time::Current().frameCount;
  return true;
}
}  // namespace

void RegisterGameStoryTypes() {
  UiHooks::IsTalk = &IsTalkOf;
  UiHooks::SlideAt = &SlideOfShow;
  // The lambda captures nothing and reads Showing at each call, so asking for the next slide with
  // no show open does nothing.
  UiHooks::NextSlide = [] {
    if (Slides* show = Slides::Showing.get()) show->NextSlide();
  };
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
  QuestObjeccts::StaticType();
  QuestDependentObject::StaticType();
  HideOnCondition::StaticType();
}
