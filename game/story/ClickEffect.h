#pragma once
// What clicking an object (or starting a dialog on it) does, as a list of records: call a handler, show
// a message, start a dialog, raise a quest value or set the menu state. The aim scanner reads the first
// record to choose its hint.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

enum class ClickEff {
  None = 0,
  CallFuction = 1,
  ShowMessage = 2,
  StartDialog = 3,
  IncreaseGameValueTo = 4,
  CallFuctionWithGameValue = 5,
  SetValue = 6
};
enum class ValEff { MainQuest = 0, SideQuest = 1, MenState = 2 };
enum class ActivateF { Click = 0, InitTalk = 1 };

struct AllEff {
  TARNEL_RECORD(AllEff)
  ClickEff Effect = ClickEff::None;
  ValEff AffectedValue = ValEff::MainQuest;
  ActivateF ActivateAt = ActivateF::Click;
  engine::Handle<engine::GameObject> ObjectToCall;
  int GameValue = 0;
  int TargetValue = 0;
  // A text line for ShowMessage, or a fixed conversation number for StartDialog (such as 676583, far
  // beyond the text table), so it is not flagged as a text line.
  int DialogID = 0;
  std::string CallMessage;
  std::array<std::string, 2> ShowMessage;  // per language, used when DialogID is 0
  // The validator's check, also refused at run time: a quest index outside the tables, a conversation
  // number below 1.
  static std::string IndexProblem(const AllEff& e);
};

class ClickEffect : public engine::Component {
  TARNEL_COMPONENT(ClickEffect, engine::Component)

 public:
  int UsedCall = 0;  // 0 click, 1 dialog start
  int Count = 0;
  bool CallAtStart = false;
  std::vector<AllEff> AllEffects = std::vector<AllEff>(100);

  void Start() override;
  void Click();
  void InitTalk();
  void Process();
  void ProcessOne();
};
