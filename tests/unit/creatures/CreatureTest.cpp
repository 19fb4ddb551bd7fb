// The creature controller: moods and thresholds, blows, ground following, death and the nearest-only body.
#include "game/creatures/Damage.h"
#include "game/creatures/NPCAndMonsterAI.h"
#include "tests/unit/creatures/CreaturesFixture.h"

using namespace engine;

// A message reaches the probe under the name registered here, so these strings must match what the
// creatures send.
void StoryProbe::Reflect(TypeBuilder<StoryProbe>& t) {
  t.Handler("Damaged", &StoryProbe::Damaged);
  t.Handler("Dead", &StoryProbe::Dead);
}
TARNEL_IMPLEMENT(StoryProbe, "StoryProbe")
void HitProbe::Reflect(TypeBuilder<HitProbe>& t) { t.Handler("TakeDamage", &HitProbe::TakeDamage); }
TARNEL_IMPLEMENT(HitProbe, "HitProbe")

void CreaturesTest::NPCAndMonsterAIClosestReset() { NPCAndMonsterAI::ClosestMonster = NPCAndMonsterAI::kNoClosest; }

namespace {
using Creature = CreaturesTest;

// A creature set up inside a switched-off object, so that the settings are in place when it wakes.
NPCAndMonsterAI* Make(const char* name, const Vector3& at, Beh behaviour, Bod body = Bod::Ghost) {
  GameObject* go = GameObject::Create(name);
  go->SetActive(false);
  go->transform()->SetPosition(at);
  auto* ai = go->AddComponent<NPCAndMonsterAI>();
  ai->Behavior = behaviour;
  ai->BodyType = body;
  // The object is still switched off here. The caller sets the remaining fields and then activates
  // it, and nothing runs on the creature before that.
  return ai;
}

// A real body: a character controller 2 high (its box centre 1 above its feet).
NPCAndMonsterAI* MakeWalker(const char* name, const Vector3& at, Beh behaviour) {
  NPCAndMonsterAI* ai = Make(name, at, behaviour, Bod::RealBody);
  auto* cc = ai->gameObject()->AddComponent<CharacterController>();
  cc->SetHeight(2);
  cc->SetRadius(0.4f);
  return ai;
}
}  // namespace

// The two cases differ in the player's distance alone, 8 against 12, which lie on either side of
// the alarm range. Both creatures lose energy alike, so the one that stays put shows that low
// energy is not enough by itself.
TEST_F(Creature, FollowerHuntsAfterTenSecondsOnlyWithinAlarmRange) {
  struct Case {
    float playerAt;  // distance along +z
    bool hunts;
  };
  for (const Case c : {Case{8, true}, Case{12, false}}) {
    Player(Vector3(0, 0, c.playerAt));
    NPCAndMonsterAI* ai = Make("Follower", Vector3(0, 0, 0), Beh::FollowPlayer);
    ai->gameObject()->SetActive(true);
    // 9.8 s is 588 frames, just short of the moment the energy crosses 90. The further 1.5 s
    // carries it past that, leaving about 1.3 s of walking at 1 unit a second, hence the bound of
    // 0.9 below.
    Seconds(9.8f);
    EXPECT_NEAR(ai->transform()->position().z, 0, 1e-4) << "stands while its energy is above 90";
    EXPECT_GT(ai->LiveEnergy, 90);
    Seconds(1.5f);
    EXPECT_LT(ai->LiveEnergy, 90);
    if (c.hunts)
      EXPECT_GT(ai->transform()->position().z, 0.9f) << "closes in at 1 unit a second";
    else
      EXPECT_NEAR(ai->transform()->position().z, 0, 1e-4) << "the player is beyond its alarm range";
    // Both cases run in one scene, so the old creature and player are destroyed and a frame is run
    // before the next pair is made.
    Destroy(ai->gameObject());
    Destroy(TarnelCore::Player.get());
    Frames(1);
  }
}

TEST_F(Creature, UnkillableCreatureIsAngeredByHits) {
  StoryProbe* story = Story();
  Player(Vector3(0, 0, 6));
  NPCAndMonsterAI* ai = Make("Shade", Vector3(0, 0, 0), Beh::FollowPlayer);
  ai->Aggression = 0;
  ai->CallOnDamage = true;
  ai->gameObject()->SetActive(true);
  Seconds(1);
  // Standing still for the first second is the baseline: with it, the movement measured at the end
  // can be put down to the hits.
  EXPECT_NEAR(ai->transform()->position().z, 0, 1e-4);
  // 20 hits of 50 make 1000, ten times its 100 hit points. They are sent between two frames, so
  // the creature updates next with the whole batch already received.
  for (int i = 0; i < 20; ++i) ai->gameObject()->SendMessage("TakeDamage", 50.f);
  Seconds(1);
  EXPECT_EQ(ai->HitPoints, 100) << "DamageMode None keeps its hit points";
  EXPECT_FALSE(ai->IsDead());
  EXPECT_EQ(story->damaged.size(), 20u);
  EXPECT_EQ(story->damaged.front(), "Shade");
  EXPECT_GT(ai->transform()->position().z, 0.5f) << "the hits made it hunt";
}

TEST_F(Creature, WandererStrikesOnlyBelowFullEnergy) {
  // A ghost passes every visibility check, so only the energy decides.
  for (const float energy : {100.f, 99.f}) {
    GameStat::PlayerHP = 100;
    Player(Vector3(1, 0, 0));
    // The player stands 1 unit away, within striking distance, and the energy of 100 or 99 is what
    // separates the two outcomes.
    NPCAndMonsterAI* ai = Make("Wanderer", Vector3(0, 0, 0), Beh::Wandering);
    ai->Aggression = 0;
    ai->LiveEnergy = energy;
    // Equal bounds leave nothing to chance: the blow is 3, so the player goes from 100 to 97.
    ai->DamageMin = ai->DamageMax = 3;
    ai->gameObject()->SetActive(true);
    Frames(2);
    if (energy >= 100) {
      EXPECT_EQ(GameStat::PlayerHP, 100);
      EXPECT_EQ(ai->CurrentWaypoint, Vector3(1, 0, 0)) << "it only turns to the player";
    } else {
      EXPECT_EQ(GameStat::PlayerHP, 97);
      EXPECT_TRUE(ai->AttackState);
    }
    Destroy(ai->gameObject());
    Destroy(TarnelCore::Player.get());
    Frames(1);
  }
}

TEST_F(Creature, BlowRoundsHalvesToEvenAndRaisesEnergy) {
  struct Case {
    float drawn, damage;
  };
  for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{4.4f, 4}}) {
    GameStat::PlayerHP = 100;
    Player(Vector3(0, 0, 1));
    NPCAndMonsterAI* ai = Make("Striker", Vector3(0, 0, 0), Beh::FollowPlayer);
    ai->Aggression = 0;
    ai->LiveEnergy = 50;
    ai->DamageMin = ai->DamageMax = c.drawn;
    ai->AttackType = AttackT::Psy;
    ai->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(ai->Damage, c.damage) << c.drawn;
    // A blow feeds the striker five times its damage: for 2.5 drawn, damage 2 lifts the energy
    // from 50 to 60 and leaves the player 98.
    EXPECT_FLOAT_EQ(ai->LiveEnergy, 50 + 5 * c.damage);
    EXPECT_FLOAT_EQ(GameStat::PlayerHP, 100 - c.damage);
    EXPECT_EQ(GameStat::ShowingMasks[1], 1) << "a psychic blow";
    // 20 more frames are a third of a second, well inside the one-second pause between blows, so
    // the player's hit points must not move again.
    Frames(20);
    EXPECT_FLOAT_EQ(GameStat::PlayerHP, 100 - c.damage) << "one blow a second";
    Destroy(ai->gameObject());
    Destroy(TarnelCore::Player.get());
    Frames(1);
  }
}

TEST_F(Creature, RealBodyFallsWithoutGroundAndRestsOnIt) {
  NPCAndMonsterAI* faller = MakeWalker("Faller", Vector3(0, 20, 0), Beh::Passive);
  // The box is 1 high and centred at -0.5, so its top is at 0. It spans x from 8 to 12, which
  // leaves nothing under the faller at x = 0.
  Box("Ground", Vector3(10, -0.5f, 0), Vector3(4, 1, 4));
  NPCAndMonsterAI* stander = MakeWalker("Stander", Vector3(10, 1.05f, 0), Beh::Passive);
  Player(Vector3(50, 0, 50));
  faller->gameObject()->SetActive(true);
  stander->gameObject()->SetActive(true);
  Frames(1);
  // The height is read after a first frame, so the fall is measured over exactly the two seconds
  // that follow.
  const float start = faller->transform()->position().y;
  Seconds(2);
  EXPECT_NEAR(start - faller->transform()->position().y, 2, 0.05f) << "1 unit a second";
  // -1 stands for no ground found below; otherwise the field holds the distance down to it, as for
  // the stander.
  EXPECT_EQ(faller->DownHitDistance, -1);
  Seconds(2);
  EXPECT_NEAR(stander->transform()->position().y, 1.05f, 1e-3) << "between 1 and 1.1 above: it holds";
  EXPECT_NEAR(stander->DownHitDistance, 1.05f, 1e-3);
}

TEST_F(Creature, RealBodyTurnsAwayFromAnObstacle) {
  Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  // The wall is 0.2 thick, so its near face is at z = 1.4, between the creature and the player at
  // 8.
  Box("Wall", Vector3(0, 1, 1.5f), Vector3(4, 2, 0.2f));
  Player(Vector3(0, 0, 8));
  NPCAndMonsterAI* ai = MakeWalker("Bumper", Vector3(0, 1, 0), Beh::FollowPlayer);
  // 80 is already below the hunting threshold of 90, so the creature sets off at once instead of
  // after ten seconds.
  ai->LiveEnergy = 80;
  ai->gameObject()->SetActive(true);
  Frames(2);
  // The pause counts down from 1 s, and two frames take at most 2/60 off it, which leaves about
  // 0.97.
  EXPECT_GT(ai->IdleCD, 0.9f) << "the wall 1.5 ahead stops it for a second";
  EXPECT_LT(ai->transform()->position().z, 0.01f);
}

TEST_F(Creature, DeathSwapsTheBodyAndTellsTheStoryOnce) {
  StoryProbe* story = Story();
  Player(Vector3(0, 0, 30));
  GameObject* body = GameObject::Create("Crawler");
  // The body stands away from the brain at the origin, so the corpse's final position shows that
  // it was taken from the body.
  body->transform()->SetPosition(Vector3(3, 0, 4));
  body->AddComponent<BoxCollider>();
  GameObject* corpse = GameObject::Create("CrawlerDead");
  NPCAndMonsterAI* ai = Make("CrawlerBrain", Vector3(0, 0, 0), Beh::Passive);
  ai->MonsterBody = body;
  ai->DeadBody = corpse;
  ai->DamageMode = DamM::Any;
  ai->CallOnDeath = true;
  ai->Experience = 35;
  GameStat::CurrentExp = 10;
  ai->gameObject()->SetActive(true);
  EXPECT_FALSE(corpse->activeSelf());
  ASSERT_NE(body->GetComponent<DamageTaker>(), nullptr) << "a separate body forwards its hits";
  // 4 hits of 30 take 100 down to -20. They land before the next frame, so hits beyond the fatal
  // one are included when checking that death is reported once.
  for (int i = 0; i < 4; ++i) body->SendMessage("TakeDamage", 30.f);  // through the body's forwarder
  EXPECT_FLOAT_EQ(ai->HitPoints, -20);
  Frames(3);
  EXPECT_TRUE(ai->IsDead());
  // The story hears the name of the separate body, not that of the object holding the controller.
  EXPECT_EQ(story->dead, std::vector<std::string>{"Crawler"});
  EXPECT_EQ(GameStat::CurrentExp, 45) << "its experience is the player's, once";
  EXPECT_FALSE(body->activeSelf());
  EXPECT_TRUE(corpse->activeSelf());
  EXPECT_EQ(corpse->transform()->position(), Vector3(3, 0, 4));
}

TEST_F(Creature, OnlyTheNearestOfTheClosestOnlyCreaturesShowsItsBody) {
  Player(Vector3(-5, 0, 0));
  GameObject* bodies[2];
  NPCAndMonsterAI* ais[2];
  for (int i = 0; i < 2; ++i) {
    bodies[i] = GameObject::Create(i ? "BodyRight" : "BodyLeft");
    bodies[i]->transform()->SetPosition(Vector3(i ? 5.f : -4.f, 0, 0));
    // Both controllers sit at the origin, so the choice can only come from where the bodies are.
    // With the player at -5 they are 1 and 10 away; at 6 it is 10 and 1.
    ais[i] = Make(i ? "Right" : "Left", Vector3(0, 0, 0), Beh::Passive);
    ais[i]->MonsterBody = bodies[i];
    ais[i]->ExistedMonsters = Exist::OnlyClosest;
    ais[i]->gameObject()->SetActive(true);
  }
  Frames(2);
  EXPECT_TRUE(bodies[0]->activeSelf());
  EXPECT_FALSE(bodies[1]->activeSelf());
  MovePlayer(Vector3(6, 0, 0));
  Frames(2);
  EXPECT_FALSE(bodies[0]->activeSelf());
  EXPECT_TRUE(bodies[1]->activeSelf());
  // ClosestMonster is static and shared by the creatures. If it kept an old distance, a creature
  // could lose to a value from an earlier frame.
  EXPECT_EQ(NPCAndMonsterAI::ClosestMonster, NPCAndMonsterAI::kNoClosest) << "handed back after the frame";
}

TEST_F(Creature, WaypointPlacesTheCreatureWhenEnabled) {
  Player(Vector3(30, 0, 30));
  NPCAndMonsterAI* ai = Make("Sleeper", Vector3(0, 0, 0), Beh::Passive);
  GameObject* mark = GameObject::Create("Mark");
  // The mark is off while AffectedNPC is filled in, and it is switched on before the creature, so
  // the creature finds its place on waking. No frame is run: the placing happens within SetActive.
  mark->SetActive(false);
  mark->transform()->SetPosition(Vector3(4, 0, -2));
  mark->AddComponent<WayPoint>()->AffectedNPC = ai->gameObject();
  mark->SetActive(true);
  ai->gameObject()->SetActive(true);
  EXPECT_EQ(ai->transform()->position(), Vector3(4, 0, -2));
  // Moving it away and toggling it shows that the place is taken again on a later enable, not just
  // on the first.
  ai->transform()->SetPosition(Vector3(9, 0, 9));
  ai->gameObject()->SetActive(false);
  ai->gameObject()->SetActive(true);
  EXPECT_EQ(ai->transform()->position(), Vector3(4, 0, -2));
}
