// Dialogs and slide shows: the texts an open dialog hands the interface, what each reply does, dialogs
// that replace each other, the object held up to the camera, and the order of a slide show.
#include "engine/render/Texture.h"
#include "game/core/MessageNames.h"
#include "game/story/ClickEffect.h"
#include "game/story/EventTarnel.h"
#include "game/story/ReplyAndAnswers.h"
#include "game/story/Slides.h"
#include "game/ui/AllGUI.h"
#include "tests/unit/story/StoryFixture.h"

using namespace engine;

namespace {

// Stands in for the player's hands: what it was asked to hold up and put back.
class HandProbe : public Component {
  TARNEL_COMPONENT(HandProbe, Component)
 public:
  static inline std::vector<std::string> calls;
  void PlayerGrabItem(GameObject* item) { calls.push_back("grab " + (item ? item->name() : "<none>")); }
  void PlayerReleaceItem() { calls.push_back("release"); }
};
// Nothing in these tests calls the two methods directly. They are reached through the names
// registered here, so the strings have to match the messages sent, whatever the methods themselves
// are called.
void HandProbe::Reflect(TypeBuilder<HandProbe>& t) {
  t.Handler("PlayerGrabItem", &HandProbe::PlayerGrabItem);
  t.Handler("PlayerReleaceItem", &HandProbe::PlayerReleaceItem);
}
TARNEL_IMPLEMENT(HandProbe, "HandProbe")

class Dialogs : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    HandProbe::StaticType();
    HandProbe::calls.clear();
    // A marker no dialog writes. It tells a row that was never touched ("stale") from one that was
    // deliberately emptied (""), which a blank start could not.
    GameStat::DialogTexts.fill("stale");
    MakeLevel("Yard");
    player->AddComponent<HandProbe>();
  }
  // A dialog whose main text is line `main` and whose replies are lines main + 1, main + 2, ...
  ReplyAndAnswers* MakeDialog(const char* name, int main, int replies) {
    auto* d = GameObject::Create(name)->AddComponent<ReplyAndAnswers>();
    d->MainTextID = main;
    d->ReplysAll.assign(replies, Replys{});
    for (int i = 0; i < replies; ++i) d->ReplysAll[i].ButtonTextID = main + 1 + i;
    return d;
  }
  // Row 0 is the main text and rows 1 to 4 are the replies, so a reply's row number is also the
  // number passed to Press.
  static std::vector<std::string> Rows() {
    return {GameStat::DialogTexts.begin(), GameStat::DialogTexts.begin() + 5};
  }
  // What the interface does for a reply button or digit key n.
  static void Press(int n) {
    // The target is the object recorded by the last frame, not the dialog opened last. After Talk
    // a test therefore needs a Frame before Press, or the press reaches the previous dialog; with
    // no object recorded it is dropped.
    if (GameObject* to = GameStat::DialogRespondObject.get()) to->SendMessage(Msg::CheckPa, n, true);
  }
};

TEST_F(Dialogs, OpenDialogFillsItsRowsAndNoStaleRowsRemain) {
  ReplyAndAnswers* four = MakeDialog("Four", 10, 4);
  ReplyAndAnswers* two = MakeDialog("Two", 20, 2);
  Frame();
  EXPECT_EQ(Rows(), std::vector<std::string>(5, "stale")) << "nothing is written while no dialog is open";
  four->Talk();
  EXPECT_TRUE(four->IsTalk());
  EXPECT_NE(GameStat::ConvState, 0);
  Frame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{L(10), L(11), L(12), L(13), L(14)}));
  EXPECT_EQ(GameStat::DialogRespondObject.get(), four->gameObject());
  EXPECT_TRUE(GameStat::PlayerCanLeave);
  two->Talk();
  // The first dialog counts as closed as soon as the second one talks, with no frame in between.
  // The rows follow only in the next frame.
  EXPECT_FALSE(four->IsTalk());
  Frame();
  // Two has two replies, so rows 3 and 4 must be emptied; otherwise L(13) and L(14) of the longer
  // dialog would stay on screen.
  EXPECT_EQ(Rows(), (std::vector<std::string>{L(20), L(21), L(22), "", ""}));
  for (size_t n = 5; n < GameStat::DialogTexts.size(); ++n) EXPECT_EQ(GameStat::DialogTexts[n], "");
  EXPECT_EQ(GameStat::DialogRespondObject.get(), two->gameObject());
}

TEST_F(Dialogs, RepliesAreShownByConditionAndInTheCurrentLanguage) {
  ReplyAndAnswers* d = MakeDialog("Guard", 30, 3);
  // A text number of -1 makes the dialog use its own pair of strings, picked by
  // GameStat::Language: 0 takes the first, 1 the second.
  d->MainTextID = -1;
  d->MainText = {"Halt.", "Стой."};
  d->ReplysAll[1].Condition = Conditions::HaveItem;
  d->ReplysAll[1].ConditionNo = 17;
  d->ReplysAll[2].ButtonTextID = -1;
  d->ReplysAll[2].ButtonText = {"Show the pass", "Показать пропуск"};
  d->Talk();
  Frame();
  // The reply that needs item 17 leaves its row empty and the next one stays in row 3. Rows do not
  // close up, so the number pressed still names the same reply.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Halt.", L(31), "", "Show the pass", ""}));
  Press(2);
  EXPECT_TRUE(d->IsTalk()) << "a hidden reply cannot be chosen";
  // Item and language change while the dialog is open. The next frame must rewrite the rows
  // without another Talk.
  TarnelCore::Item[17] = 1;
  GameStat::Language = 1;
  Frame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Стой.", L(31), L(32), "Показать пропуск", ""}));
  // Language is static and would carry over to later code. The checks above are EXPECTs, which do
  // not end the test on failure, so this line is still reached.
  GameStat::Language = 0;
}

TEST_F(Dialogs, EachKindOfReplyDoesItsOwnThing) {
  ReplyAndAnswers* next = MakeDialog("Next", 40, 1);
  GameObject* spot = GameObject::Create("Spot");
  spot->transform()->SetPosition(Vector3(4, 1, 4));
  ReplyAndAnswers* d = MakeDialog("Hub", 50, 4);
  // DoAfter keeps its default here, and with that a reply leads on to the dialog on its
  // DialogObject.
  d->ReplysAll[0].DialogObject = next->gameObject();
  d->ReplysAll[1].DoAfter = DoOnPress::CallObect;
  d->ReplysAll[1].MessageToCall = "DMissionComplete";
  d->ReplysAll[2].DoAfter = DoOnPress::MoveTo;
  d->ReplysAll[2].MoveTo = spot;
  d->ReplysAll[3].DoAfter = DoOnPress::LoadLevel;
  d->ReplysAll[3].MessageToCall = "Bunker";
  Frame();

  d->Talk();
  Frame();
  Press(1);
  EXPECT_TRUE(next->IsTalk()) << "the conversation goes on with the next dialog";
  Frame();
  EXPECT_EQ(GameStat::DialogTexts[0], L(40));

  // Each round reopens the hub and runs a frame, so that the press goes to the hub again and not
  // to the dialog that answered last.
  d->Talk();
  Frame();
  Press(2);
  EXPECT_EQ(GameStat::ConvState, 0);
  EXPECT_EQ(StoryProbe::missionCompleted, 1) << "a call without an object goes to Script";
  // The reply was set up without an object; the press itself fills in Script, and the reply keeps
  // it.
  EXPECT_EQ(d->ReplysAll[1].DialogObject.get(), script);

  d->Talk();
  Frame();
  Press(3);
  EXPECT_EQ(GameStat::ConvState, 0);
  EXPECT_EQ(player->transform()->position(), Vector3(4, 1, 4));

  d->Talk();
  Frame();
  // Replies are numbered from 1, so with four of them 1 to 4 are valid. 0, 5 and -1 lie just
  // outside either end and must not be used as an index.
  for (int wrong : {0, 5, -1}) Press(wrong);
  EXPECT_TRUE(d->IsTalk()) << "numbers outside the replies do nothing";
  Press(4);
  EXPECT_EQ(GameStat::ConvState, 0);
  // Only the request is checked: the level is pending, and no frame follows to act on it.
  EXPECT_EQ(Engine::PendingSceneLoad(), "Bunker");
}

TEST_F(Dialogs, NextDialogToAnObjectWithADialogAndASceneEventRunsTheEventAndCloses) {
  ReplyAndAnswers* d = MakeDialog("Ask", 60, 2);
  ReplyAndAnswers* both = MakeDialog("Both", 70, 1);
  auto* event = both->gameObject()->AddComponent<EventTarnel>();
  event->AllEvents.resize(1);
  // The single event sets quest value 12 to 3, which is how the test sees that it ran.
  event->AllEvents[0].ValueInstance = 12;
  event->AllEvents[0].ValueItself = 3;
  d->ReplysAll[0].DialogObject = both->gameObject();
  d->ReplysAll[1].DialogObject = GameObject::Create("Nothing");  // neither a dialog nor an event
  // The dialog's own flag reaches GameStat in the frame after Talk. In the first test it is left
  // at its default and arrives as true.
  d->PlayerCanLeave = false;
  Frame();
  d->Talk();
  Frame();
  EXPECT_FALSE(GameStat::PlayerCanLeave);
  Press(1);
  EXPECT_EQ(GameStat::mainQuest[12], 3);
  EXPECT_EQ(GameStat::ConvState, 0);
  // One more frame makes sure the dialog on the same object does not open late, after the event
  // has run.
  Frame();
  EXPECT_EQ(GameStat::ConvState, 0);
  d->Talk();
  Frame();
  Press(2);
  EXPECT_EQ(GameStat::ConvState, 0) << "a reply leading nowhere ends the conversation";
}

TEST_F(Dialogs, DialogOpenedWhileAnotherIsOpenTakesOverItsObjectsAndPresses) {
  ReplyAndAnswers* a = MakeDialog("A", 80, 1);
  ReplyAndAnswers* b = MakeDialog("B", 90, 1);
  GameObject* lamp = GameObject::Create("Lamp");
  GameObject* photo = GameObject::Create("Photo");
  a->ActivateObj = lamp;
  a->ShowToCamObj = photo;
  a->RotationCorrectionAngles = Vector3(0, 180, 0);
  a->Portrait = std::make_shared<Texture>();
  a->ReplysAll[0].DoAfter = DoOnPress::CallObect;
  a->ReplysAll[0].MessageToCall = "DMissionComplete";
  // The dialog is closed during this frame, and that alone switches the lamp off; it starts out
  // active.
  Frame();
  EXPECT_FALSE(lamp->activeSelf());

  a->Talk();
  Frame();
  Frame();
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_EQ(HandProbe::calls, std::vector<std::string>{"grab Photo"}) << "held up once, not every frame";
  EXPECT_EQ(ReplyAndAnswers::HeldRotation, Vector3(0, 180, 0));
  EXPECT_EQ(AllGUI::PortraitImg, a->Portrait);

  b->Talk();
  Press(1);  // the interface still points at A for the rest of this pass
  // A is already closed when this press reaches it. Had it still acted on the reply, the count
  // would be 1 and B might have lost the conversation.
  EXPECT_EQ(StoryProbe::missionCompleted, 0);
  EXPECT_TRUE(b->IsTalk());
  Frame();
  // A single frame undoes what A had set up: lamp off, photo released, its check flag cleared. B
  // has no portrait, so A's must go as well.
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(HandProbe::calls, (std::vector<std::string>{"grab Photo", "release"}));
  EXPECT_FALSE(a->ItemsCheck);
  EXPECT_EQ(GameStat::DialogTexts[0], L(90));
  EXPECT_EQ(AllGUI::PortraitImg, nullptr);
}

TEST_F(Dialogs, ClickEffectStartsADialogOrAFixedConversation) {
  ReplyAndAnswers* d = MakeDialog("Talker", 100, 1);
  auto* click = GameObject::Create("Button")->AddComponent<ClickEffect>();
  click->AllEffects.assign(1, AllEff{});
  click->AllEffects[0].Effect = ClickEff::StartDialog;
  click->AllEffects[0].DialogID = 676583;
  Frame();
  click->gameObject()->SendMessage(Msg::Click, {}, false);
  EXPECT_EQ(GameStat::ConvState, 676583) << "with no object only the number is set";
  click->AllEffects[0].ObjectToCall = d->gameObject();
  click->Click();
  EXPECT_TRUE(d->IsTalk()) << "the dialog replaces the number by its own";
  // This target has no dialog component, so the fixed number stays in ConvState, and both the
  // object and its child are told, the parent first.
  GameObject* parent = FillSlot(0, "Parent");
  GameObject* child = GameObject::Create("Child");
  child->AddComponent<StoryProbe>();
  child->transform()->SetParent(parent->transform());
  click->AllEffects[0].ObjectToCall = parent;
  click->Click();
  EXPECT_EQ(GameStat::ConvState, 676583);
  EXPECT_EQ(StoryProbe::talked, (std::vector<std::string>{"Parent", "Child"}));
}

TEST_F(Dialogs, ADialogsNumberNeverMeetsAFixedConversationNumber) {
  ReplyAndAnswers* d = MakeDialog("Talker", 100, 1);
  Frame();
  // However many objects a long play makes, a fixed number equal to the dialog's instance id is not it.
  GameStat::ConvState = d->gameObject()->GetInstanceID();
  // Equality with the object's instance id must not count as talking; the dialog goes by a number
  // of its own.
  EXPECT_FALSE(d->IsTalk());
  d->Talk();
  // Dialogs number themselves below zero, so a positive number set by scene data cannot equal one
  // of them.
  EXPECT_LT(GameStat::ConvState, 0);
  // Nor can scene data open a dialog by a number from the dialogs' side.
  GameStat::ConvState = 0;
  auto* click = GameObject::Create("Button")->AddComponent<ClickEffect>();
  click->AllEffects.assign(1, AllEff{});
  click->AllEffects[0].Effect = ClickEff::StartDialog;
  // ObjectID is the dialog's own number. Given as a fixed conversation number it is refused, and
  // ConvState stays 0 instead of opening the dialog.
  click->AllEffects[0].DialogID = d->ObjectID;
  click->Click();
  EXPECT_EQ(GameStat::ConvState, 0);
}

TEST_F(Dialogs, SixSlidesShowFromTheLastToTheFirstAndEachCallsWhenLeft) {
  GameObject* holder = FillSlot(49, "Ending");
  auto* show = holder->AddComponent<Slides>();
  show->AllSlides.assign(6, Slide{});
  for (int i = 0; i < 6; ++i) {
    show->AllSlides[i].TextID = 700 + i;
    show->AllSlides[i].CallObject = script;
  }
  // Slides 0 to 5 all have a receiver but only slide 3 has a function to call, so the call count
  // can rise just once.
  show->AllSlides[3].CallFunction = "DMissionComplete";
  GameStat::CoinsTotal[3] = 4;
  Frame();
  story->AgentEnding();
  EXPECT_EQ(GameStat::MenState, -3);
  EXPECT_EQ(Slides::Showing.get(), show);
  std::vector<int> seen;
  std::vector<int> callsWhenLeaving;
  // The slide is read before NextSlide moves on, and the count is taken after it. Slide 3 is the
  // third one left, after 5 and 4, so the counts run 0, 0, 1 and then stay at 1. Current returns
  // null after slide 0, which ends the loop.
  while (const Slide* s = show->Current()) {
    seen.push_back(s->TextID - 700);
    show->NextSlide();
    callsWhenLeaving.push_back(StoryProbe::missionCompleted);
  }
  EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(callsWhenLeaving, (std::vector<int>{0, 0, 1, 1, 1, 1})) << "slide 3 calls as it is left";
  EXPECT_EQ(GameStat::MenState, 0);
  show->NextSlide();
  EXPECT_EQ(GameStat::MenState, 0) << "an ended show stays ended";

  auto* empty = GameObject::Create("Empty")->AddComponent<Slides>();
  empty->AllSlides.clear();
  empty->StartSlides();
  EXPECT_EQ(GameStat::MenState, 0) << "a show without slides does not start";
  EXPECT_EQ(empty->Current(), nullptr);
}

}  // namespace
