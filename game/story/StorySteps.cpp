/*
 * Connects the steps of the story handlers to the services that carry them out: line numbers are
 * translated and put on the message line, and counters and button labels are passed on. The
 * EventHandler methods at the end find level objects by slot number and send them messages, doing
 * nothing when the object is absent.
 */
#include "game/story/StorySteps.h"

#include "engine/core/GameObject.h"
#include "game/core/InGameTime.h"
#include "game/core/Lang.h"
#include "game/core/MessageNames.h"
#include "game/story/EventHandler.h"
#include "game/ui/AllGUI.h"

using namespace engine;

namespace Story {

std::string Text(int N) {
  return Lang::Translate(N);
}

void Show(int N) {
  GameStat::ShowMsg(Text(N));
}

void Show(int N, int M) {
  GameStat::ShowMsg(Text(N) + Text(M));
}

void ShowText(const std::string& Line) {
  GameStat::ShowMsg(Line);
}

void Tip(const std::string& Line) {
  GameStat::ShowTip(Line);
}

void SaveCounters() {
  GameStat::SaveCoins();
}

GameObject* ScriptObject() {
  if (TarnelCore::ScriptObject) return TarnelCore::ScriptObject.get();
  return GameObject::Find("Script");
}

void SkyFast(bool Fast) {
  InGameTime::SkyMovementMode = Fast ? ModeT::FastMovement : ModeT::SameAsTime;
}

void SetButtonText(const std::string& Text, int Button) {
  AllGUI::SetButtonText(Text, Button);
}

}  // namespace Story

// Null has two causes, a number outside the table and an empty slot, so callers test the result.
// The bounds test must come first, as the index is used unchecked after it.
GameObject* EventHandler::Slot(int S) const {
  if (S < 0 || S >= static_cast<int>(ObjectsDep.size())) return nullptr;
  return ObjectsDep[S].get();
}

GameObject* EventHandler::BeaconAt(int S) const {
  if (S < 0 || S >= static_cast<int>(Beacons.size())) return nullptr;
  return Beacons[S].get();
}

void EventHandler::OpenDialog(int S) {
  // The dialog component answers "Talk" by making itself the open conversation.
  if (GameObject* go = Slot(S)) go->SendMessage(Msg::Talk, {}, true);
}

void EventHandler::TalkTo(int S) {
  if (GameObject* go = Slot(S)) go->BroadcastMessage(Msg::Talk, {}, false);
}

void EventHandler::RefreshText(GameObject* Target, const std::string& Text) {
  if (Target) Target->SendMessage(Msg::Refresh, Text, true);
}
