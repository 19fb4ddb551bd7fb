// Possession: stages by level, and a source's budget.
#include "engine/core/Random.h"
#include "game/creatures/Posession.h"
#include "tests/unit/creatures/CreaturesFixture.h"

using namespace engine;

namespace {
using Possession = CreaturesTest;

// A possessed object with stages starting from 0, 3 and 6.
Posession* Possessed(const char* name, const Vector3& at) {
  // The object gets a name of its own here; the component later renames it to its Name, which is
  // how a source finds it.
  GameObject* go = GameObject::Create(name);
  go->SetActive(false);
  go->SetTag("Monster");
  go->transform()->SetPosition(at);
  auto* p = go->AddComponent<Posession>();
  p->Name = "Doll";
  const int from[] = {0, 3, 6};
  for (int i = 0; i < 3; ++i) {
    GameObject* s = GameObject::Create(std::string(name) + "Stage" + std::to_string(i));
    s->transform()->SetParent(go->transform(), false);
    // Each entry pairs a stage object with the lowest level that shows it.
    p->PossesionStages[static_cast<size_t>(i)] = {s, from[i]};
  }
  go->SetActive(true);
  return p;
}

// Returns the index of the visible stage, or -1 if none is. A second visible one fails the running
// test.
int Shown(const Posession& p) {
  int shown = -1;
  for (int i = 0; i < 3; ++i)
    if (p.PossesionStages[static_cast<size_t>(i)].Object->activeSelf()) {
      EXPECT_EQ(shown, -1) << "one stage at a time";
      shown = i;
    }
  return shown;
}
}  // namespace

TEST_F(Possession, LevelsShowTheHighestStageTheyReach) {
  Posession* p = Possessed("Doll1", Vector3(0, 0, 0));
  Frames(1);
  EXPECT_EQ(p->gameObject()->name(), "Doll") << "it bears the name sources look for";
  EXPECT_EQ(p->MaxPoints, 6);
  // Levels 0 to 2 show stage 0, 3 to 5 stage 1, and 6 upwards stage 2. Level 7 is past MaxPoints
  // and still shows the last.
  const int stageAt[] = {0, 0, 0, 1, 1, 1, 2, 2};
  for (int level = 0; level < 8; ++level) {
    p->AnomalityLevel = level;
    p->CheckPoss();
    EXPECT_EQ(Shown(*p), stageAt[level]) << "level " << level;
  }
  p->AnomalityLevel = 6;
  EXPECT_FALSE(p->UpAnimality()) << "never past the last stage";
  EXPECT_EQ(p->AnomalityLevel, 6);
}

TEST_F(Possession, SourceSpendsItsBudgetOnceAndAgainInFullWhenTheCounterMoves) {
  Posession* doll = Possessed("Doll1", Vector3(0, 0, 0));
  GameObject* src = GameObject::Create("Source");
  src->SetActive(false);
  auto* source = src->AddComponent<Posession>();
  source->Mode = MdP::Source;
  source->Name = "Doll";
  source->StartPoints = 4;
  // This is an index into GameStat::CoinsTotal. The budget is StartPoints plus that counter: 4 + 0
  // at first, 4 + 1 after the change below.
  source->PointsFromCoinsTotal = 3;
  src->SetActive(true);
  Frames(1);
  // A fixed seed makes the beats draw the same random sequence on a rerun.
  Random::InitState(11);
  for (int beat = 0; beat < 60; ++beat) source->CheckPoints();
  EXPECT_EQ(source->NearestPosessed[0].get(), doll->gameObject());
  EXPECT_EQ(doll->AnomalityLevel, 4) << "the whole budget went to the one doll";
  EXPECT_EQ(source->PointsToSpend, 0);
  for (int beat = 0; beat < 60; ++beat) source->CheckPoints();
  EXPECT_EQ(doll->AnomalityLevel, 4) << "an unchanged counter grants nothing more";
  GameStat::CoinsTotal[3] = 1;
  for (int beat = 0; beat < 60; ++beat) source->CheckPoints();
  EXPECT_EQ(doll->AnomalityLevel, 6) << "stopped at the last stage";
  // The new budget is 5, not the 1 point of difference. The doll can rise only from 4 to 6, so 3
  // points stay unspent.
  EXPECT_EQ(source->PointsToSpend, 5 - 2) << "the full new total of 5, less the two raises";
}
