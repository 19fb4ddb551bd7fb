#pragma once
// One dialog of a conversation: a main text, an optional portrait and up to four replies, each leading
// to another dialog, a story handler, a place or a level. The open dialog is the one whose number is in
// GameStat::ConvState; it fills the interface's texts every frame while it is open.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Texture;
}

enum class DoOnPress { NextDialog = 0, CallObect = 1, MoveTo = 2, LoadLevel = 3 };
enum class Conditions { None = 0, HaveItem = 1 };

struct Replys {
  TARNEL_RECORD(Replys)
  DoOnPress DoAfter = DoOnPress::NextDialog;
  Conditions Condition = Conditions::None;
  std::array<std::string, 2> ButtonText;  // per language, used when ButtonTextID is -1
  int ButtonTextID = -1;
  int ConditionNo = -1;  // item tested by HaveItem
  engine::Handle<engine::GameObject> DialogObject;
  engine::Handle<engine::GameObject> MoveTo;
  std::string MessageToCall;  // handler name, or the level name with LoadLevel
};

class ReplyAndAnswers : public engine::Component {
  TARNEL_COMPONENT(ReplyAndAnswers, engine::Component)

 public:
  int ObjectID = 0;  // below 0 once started: a dialog's own conversation number
  int MainTextID = -1;
  std::shared_ptr<engine::Texture> Portrait;
  engine::Handle<engine::GameObject> ActivateObj;
  engine::Handle<engine::GameObject> ShowToCamObj;
  engine::Vector3 RotationCorrectionAngles{0, 0, 0};
  bool PlayerCanLeave = true;
  std::array<std::string, 2> MainText;
  engine::Handle<engine::GameObject> ThisObject;
  bool ItemsCheck = false;
  std::vector<Replys> ReplysAll = std::vector<Replys>(4);
  // The turn the player's hand gives the object it holds up, read by the player's "PlayerGrabItem".
  static inline engine::Vector3 HeldRotation{0, 0, 0};

  void Start() override;
  void Update() override;
  void Init();
  void Talk();
  bool IsTalk() const;
  void CheckPa(int PressedButton);
  void ReplyProcess(int i);
  // Whether reply i (from 0) is offered now: it has a text and its condition holds.
  bool Offered(int i) const;

 private:
  std::string ReplyText(int i) const;
};
