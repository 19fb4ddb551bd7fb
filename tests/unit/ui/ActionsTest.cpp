/*
 * Clicks rows of the button table, and calls some AllGUI functions directly, to check what they do
 * to the game's state. Tests add rows with AddRow, preset the GameStat, TarnelCore and AllGUI
 * statics, run frames or clicks through the Ui fixture, then read back those statics, the recorded
 * draw calls and the files under dir. A level change shows up first as LevelToLoad plus a running
 * LoadingScreen countdown, and the scene is requested when that has run down far enough. Because
 * so much state is static, several tests put values back between steps.
 */
#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Links.h"

using namespace uitest;

namespace {

class Probe : public Component {
  TARNEL_COMPONENT(Probe, Component)
 public:
  int calls = 0;
  // Starts at a value no row here sends, so that receiving 0 can be told from receiving nothing.
  int picked = -1;
  void Ping() { ++calls; }
  void Pick(int v) { picked = v; }
};
// Messages find their handler by these names. Ping takes nothing and Pick needs an int, which
// covers both kinds of handler.
void Probe::Reflect(TypeBuilder<Probe>& t) {
  t.Handler("Ping", &Probe::Ping);
  t.Handler("Pick", &Probe::Pick);
}
TARNEL_IMPLEMENT(Probe, "UiProbe")

std::string ReadAll(const std::filesystem::path& p) {
  // A file that cannot be opened reads as an empty string, so the comparisons on it fail instead
  // of throwing.
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Ui, NewGameCostsItsPriceOrSaysWhy) {
  gui->MainScene = "Sandbox";
  Buttons& b = AddRow(ModeButton::NewGameOrContinue, 0.3f, 0.5f, 0.3f, 0.1f);
  b.NewGameOnly = true;
  b.PressingPrice = 5;
  b.PlayerClass = 1;
  b.DoorEntered = 3;
  b.ButtonTextAlt = 9101;
  // 4 coins do not cover the price of 5: the press takes nothing, shows a message and starts no
  // loading.
  GameStat::CoinsTotal[1] = 4;
  // Nonzero beforehand, so that the reset by a new game can be seen.
  GameStat::mainQuest[0] = 6;
  Click(b.CalculatedRect);
  EXPECT_EQ(GameStat::CoinsTotal[1], 4);
  EXPECT_EQ(GameStat::MessageLineText, Lang::TranslateCons(3));
  EXPECT_NEAR(GameStat::MessageTimer, 10 - 2.0f / 60, 1e-4);  // run by the pass of the press and the repaint
  EXPECT_EQ(TarnelCore::LoadingScreen, 0);
  EXPECT_EQ(GameStat::PlayerRole, 0);

  // Now 7 covers the price: 7 - 5 leaves 2, and the role, door and level are set.
  GameStat::CoinsTotal[1] = 7;
  Click(gui->AllButtons[0].CalculatedRect);
  EXPECT_EQ(GameStat::CoinsTotal[1], 2);
  EXPECT_EQ(GameStat::PlayerRole, 1);
  EXPECT_EQ(TarnelCore::LastEntredDoor, 3);
  EXPECT_EQ(GameStat::mainQuest[0], 0);  // a fresh game
  EXPECT_FLOAT_EQ(TarnelCore::LoadingScreen, 2);
  EXPECT_EQ(AllGUI::LevelToLoad, "Sandbox");
}

TEST_F(Ui, NewGameOrContinueFollowsTheSavedGameAtTheFirstFrame) {
  Buttons& b = AddRow(ModeButton::NewGameOrContinue, 0.3f, 0.5f, 0.3f, 0.1f);
  Frame();
  EXPECT_NE(TextCall(Lang::TranslateCons(18)), nullptr);
  // The content does not matter here; the file only has to exist.
  std::ofstream(dir / GameStat::kSaveFile) << "x";
  Frame();
  EXPECT_NE(TextCall(Lang::TranslateCons(18)), nullptr) << "the file is looked for on the first frame only";
  // Start makes the next frame count as the first again, so the file is noticed and the caption
  // changes.
  gui->Start();
  Frame();
  EXPECT_NE(TextCall(Lang::TranslateCons(17)), nullptr);
  Click(b.CalculatedRect);
  EXPECT_EQ(AllGUI::LevelToLoad, "Load");
  // NewGameOnly wins over the saved game: the caption returns to the one for a new game.
  gui->AllButtons[0].NewGameOnly = true;
  // The click started the countdown, and while it runs the rows are not drawn, so no caption could
  // be found.
  TarnelCore::LoadingScreen = 0;
  Frame();
  EXPECT_NE(TextCall(Lang::TranslateCons(18)), nullptr);
}

TEST_F(Ui, LongNewGameCaptionsShrink) {
  Buttons& b = AddRow(ModeButton::NewGameOrContinue, 0.3f, 0.5f, 0.3f, 0.1f);
  b.NewGameOnly = true;
  b.PressingPrice = 1;
  b.ButtonTextAlt = 9101;  // long
  Frame();
  // 720 is the screen height and 0.1 the row's height: 720 * 0.054 is 38.88, cut to 38. The short
  // caption below lacks the 0.6 factor and gets 64.8, cut to 64.
  EXPECT_EQ(gui->Texts[7].fontSize, static_cast<int>(720 * (0.1f * 0.9f * 0.6f)));
  b.PressingPrice = 0;  // "New game": short
  Frame();
  EXPECT_EQ(gui->Texts[7].fontSize, static_cast<int>(720 * (0.1f * 0.9f)));
}

TEST_F(Ui, SensitivityStepsAndIsSaved) {
  Buttons& b = AddRow(ModeButton::Settings, 0.3f, 0.5f, 0.3f, 0.1f);
  // Steps by 0.5 and wraps to 0.5 from 3.0. The 3.5 case starts above the top and must wrap too
  // instead of climbing on.
  for (auto [from, to] : {std::pair{3.0f, 0.5f}, {2.5f, 3.0f}, {0.5f, 1.0f}, {3.5f, 0.5f}}) {
    GameStat::ContrlSensetinity = from;
    Click(b.CalculatedRect);
    EXPECT_FLOAT_EQ(GameStat::ContrlSensetinity, to) << from;
  }
  // rfind with position 0 is a starts-with test. The last case ended at 0.5, so the file must
  // begin with it.
  EXPECT_EQ(ReadAll(dir / GameStat::kSettingsFile).rfind("0.5|", 0), 0u);
}

TEST_F(Ui, LanguageButtonSwitchesAndWritesTheSettings) {
  Buttons& b = AddRow(ModeButton::Settings, 0.3f, 0.5f, 0.3f, 0.1f);
  b.Value = Setup::ChangeLang;
  Frame();
  EXPECT_NE(TextCall("Language: English"), nullptr);
  Click(b.CalculatedRect);
  EXPECT_EQ(GameStat::Language, 1);
  EXPECT_EQ(ReadAll(dir / GameStat::kSettingsFile).substr(0, 4), "2|1|");  // sensitivity, language, then the look
  Frame();
  EXPECT_NE(TextCall("Язык: русский"), nullptr);
  // With two languages, the second press wraps from 1 back to 0.
  Click(b.CalculatedRect);
  EXPECT_EQ(GameStat::Language, 0);
}

TEST_F(Ui, LoadingScreenKeepsAFreshTargetAndRestartsAStartedOne) {
  AllGUI::LoadingScreen("A");
  // The countdown still stands at its full 2, so the first target stays. Once it has dropped to
  // 1.5, a new call replaces the target and starts again from 2.
  AllGUI::LoadingScreen("B");
  EXPECT_EQ(AllGUI::LevelToLoad, "A");
  TarnelCore::LoadingScreen = 1.5f;
  AllGUI::LoadingScreen("C");
  EXPECT_EQ(AllGUI::LevelToLoad, "C");
  EXPECT_FLOAT_EQ(TarnelCore::LoadingScreen, 2);
  // While it runs the page is forced to the base state and nothing of the table is drawn.
  GameStat::MenState = 4;
  AddRow(ModeButton::NoClick, 0.1f, 0.1f).ShowOnMenState = 0;
  Frame();
  EXPECT_EQ(GameStat::MenState, 0);
  size_t vertices = 0;
  for (const DrawCall& c : rec.calls) vertices += c.kind == DrawCall::kQuads ? c.vertices.size() : 0;
  EXPECT_EQ(vertices, 101u * 4);  // the dark stripes alone
  EXPECT_EQ(GLBox::QueuedCount(), 0);
  // At one second or less the level is asked for once.
  TarnelCore::LoadingScreen = 1;
  Frame();
  // Emptying the name keeps later frames from requesting the scene again.
  EXPECT_EQ(AllGUI::LevelToLoad, "");
  EXPECT_EQ(Engine::PendingSceneLoad(), "C");
}

TEST_F(Ui, PauseNeedsALivingPlayerAndHappensOnce) {
  // Each a press of its own: the binding sends Pause every frame its key is held.
  auto press = [&] {
    // A call counts as a new press only if at least one frame without a call lies before it.
    // Adding 1 would look like a key still held.
    Time::Current().frameCount += 2;
    gui->Pause();
  };
  GameStat::PlayerHP = 0;
  press();
  EXPECT_EQ(GameStat::MenState, 0);
  GameStat::PlayerHP = 50;
  // Open inventory, so the check below can show that pausing closes it.
  GameStat::InvState = 1;
  press();
  EXPECT_EQ(GameStat::MenState, -2);
  EXPECT_EQ(GameStat::InvState, 0);
  EXPECT_FLOAT_EQ(Time::Current().timeScale, 0);
  EXPECT_FALSE(Input::cursorLocked()) << "the panel needs the pointer";
  Frame();
  EXPECT_NE(TextCall(Lang::TranslateCons(12)), nullptr);
  EXPECT_EQ(TextCall(Lang::TranslateCons(16)), nullptr);  // no save offered by default
  Click(gui->AllRects[25]);                               // resume
  EXPECT_EQ(GameStat::MenState, 0);
  EXPECT_FLOAT_EQ(Time::Current().timeScale, 1);
  EXPECT_TRUE(Input::cursorLocked()) << "play takes the pointer back";
  press();
  // Dying while the panel is open changes its captions: 13 appears and 15 goes.
  GameStat::PlayerHP = 0;
  Frame();
  EXPECT_NE(TextCall(Lang::TranslateCons(13)), nullptr);
  EXPECT_EQ(TextCall(Lang::TranslateCons(15)), nullptr);
  Click(gui->AllRects[23]);  // to the menu
  EXPECT_EQ(AllGUI::LevelToLoad, "Men");
  Time::Current().timeScale = 1;
  // Held, the key sends it every frame: the panel stays as the press left it.
  GameStat::PlayerHP = 50;
  // Back to the base page, since a press with the panel open would close it.
  GameStat::MenState = 0;
  press();
  // Repeats in the same frame and in the next one both belong to the held key and must not toggle
  // the panel.
  gui->Pause();
  ++Time::Current().frameCount;
  gui->Pause();
  EXPECT_EQ(GameStat::MenState, -2);
  press();
  EXPECT_EQ(GameStat::MenState, 0) << "a new press closes it";
  Time::Current().timeScale = 1;
}

TEST_F(Ui, CallMessFindsScriptAndCallSelfNeedsNoTarget) {
  // The first row names no target, so the object called Script is looked up and then kept in
  // ObjectToCall. The second uses CallSelf and reaches the Probe on the gui's own object.
  auto* script = GameObject::Create("Script")->AddComponent<Probe>();
  auto* self = gui->gameObject()->AddComponent<Probe>();
  Buttons& toScript = AddRow(ModeButton::CallMess, 0.1f, 0.1f);
  toScript.MessToCall = "Ping";
  Buttons& toSelf = AddRow(ModeButton::CallMess, 0.5f, 0.1f);
  toSelf.MessToCall = "Ping";
  toSelf.CallSelf = true;
  // Goes through AllButtons and not toScript, which was taken before another row was added;
  // growing a vector can move its elements.
  Click(gui->AllButtons[0].CalculatedRect);
  EXPECT_EQ(script->calls, 1);
  EXPECT_EQ(gui->AllButtons[0].ObjectToCall.get(), script->gameObject());
  Click(gui->AllButtons[1].CalculatedRect);
  EXPECT_EQ(self->calls, 1);
  EXPECT_EQ(script->calls, 1);
}

TEST_F(Ui, CallMessSendsItsValueOnlyWhenAsked) {
  auto* target = GameObject::Create("Stand")->AddComponent<Probe>();
  Buttons& valued = AddRow(ModeButton::CallMess, 0.1f, 0.1f);
  valued.MessToCall = "Pick";
  valued.ObjectToCall = target->gameObject();
  valued.MessWithValue = true;
  valued.MessValue = 0;  // zero is a value like any other
  Buttons& bare = AddRow(ModeButton::CallMess, 0.5f, 0.1f);
  bare.MessToCall = "Pick";
  bare.ObjectToCall = target->gameObject();
  Buttons& toPlain = AddRow(ModeButton::CallMess, 0.1f, 0.5f);
  toPlain.MessToCall = "Ping";
  toPlain.ObjectToCall = target->gameObject();
  toPlain.MessWithValue = true;
  toPlain.MessValue = 4;
  Click(gui->AllButtons[0].CalculatedRect);
  EXPECT_EQ(target->picked, 0);
  // Reset, so that a wrongly delivered call would show.
  target->picked = -1;
  Click(gui->AllButtons[1].CalculatedRect);
  EXPECT_EQ(target->picked, -1) << "a row without a value cannot reach a handler that needs one";
  Click(gui->AllButtons[2].CalculatedRect);
  EXPECT_EQ(target->calls, 1) << "a handler taking nothing answers a row with a value";
}

TEST_F(Ui, OpenUrlGoesThroughTheSafeOpenerAndQuitAsksToStop) {
  std::vector<std::string> opened;
  Links::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Buttons& good = AddRow(ModeButton::OpenURL, 0.1f, 0.1f);
  good.LoadLevelName = "https://example.org/tarnel";
  Buttons& bad = AddRow(ModeButton::OpenURL, 0.5f, 0.1f);
  // The space and the semicolon make this address unacceptable, so the opener must not be called
  // for it.
  bad.LoadLevelName = "https://example.org/a b;rm";
  Click(gui->AllButtons[0].CalculatedRect);
  Click(gui->AllButtons[1].CalculatedRect);
  // The opener captures the local vector by reference and must be gone before that vector is.
  Links::SetOpener(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/tarnel"});

  AddRow(ModeButton::QuitApp, 0.1f, 0.5f);
  // The quit request is static: it is cleared first so the check sees this click, and again
  // afterwards so no later test inherits it.
  Application::ResetQuit();
  Click(gui->AllButtons[2].CalculatedRect);
  EXPECT_TRUE(Application::QuitRequested());
  Application::ResetQuit();
}

TEST_F(Ui, ChangeMenStateAndLoadLevelRows) {
  Buttons& page = AddRow(ModeButton::ChangeMenState, 0.1f, 0.1f);
  page.SetMenState = 7;
  Buttons& level = AddRow(ModeButton::LoadLevel, 0.5f, 0.1f);
  level.LoadLevelName = "Forest";
  // This row exists on page 7 alone, so the second click works only if the first one changed the
  // page.
  level.ShowOnMenState = 7;
  Click(gui->AllButtons[0].CalculatedRect);
  EXPECT_EQ(GameStat::MenState, 7);
  Click(gui->AllButtons[1].CalculatedRect);
  EXPECT_EQ(AllGUI::LevelToLoad, "Forest");
}

}  // namespace

namespace {

TEST_F(Ui, InventoryKeyTogglesWithAThirtyPassDebounce) {
  gui->Inventory();
  EXPECT_EQ(GameStat::InvState, 1);
  // CoolDown falls by one per pass and a toggle is refused until it reaches 0: 15 frames of two
  // passes use up exactly 30.
  EXPECT_EQ(AllGUI::CoolDown, 30);
  gui->Inventory();  // too soon
  EXPECT_EQ(GameStat::InvState, 1);
  for (int i = 0; i < 15; ++i) Frame();  // two passes a frame
  EXPECT_EQ(AllGUI::CoolDown, 0);
  gui->Inventory();
  EXPECT_EQ(GameStat::InvState, 0);
}

}  // namespace
