/*
 * Runs an object's list of effect records when it is clicked, when a dialog starts on it, or at
 * level start. Each entry point sets UsedCall and calls Process, which walks the list and hands
 * each matching record to ProcessOne by way of Count. ProcessOne then sends a handler call, shows
 * a message, starts a dialog or writes story values in GameStat. AllEff::IndexProblem holds the
 * range rules, shared by the reflection check and the run-time path, so both refuse the same
 * records.
 */
#include "game/story/ClickEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"
#include "game/core/MessageNames.h"
#include "game/story/ReplyAndAnswers.h"
#include "game/story/StorySteps.h"

using namespace engine;

void AllEff::Reflect(TypeBuilder<AllEff>& t) {
  RegisterEnum<ClickEff>("ClickEff", {{"None", ClickEff::None},
                                      {"CallFuction", ClickEff::CallFuction},
                                      {"ShowMessage", ClickEff::ShowMessage},
                                      {"StartDialog", ClickEff::StartDialog},
                                      {"IncreaseGameValueTo", ClickEff::IncreaseGameValueTo},
                                      {"CallFuctionWithGameValue", ClickEff::CallFuctionWithGameValue},
                                      {"SetValue", ClickEff::SetValue}});
  RegisterEnum<ValEff>(
      "ValEff",
      {{"MainQuest", ValEff::MainQuest}, {"SideQuest", ValEff::SideQuest}, {"MenState", ValEff::MenState}});
  RegisterEnum<ActivateF>("ActivateF", {{"Click", ActivateF::Click}, {"InitTalk", ActivateF::InitTalk}});
  t.Field("Effect", &AllEff::Effect);
  t.Field("AffectedValue", &AllEff::AffectedValue);
  t.Field("ActivateAt", &AllEff::ActivateAt);
  t.Field("ObjectToCall", &AllEff::ObjectToCall);
  t.Field("GameValue", &AllEff::GameValue);
  t.Field("TargetValue", &AllEff::TargetValue);
  t.Field("DialogID", &AllEff::DialogID);
  t.Field("CallMessage", &AllEff::CallMessage).flags = kFieldHandlerName;
  t.Field("ShowMessage", &AllEff::ShowMessage);
  t.Check(&AllEff::IndexProblem);
}
TARNEL_IMPLEMENT(AllEff, "AllEff")

std::string AllEff::IndexProblem(const AllEff& e) {
  const int quests = static_cast<int>(GameStat::mainQuest.size());
  // MenState is exempt because GameValue is a quest index only for the two quest kinds. With
  // tables of 10 entries, 0 to 9 pass and 10 is reported.
  if (e.Effect == ClickEff::IncreaseGameValueTo && e.AffectedValue != ValEff::MenState &&
      (e.GameValue < 0 || e.GameValue >= quests))
    return "GameValue " + std::to_string(e.GameValue) + " is outside the quest tables (0 to " +
           std::to_string(quests - 1) + ")";
  // 0 passes: ProcessOne takes it to mean that the current conversation number stays as it is.
  if (e.Effect == ClickEff::StartDialog && e.DialogID < 0)
    return "DialogID " + std::to_string(e.DialogID) + ": a fixed conversation number is above 0";
  return "";
}

void ClickEffect::Reflect(TypeBuilder<ClickEffect>& t) {
  t.Field("UsedCall", &ClickEffect::UsedCall);
  t.Field("Count", &ClickEffect::Count);
  t.Field("CallAtStart", &ClickEffect::CallAtStart);
  t.Field("AllEffects", &ClickEffect::AllEffects);
  t.Handler("Click", &ClickEffect::Click);
  t.Handler("InitTalk", &ClickEffect::InitTalk);
}
TARNEL_IMPLEMENT(ClickEffect, "ClickEffect")

void ClickEffect::Start() {
  if (!CallAtStart) return;
  // Starting counts as a click, so records marked InitTalk do not run here.
  UsedCall = 0;
  Process();
}

void ClickEffect::Click() {
  UsedCall = 0;
  Process();
}

void ClickEffect::InitTalk() {
  UsedCall = 1;
  Process();
}

// Runs the records whose ActivateAt fits UsedCall in list order, so a later record works on what
// an earlier one has already changed.
void ClickEffect::Process() {
  // By index: a record's call may change the list's owner, never its length.
  for (int i = 0; i < static_cast<int>(AllEffects.size()); ++i) {
    // ProcessOne finds its record through Count, so this must be set before the call. The loop
    // keeps its own place in i.
    Count = i;
    const ActivateF at = AllEffects[static_cast<size_t>(i)].ActivateAt;
    if ((UsedCall == 0 && at == ActivateF::Click) || (UsedCall == 1 && at == ActivateF::InitTalk))
      ProcessOne();
  }
}

void ClickEffect::ProcessOne() {
  // ProcessOne is public and Count is a reflected field, so the index is checked here as well as
  // by the loop in Process.
  if (Count < 0 || Count >= static_cast<int>(AllEffects.size())) return;
  AllEff& e = AllEffects[static_cast<size_t>(Count)];
  switch (e.Effect) {
    case ClickEff::None:
      break;
    case ClickEff::CallFuction:
      // Unset means the story script; the record keeps it from now on.
      if (!e.ObjectToCall) e.ObjectToCall = Story::ScriptObject();
      if (GameObject* to = e.ObjectToCall.get()) to->SendMessage(e.CallMessage, {}, true);
      break;
    case ClickEff::CallFuctionWithGameValue:
      // There is no fall back to the story script here: with ObjectToCall unset, the record does
      // nothing.
      if (GameObject* to = e.ObjectToCall.get()) to->SendMessage(e.CallMessage, e.GameValue, true);
      break;
    case ClickEff::ShowMessage:
      // A number other than 0 picks a line of the text table; 0 shows the record's own two
      // strings.
      if (e.DialogID != 0)
        GameStat::ShowMsg(Lang::Translate(e.DialogID));
      else
        GameStat::ShowMsg(e.ShowMessage[0], e.ShowMessage[1]);
      break;
    case ClickEff::StartDialog:
      // Numbers below 0 belong to the dialogs themselves: one given here is refused.
      if (const std::string problem = AllEff::IndexProblem(e); !problem.empty())
        Debug::LogWarning(gameObject()->name() + ": ClickEffect " + problem);
      else if (e.DialogID > 0)
        GameStat::ConvState = e.DialogID;
      // Reached even when the number was 0 or refused, in which case ConvState still holds its
      // earlier value. A ReplyAndAnswers on the target itself is called directly; otherwise the
      // Talk message is broadcast from the target.
      if (GameObject* to = e.ObjectToCall.get()) {
        if (auto* dialog = to->GetComponent<ReplyAndAnswers>())
          dialog->Talk();
        else
          to->BroadcastMessage(Msg::Talk, {}, false);
      }
      break;
    case ClickEff::IncreaseGameValueTo:
      // The index has to pass before Story::Side or Story::Main is given it. GameValue picks the
      // quest and TargetValue is the level handed to Raise.
      if (const std::string problem = AllEff::IndexProblem(e); !problem.empty()) {
        Debug::LogWarning(gameObject()->name() + ": ClickEffect " + problem);
      } else {
        if (e.AffectedValue == ValEff::SideQuest) Story::Raise(Story::Side(e.GameValue), e.TargetValue);
        if (e.AffectedValue == ValEff::MainQuest) Story::Raise(Story::Main(e.GameValue), e.TargetValue);
      }
      break;
    case ClickEff::SetValue:
      // Here GameValue is the new state itself, not an index, and AffectedValue is not looked at.
      GameStat::MenState = e.GameValue;
      break;
  }
}
