#include "game/story/ReplyAndAnswers.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"
#include "game/core/MessageNames.h"
#include "game/core/TarnelCore.h"
#include "game/story/EventTarnel.h"
#include "game/story/StorySteps.h"
#include "game/ui/AllGUI.h"

using namespace engine;

void Replys::Reflect(TypeBuilder<Replys>& t) {
  RegisterEnum<DoOnPress>("DoOnPress", {{"NextDialog", DoOnPress::NextDialog},
                                        {"CallObect", DoOnPress::CallObect},
                                        {"MoveTo", DoOnPress::MoveTo},
                                        {"LoadLevel", DoOnPress::LoadLevel}});
  RegisterEnum<Conditions>("Conditions", {{"None", Conditions::None}, {"HaveItem", Conditions::HaveItem}});
  t.Field("DoAfter", &Replys::DoAfter);
  t.Field("Condition", &Replys::Condition);
  t.Field("ButtonText", &Replys::ButtonText);
  t.Field("ButtonTextID", &Replys::ButtonTextID).flags = kFieldStoryLine;
  t.Field("ConditionNo", &Replys::ConditionNo);
  t.Field("DialogObject", &Replys::DialogObject);
  t.Field("MoveTo", &Replys::MoveTo);
  t.Field("MessageToCall", &Replys::MessageToCall);
}
TARNEL_IMPLEMENT(Replys, "Replys")

void ReplyAndAnswers::Reflect(TypeBuilder<ReplyAndAnswers>& t) {
  t.Field("ObjectID", &ReplyAndAnswers::ObjectID);
  t.Field("MainTextID", &ReplyAndAnswers::MainTextID).flags = kFieldStoryLine;
  t.Field("Portrait", &ReplyAndAnswers::Portrait);
  t.Field("ActivateObj", &ReplyAndAnswers::ActivateObj);
  t.Field("ShowToCamObj", &ReplyAndAnswers::ShowToCamObj);
  t.Field("RotationCorrectionAngles", &ReplyAndAnswers::RotationCorrectionAngles);
  t.Field("PlayerCanLeave", &ReplyAndAnswers::PlayerCanLeave);
  t.Field("MainText", &ReplyAndAnswers::MainText);
  t.Field("ThisObject", &ReplyAndAnswers::ThisObject);
  t.Field("ItemsCheck", &ReplyAndAnswers::ItemsCheck);
  t.Field("ReplysAll", &ReplyAndAnswers::ReplysAll);
  t.Static("HeldRotation", &ReplyAndAnswers::HeldRotation);
  t.Property("IsTalk", &ReplyAndAnswers::IsTalk);
  t.Handler("Talk", &ReplyAndAnswers::Talk);
  t.Handler("CheckPa", &ReplyAndAnswers::CheckPa);
}
TARNEL_IMPLEMENT(ReplyAndAnswers, "ReplyAndAnswers")

namespace {

const std::string& InLanguage(const std::array<std::string, 2>& texts) {
  const int l = GameStat::Language;
  return texts[l >= 0 && l < static_cast<int>(texts.size()) ? static_cast<size_t>(l) : 0];
}

// The reply rows the interface reads: entries 1 to 9 of the dialog texts.
constexpr int kReplyRows = static_cast<int>(std::tuple_size_v<decltype(GameStat::DialogTexts)>) - 1;

}  // namespace

void ReplyAndAnswers::Start() {
  Init();
  ThisObject = gameObject();
}

void ReplyAndAnswers::Init() {
  // The negated instance id: unique among live objects, and never one of the story's fixed conversation
  // numbers, which are all above 0 (instance ids start at 1, so 0 stays "no dialog").
  ObjectID = -gameObject()->GetInstanceID();
}

void ReplyAndAnswers::Talk() {
  // A handler may open a dialog on the first frame, before its own first frame has run.
  if (ObjectID == 0) Init();
  GameStat::ConvState = ObjectID;
}

bool ReplyAndAnswers::IsTalk() const {
  return ObjectID != 0 && GameStat::ConvState == ObjectID;
}

void ReplyAndAnswers::Update() {
  GameObject* held = ShowToCamObj.get();
  GameObject* player = TarnelCore::Player.get();
  if (!IsTalk()) {
    if (GameObject* a = ActivateObj.get()) a->SetActive(false);
    if (ItemsCheck) {
      if (held && player) player->SendMessage(Msg::PlayerReleaceItem, {}, false);
      ItemsCheck = false;
    }
    return;
  }
  if (GameObject* a = ActivateObj.get()) a->SetActive(true);
  if (!ItemsCheck) {
    if (held && player) {
      HeldRotation = RotationCorrectionAngles;
      player->SendMessage(Msg::PlayerGrabItem, held, false);
    }
    ItemsCheck = true;
  }
  GameStat::DialogTexts[0] = MainTextID == -1 ? InLanguage(MainText) : Lang::Translate(MainTextID);
  GameStat::PlayerCanLeave = PlayerCanLeave;
  AllGUI::PortraitImg = Portrait;
  GameStat::DialogRespondObject = ThisObject ? ThisObject.get() : gameObject();
  // Every row is written, so no reply of an earlier, longer dialog stays on screen.
  for (int i = 0; i < kReplyRows; ++i) {
    if (i < static_cast<int>(ReplysAll.size()))
      ReplyProcess(i);
    else
      GameStat::DialogTexts[static_cast<size_t>(i + 1)].clear();
  }
}

std::string ReplyAndAnswers::ReplyText(int i) const {
  const Replys& r = ReplysAll[static_cast<size_t>(i)];
  return r.ButtonTextID == -1 ? InLanguage(r.ButtonText) : Lang::Translate(r.ButtonTextID);
}

bool ReplyAndAnswers::Offered(int i) const {
  if (i < 0 || i >= static_cast<int>(ReplysAll.size())) return false;
  const Replys& r = ReplysAll[static_cast<size_t>(i)];
  if (r.Condition == Conditions::HaveItem) {
    const int n = r.ConditionNo;
    if (n < 0 || n >= static_cast<int>(TarnelCore::Item.size()) ||
        TarnelCore::Item[static_cast<size_t>(n)] == 0)
      return false;
  }
  return !ReplyText(i).empty();
}

void ReplyAndAnswers::ReplyProcess(int i) {
  if (i < 0 || i >= kReplyRows) return;
  GameStat::DialogTexts[static_cast<size_t>(i + 1)] = Offered(i) ? ReplyText(i) : std::string();
}

void ReplyAndAnswers::CheckPa(int PressedButton) {
  // Only the open dialog answers, and only with a reply it offers: a digit key cannot pick a hidden
  // reply, and a press meant for a dialog that was just replaced does nothing.
  if (!IsTalk() || !Offered(PressedButton - 1)) return;
  Replys& r = ReplysAll[static_cast<size_t>(PressedButton - 1)];
  switch (r.DoAfter) {
    case DoOnPress::NextDialog: {
      GameObject* next = r.DialogObject.get();
      auto* dialog = next ? next->GetComponent<ReplyAndAnswers>() : nullptr;
      auto* event = next ? next->GetComponent<EventTarnel>() : nullptr;
      if (dialog) dialog->Talk();
      // A reply that leads nowhere ends the conversation rather than leaving the player stuck in it.
      if (event) event->CallEvent();
      if (event || !dialog) Story::CloseDialog();
      break;
    }
    case DoOnPress::CallObect:
      Story::CloseDialog();
      if (!r.DialogObject) r.DialogObject = Story::ScriptObject();
      if (GameObject* to = r.DialogObject.get()) to->SendMessage(r.MessageToCall, {}, true);
      break;
    case DoOnPress::MoveTo:
      Story::CloseDialog();
      if (GameObject* to = r.MoveTo.get()) TarnelCore::MovePlayer(to);
      break;
    case DoOnPress::LoadLevel:
      Story::CloseDialog();
      Engine::LoadSceneAtEndOfFrame(r.MessageToCall);
      break;
  }
}
