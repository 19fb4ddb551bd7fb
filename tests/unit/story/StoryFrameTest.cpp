// The story frame per level: what the first frame sets up and what every frame checks, on small
// levels with only the slots a case needs.
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "game/core/KeyBindings.h"
#include "game/story/Slides.h"
#include "tests/unit/story/StoryFixture.h"

using namespace engine;

namespace {

class StoryFrame : public StoryTest {};

TEST_F(StoryFrame, AgentsFirstBunkerVisitSeedsTheMachinesSavesAndWelcomes) {
  // The role has to be set before the first frame, since that frame does the seeding and the save.
  GameStat::PlayerRole = 1;
  MakeLevel("Bunker");
  Frame();
  EXPECT_EQ(story->LevelName, "Bunker");
  EXPECT_EQ(GameStat::sideQuest[29], 40);
  EXPECT_EQ(GameStat::sideQuest[1], 50);
  EXPECT_EQ(GameStat::sideQuest[17], 100);
  EXPECT_EQ(TarnelCore::Item[22], 1);
  EXPECT_EQ(TarnelCore::Item[3], 1);
  EXPECT_TRUE(SaveExists("SaveGame0.lss"));
  EXPECT_EQ(GameStat::MessageLineText, L(68));
  EXPECT_EQ(GameStat::CoinsTotal[3], 1) << "the first rank comes with the first visit";

  // A later visit keeps changed readings, seeds only one brought down to 0, and does not save again.
  std::filesystem::remove(SaveFile("SaveGame0.lss"));
  GameStat::sideQuest[29] = 70;
  GameStat::sideQuest[1] = 0;
  // Emptied by hand so the last check can tell that the second visit shows no welcome, rather than
  // finding the first one still there.
  GameStat::MessageLineText.clear();
  MakeLevel("Bunker");
  Frame();
  EXPECT_EQ(GameStat::sideQuest[29], 70);
  EXPECT_EQ(GameStat::sideQuest[1], 50);
  EXPECT_FALSE(SaveExists("SaveGame0.lss"));
  EXPECT_EQ(GameStat::MessageLineText, "");
}

TEST_F(StoryFrame, BunkerNoticeIsOneOfSixAndItsBoardIsPutAway) {
  const std::vector<std::string> notices = {L(78), L(79), L(80), L(81), L(82), L(383)};
  for (int visit = 0; visit < 12; ++visit) {
    MakeLevel("Bunker");
    // The recorded texts are static. Without this, a visit that draws 0 would still find the text
    // of an earlier visit under "Board".
    StoryProbe::Clear();
    GameObject* board = FillSlot(20, "Board");
    Frame();
    // The board ends the frame switched off, yet its text must have arrived, as the checks below
    // show.
    EXPECT_FALSE(board->activeSelf());
    ASSERT_GE(story->RandomVal, 0);
    ASSERT_LE(story->RandomVal, 6);
    if (story->RandomVal == 0)
      EXPECT_EQ(StoryProbe::texts.count("Board"), 0u);
    else
      EXPECT_EQ(StoryProbe::texts["Board"], notices[story->RandomVal - 1]);
  }
}

TEST_F(StoryFrame, DClassRunWithTheUpgradeStartsWithABeacon) {
  GameStat::CoinsTotal[4] = 1;
  MakeLevel("Bunker");
  Frame();
  EXPECT_EQ(TarnelCore::Item[28], 1);
  EXPECT_FALSE(SaveExists("SaveGame0.lss")) << "a D-class run keeps no saved game";
  // The beacon is taken away by hand so that a second grant would be visible. Side quest 15 at 10
  // is what must prevent it.
  TarnelCore::Item[28] = 0;
  GameStat::sideQuest[15] = 10;  // mission already under way: no new beacon
  MakeLevel("Bunker");
  Frame();
  EXPECT_EQ(TarnelCore::Item[28], 0);
}

TEST_F(StoryFrame, BunkerReadoutsRefreshOnTheFirstFrameThenEvery101st) {
  GameStat::PlayerRole = 1;
  TarnelCore::Item[22] = 1;
  MakeLevel("Bunker");
  FillSlot(40, "Tally6");
  FillSlot(41, "Tally7");
  // All ten beacons get an object, so a missing text means that nothing was sent, not that nobody
  // was there to receive it.
  for (int b = 0; b < 10; ++b) FillBeacon(b);
  GameStat::CoinsTotal[6] = 3;
  GameStat::CoinsTotal[7] = 1;
  GameStat::sideQuest[18] = 1;  // beacon 0
  GameStat::sideQuest[22] = 1;  // beacon 1, with both happenings on
  // The readouts checked here come in pairs five slots apart: 0 with 5, 1 with 6 and 2 with 7.
  // Beacon 6 shows its 0.4 reading because beacon 1 is installed.
  GameStat::ActiveHappenings[0] = GameStat::ActiveHappenings[1] = 1;
  Frame();
  EXPECT_EQ(StoryProbe::texts["Tally6"], "3");
  EXPECT_EQ(StoryProbe::texts["Tally7"], "1");
  EXPECT_EQ(StoryProbe::texts["Beacon0"], L(160));
  EXPECT_EQ(StoryProbe::texts["Beacon5"], L(168));
  EXPECT_EQ(StoryProbe::texts["Beacon1"], L(169));
  EXPECT_EQ(StoryProbe::texts["Beacon6"], "0.4 " + L(171));
  // Beacon 2 reads realm 0's machine (seeded 40 on this visit): not installed, so its readout stays.
  EXPECT_EQ(StoryProbe::texts["Beacon2"], L(1020));
  EXPECT_EQ(StoryProbe::texts.count("Beacon7"), 0u);
  EXPECT_EQ(story->Thicker, 100);

  GameStat::CoinsTotal[6] = 4;
  // The first frame refreshed and left Thicker at 100. The next 100 frames keep the old "3"
  // although the tally is already 4, and the one after them shows it.
  for (int f = 0; f < 100; ++f) Frame();
  EXPECT_EQ(StoryProbe::texts["Tally6"], "3") << "not yet";
  Frame();
  EXPECT_EQ(StoryProbe::texts["Tally6"], "4");
  GameStat::sideQuest[19] = 1;
  // Called directly, it refreshes the beacons at once, without waiting for the frame count. Beacon
  // 2 is now installed, so its own text changes and its partner 7 gets a first reading.
  story->BeackonRef();
  EXPECT_EQ(StoryProbe::texts["Beacon2"], L(172));
  EXPECT_EQ(StoryProbe::texts["Beacon7"], "0.4 " + L(171));
  EXPECT_FLOAT_EQ(story->Oms, 0.4f);
}

TEST_F(StoryFrame, BunkerObjectsFollowTheState) {
  MakeLevel("Bunker");
  GameObject* clip = FillSlot(13);
  GameObject* exitDoor = FillSlot(15);
  GameObject* always = FillSlot(39);
  GameObject* aid = FillSlot(36);
  // Switched off beforehand, so finding it active proves that the frame turned it on.
  always->SetActive(false);
  Frame();
  EXPECT_FALSE(clip->activeSelf());
  EXPECT_FALSE(exitDoor->activeSelf());
  EXPECT_TRUE(always->activeSelf());
  EXPECT_TRUE(aid->activeSelf());
  GameStat::CoinsTotal[5] = 20;
  GameStat::mainQuest[3] = 7;
  GameStat::sideQuest[14] = 1;
  Frame();
  EXPECT_TRUE(clip->activeSelf());
  EXPECT_TRUE(exitDoor->activeSelf());
  EXPECT_FALSE(aid->activeSelf());
  // The exit door depends on this item as well: with the other values unchanged, having it hides
  // the door again.
  TarnelCore::Item[30] = 1;
  Frame();
  EXPECT_FALSE(exitDoor->activeSelf());
}

TEST_F(StoryFrame, EndingScoresTheRunAndShowsTheResults) {
  struct Case {
    int observations;
    float hp;
    int mission;
    int points;
    const char* alive5;
    const char* alive11;
    int missionLine;
  };
  const Case cases[] = {{12, 100, 3, 4, "<83>", "<84>", 87},
                        {4, 0, 1, 0, "<40>", "<85>", 86},
                        {5, 100, 0, 2, "<83>", "<84>", 86}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    TarnelCore::Item[27] = c.observations;
    GameStat::PlayerHP = c.hp;
    GameStat::sideQuest[15] = c.mission;
    MakeLevel("Ending");
    Frame();
    // The test does not reset the points between runs, so 0 following 4 shows that each ending
    // sets a new score and does not add to the last.
    EXPECT_EQ(EventHandler::GiveInfPoints, c.points);
    EXPECT_EQ(Button(12), "+ " + std::to_string(c.points));
    EXPECT_EQ(story->TempTextValue, Button(12));
    EXPECT_EQ(Button(8), std::to_string(c.observations));
    EXPECT_EQ(Button(5), c.alive5);
    EXPECT_EQ(Button(11), c.alive11);
    EXPECT_EQ(Button(6), L(c.missionLine));
    EXPECT_TRUE(TarnelCore::NextLevelToLoad.empty()) << "no death reload in the results scene";
  }
  // The agent story shows only whether the main quest got far.
  GameStat::PlayerRole = 1;
  GameStat::mainQuest[3] = 7;
  MakeLevel("Ending");
  Frame();
  EXPECT_EQ(Button(6), L(87));
  EXPECT_EQ(Button(12), "");
}

TEST_F(StoryFrame, EndingTalliesAreSavedAtOnce) {
  for (int kind : {6, 7}) {
    SCOPED_TRACE(kind);
    // Without this the second pass could find the file written by the first and pass without
    // saving anything.
    std::filesystem::remove(SaveFile("GameProgress.lss"));
    GameStat::CoinsTotal.fill(0);
    // The value itself names the tally to raise: 6 counts in entry 6 and 7 in entry 7, with the
    // other left at 0.
    GameStat::sideQuest[0] = kind;
    MakeLevel("Ending");
    Frame();
    EXPECT_EQ(GameStat::CoinsTotal[kind], 1);
    EXPECT_EQ(GameStat::CoinsTotal[kind == 6 ? 7 : 6], 0);
    ASSERT_TRUE(SaveExists("GameProgress.lss"));
    // What a new program start reads back.
    GameStat::CoinsTotal.fill(0);
    // The table was just zeroed, so the 1 can only come from the file.
    GameStat::LoadCoins();
    EXPECT_EQ(GameStat::CoinsTotal[kind], 1);
  }
}

TEST_F(StoryFrame, DeathLoadsEndingOnceAndNeverFromMenOrEnding) {
  for (const char* level : {"Men", "Ending"}) {
    MakeLevel(level);
    // Two frames follow with no health, so a death load on either of them would show up in
    // NextLevelToLoad.
    GameStat::PlayerHP = 0;
    Frame();
    Frame();
    EXPECT_EQ(TarnelCore::NextLevelToLoad, "") << level;
    EXPECT_EQ(GameStat::sideQuest[0], 0);
  }
  MakeLevel("Forest");
  // Half a point of health already counts as dead, so the check is not a plain comparison with 0.
  GameStat::PlayerHP = 0.5f;
  Frame();
  EXPECT_EQ(TarnelCore::NextLevelToLoad, "Ending");
  EXPECT_EQ(TarnelCore::LastEntredDoor, 0);
  EXPECT_EQ(GameStat::sideQuest[0], 102);
  // Stands for a countdown already under way. A fresh load request would put it back to 2, so
  // staying below 1.5 shows that the death was handled once.
  TarnelCore::LoadingScreen = 1.5f;
  Frame();
  EXPECT_LT(TarnelCore::LoadingScreen, 1.5f) << "the countdown is not restarted";
}

TEST_F(StoryFrame, BRealmSetsUpAndCatchesAFallOutOfTheWorld) {
  GameStat::PlayerRole = 1;
  MakeLevel("BRealm");
  player->transform()->SetPosition(Vector3(3, 0, -4));
  Frame();
  EXPECT_EQ(GameStat::MessageLineText, L(65));
  EXPECT_EQ(TarnelCore::Item[6], 1);
  EXPECT_EQ(GameStat::sideQuest[0], 1);
  // Just short of the catch: at -1000.5 the player is left falling, at -1002 he is put back at
  // -998. Only the height changes, x and z are kept.
  player->transform()->SetPosition(Vector3(3, -1000.5f, -4));
  Frame();
  EXPECT_EQ(player->transform()->position(), Vector3(3, -1000.5f, -4));
  player->transform()->SetPosition(Vector3(3, -1002, -4));
  Frame();
  EXPECT_EQ(player->transform()->position(), Vector3(3, -998, -4));
  EXPECT_EQ(GameStat::MessageLineText, L(77));
  // Elsewhere item 6 says the player is not there.
  MakeLevel("Forest");
  Frame();
  EXPECT_EQ(TarnelCore::Item[6], 0);
}

TEST_F(StoryFrame, DClassArrivingInBRealmStandsAtSlotOne) {
  MakeLevel("BRealm");
  GameObject* start = FillSlot(1);
  start->transform()->SetPosition(Vector3(10, 2, 10));
  Frame();
  EXPECT_EQ(player->transform()->position(), Vector3(10, 2, 10));
  EXPECT_EQ(GameStat::sideQuest[0], 0) << "only the agent's entry is recorded";
}

TEST_F(StoryFrame, RKeyInBRealmTakesTheMaskOff) {
  // The key reaches the story through the bindings file, so the test needs the real one loaded. A
  // failed load stops the test here.
  ASSERT_TRUE(KeyBindings::Load(TARNEL_DATA_DIR "/KeyBindings.json"));
  GameStat::PlayerRole = 1;
  MakeLevel("BRealm");
  Frame();
  Input::InjectKey(KeyCode::R, true);
  // Takes the injected key into this frame's input. Only the story's own update runs afterwards,
  // so nothing else in a frame can act on the key or on the load it asks for.
  InputModule::BeginFrame();
  story->Update();
  EXPECT_EQ(TarnelCore::NextLevelToLoad, "Bunker");
  EXPECT_EQ(TarnelCore::LastEntredDoor, 1);
  // Releases the key so it is not still held when other code reads the input.
  Input::Reset();
}

TEST_F(StoryFrame, MenMenuStatesAndInfluence) {
  MakeLevel("Men");
  GameObject* scanner = FillSlot(2);
  GameStat::MenState = 5;
  Frame();
  EXPECT_EQ(GameStat::MenState, 0) << "the menu scene starts at the top";
  EXPECT_FALSE(scanner->activeSelf());
  EXPECT_EQ(Button(47), "0");

  // State 111 is a request that turns into 11 within one frame. With entry 1 at 0 it only shows a
  // message, "<9><38>", and saves nothing.
  GameStat::MenState = 111;
  Frame();
  EXPECT_EQ(GameStat::MenState, 11);
  EXPECT_EQ(GameStat::MessageLineText, L(9) + L(38));
  EXPECT_FALSE(SaveExists("GameProgress.lss"));

  // With 2 available the same request spends one: entry 1 goes from 2 to 1, entry 2 from 0 to 1,
  // and the result is saved.
  GameStat::CoinsTotal[1] = 2;
  GameStat::MenState = 111;
  Frame();
  EXPECT_EQ(GameStat::CoinsTotal[1], 1);
  EXPECT_EQ(GameStat::CoinsTotal[2], 1);
  EXPECT_TRUE(SaveExists("GameProgress.lss"));
  // The scanner and the label on button 47 are checked one frame after the purchase.
  Frame();
  EXPECT_TRUE(scanner->activeSelf());
  EXPECT_EQ(Button(47), "1");

  GameStat::MenState = 579;
  Frame();
  EXPECT_EQ(GameStat::MenState, 0);
}

TEST_F(StoryFrame, MenBonusScannerStepIsSaved) {
  MakeLevel("Men");
  Frame();
  GameStat::MenState = 11;
  // The bonus step happens only at exactly 3 and only with side quest 21 set. It makes the value
  // 4, so it cannot apply a second time.
  GameStat::CoinsTotal[2] = 3;
  Frame();
  EXPECT_EQ(GameStat::CoinsTotal[2], 3) << "needs side quest 21";
  GameStat::sideQuest[21] = 1;
  Frame();
  EXPECT_EQ(GameStat::CoinsTotal[2], 4);
  Frame();
  EXPECT_EQ(GameStat::CoinsTotal[2], 4) << "once, at exactly 3";
  GameStat::CoinsTotal.fill(0);
  // Read back into a zeroed table, so the 4 must have been written to disk by the frame that
  // granted it.
  GameStat::LoadCoins();
  EXPECT_EQ(GameStat::CoinsTotal[2], 4);
}

TEST_F(StoryFrame, ArrivalByDoorStandsAtItsExitPoint) {
  MakeLevel("Bunker");
  Transform* exit7 = FillExit(7, Vector3(5, 1, 9));
  exit7->SetEulerAngles(Vector3(0, 90, 0));
  TarnelCore::LastEntredDoor = 7;
  // The door number and this flag are set together. The frame uses up both: the number returns to
  // -1 and the flag to false.
  GameStat::GoingToPlacePlayer = true;
  Frame();
  EXPECT_EQ(player->transform()->position(), Vector3(5, 1, 9));
  EXPECT_NEAR(player->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(TarnelCore::LastEntredDoor, -1);
  EXPECT_FALSE(GameStat::GoingToPlacePlayer);
  EXPECT_NE(std::find(log.begin(), log.end(), "Set Player to loaction # 7"), log.end());

  // An exit the level does not have, or one past the end of the table: the player stays.
  for (int door : {3, 25, -2}) {
    // Emptied for each door, so the message found must belong to this one. Door 3 lies in the
    // table but has no exit, 25 is past its end, and -2 is below it.
    log.clear();
    story->MovePlayerToLocation(door);
    EXPECT_EQ(player->transform()->position(), Vector3(5, 1, 9));
    EXPECT_NE(std::find(log.begin(), log.end(), "Can't find the location # " + std::to_string(door)),
              log.end());
  }
}

// A load asked for in the frame after an earlier one was already committed (the earlier level starts
// first): that level must leave the number alone, and the level it was asked for stands the player on
// its point. The number used to be spent by the first level to start, which has no such exit, and the
// player then stood at the second level's authored spot.
TEST_F(StoryFrame, ArrivalNumberWaitsForTheLevelItWasAskedFor) {
  TarnelCore::LoadLevel("Bunker", 5);
  MakeLevel("Forest");
  const Vector3 authored = player->transform()->position();
  // Forest has an exit 5 of its own, at a different place from the Bunker's. A level that used the
  // number without checking who it was meant for would move the player here.
  FillExit(5, Vector3(8, 1, 8));
  Frame();
  EXPECT_EQ(player->transform()->position(), authored);
  EXPECT_EQ(TarnelCore::LastEntredDoor, 5);

  MakeLevel("Bunker");
  FillExit(5, Vector3(-19, 1, 52))->SetEulerAngles(Vector3(0, 90, 0));
  Frame();
  EXPECT_EQ(player->transform()->position(), Vector3(-19, 1, 52));
  EXPECT_NEAR(player->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(TarnelCore::LastEntredDoor, -1);
}

TEST_F(StoryFrame, WeaponTipOnDesktopAndWebOnce) {
  for (int platform : {0, 1, 2, 3}) {
    GameStat::DetectedPlatform = platform;
    GameStat::WeaponsHave = 1;
    GameStat::TipLineText.clear();
    MakeLevel("Forest");
    Frame();
    // Platforms 0 and 3 get the tip, 1 and 2 do not.
    const bool shows = platform == 0 || platform == 3;
    EXPECT_EQ(GameStat::TipLineText, shows ? L(46) : "") << platform;
    EXPECT_EQ(story->TipShown, shows ? 1 : 0);
  }
  // The loop ended on platform 3, which does show the tip, so an empty line after another frame
  // means it is not repeated within the level.
  GameStat::TipLineText.clear();
  Frame();
  EXPECT_EQ(GameStat::TipLineText, "");
}

TEST_F(StoryFrame, NewObservationIsAnnouncedUnlessAMessageIsShowing) {
  TarnelCore::Item[27] = 2;
  MakeLevel("Forest");
  Frame();
  // The count found on arrival becomes the baseline, so the two observations already held are not
  // announced as new.
  EXPECT_EQ(story->PrevObsGet, 2);
  EXPECT_EQ(GameStat::MessageLineText, "");
  TarnelCore::Item[27] = 3;
  Frame();
  EXPECT_EQ(GameStat::MessageLineText, "+ " + L(1015));
  GameStat::ShowMsg("busy");
  TarnelCore::Item[27] = 4;
  Frame();
  EXPECT_EQ(GameStat::MessageLineText, "busy");
  // The count moves on even though the message was held back, so that observation is not announced
  // later either.
  EXPECT_EQ(story->PrevObsGet, 4);
}

TEST_F(StoryFrame, BunkerCombatFinishesTheMissionWithEitherFinding) {
  MakeLevel("Bunker_combat");
  GameStat::sideQuest[15] = 20;
  Frame();
  // The mission value alone does not finish it. The probe on the script counts the call that
  // follows once a finding is held.
  EXPECT_EQ(StoryProbe::missionCompleted, 0);
  TarnelCore::Item[29] = 1;
  Frame();
  EXPECT_EQ(StoryProbe::missionCompleted, 1);
}

TEST_F(StoryFrame, PortalGlitchLasts29InterfacePasses) {
  GameStat::PlayerRole = 1;
  MakeLevel("Bunker");
  GameObject* far = FillSlot(37);
  far->transform()->SetPosition(Vector3(0, 0, 50));
  far->transform()->SetEulerAngles(Vector3(0, 45, 0));
  script->SendMessage("PortalFwd", {}, true);
  EXPECT_EQ(player->transform()->position(), Vector3(0, 0, 50));
  EXPECT_NEAR(player->transform()->eulerAngles().y, 0, 1e-3) << "a portal keeps the facing";
  // The interface pass is called directly, 40 times, so the last 11 show that the effect has
  // stopped. MakeLevel emptied the line queue, so the 29 lines all come from these passes.
  for (int pass = 0; pass < 40; ++pass) story->OnGUI();
  EXPECT_EQ(GlitchLines(), 29);
  EXPECT_EQ(story->ShowGlitch, 1);
}

TEST_F(StoryFrame, QuittingInEndingDeletesTheAgentsSave) {
  GameStat::SaveGame();
  MakeLevel("Ending");
  // MakeLevel has already set LevelName, so the quit handler knows the scene although no frame has
  // run.
  story->OnApplicationQuit();
  EXPECT_TRUE(SaveExists("SaveGame0.lss")) << "a D-class run has no save to lose";
  GameStat::PlayerRole = 1;
  MakeLevel("Forest");
  story->OnApplicationQuit();
  EXPECT_TRUE(SaveExists("SaveGame0.lss"));
  MakeLevel("Ending");
  // Goes through the engine's own shutdown instead of calling the handler, which shows that a real
  // exit reaches it. Only an agent in Ending loses the save.
  Engine::Shutdown();
  EXPECT_FALSE(SaveExists("SaveGame0.lss"));
}

TEST_F(StoryFrame, CheckProgressClimbsEveryStepInOneCall) {
  GameStat::mainQuest[3] = 10;
  for (int q : {18, 19, 22, 24, 25}) GameStat::sideQuest[q] = 1;
  MakeLevel("Bunker");
  // The rank climbs from 0 to 5 in a single call, and the read-back below shows that it was also
  // saved.
  script->SendMessage("CheckProgress", {}, true);
  EXPECT_EQ(GameStat::CoinsTotal[3], 5);
  GameStat::CoinsTotal.fill(0);
  GameStat::LoadCoins();
  EXPECT_EQ(GameStat::CoinsTotal[3], 5);
  // A missing beacon stops the climb at 3 unless the radio monster was found; rank 6 is never lowered.
  GameStat::sideQuest[24] = 0;
  GameStat::CoinsTotal[3] = 0;
  story->CheckProgress();
  EXPECT_EQ(GameStat::CoinsTotal[3], 5);
  // With side quest 24 missing, main quest 3 decides: at 10 the climb still reached 5, at 6 it
  // stops at 3.
  GameStat::mainQuest[3] = 6;
  GameStat::CoinsTotal[3] = 0;
  story->CheckProgress();
  EXPECT_EQ(GameStat::CoinsTotal[3], 3);
  GameStat::CoinsTotal[3] = 6;
  story->CheckProgress();
  EXPECT_EQ(GameStat::CoinsTotal[3], 6);
}

}  // namespace
