/*
 * Spreads levels from sources to possessed objects and shows the stage each level calls for. A
 * source turns its coin counter into a budget in CheckPoints and spends it through UpAnimality on
 * the objects it finds; those pick their stage in CheckPoss on their own beat. The two sides meet
 * through the object's name and the Monster tag.
 */
#include "game/creatures/Posession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"

using namespace engine;

void PossesionSt::Reflect(TypeBuilder<PossesionSt>& t) {
  t.Field("Object", &PossesionSt::Object);
  t.Field("StartFrom", &PossesionSt::StartFrom);
}
TARNEL_IMPLEMENT(PossesionSt, "PossesionSt")

void Posession::Reflect(TypeBuilder<Posession>& t) {
  RegisterEnum<MdP>("MdP", {{"Normal", MdP::Normal}, {"Source", MdP::Source}, {"AnomalityLevell", MdP::AnomalityLevell}});
  t.Field("Mode", &Posession::Mode);
  t.Field("Name", &Posession::Name);
  t.Field("StartPoints", &Posession::StartPoints);
  t.Field("PointsFromCoinsTotal", &Posession::PointsFromCoinsTotal);
  t.Field("PossesionStages", &Posession::PossesionStages);
  t.Field("AnomalityLevel", &Posession::AnomalityLevel);
}
TARNEL_IMPLEMENT(Posession, "Posession")

namespace {
const char* const kTag = "Monster";
}

int Posession::Counter() const {
  // A counter index outside the list counts as no coins.
  if (PointsFromCoinsTotal < 0 || PointsFromCoinsTotal >= static_cast<int>(GameStat::CoinsTotal.size())) return 0;
  return GameStat::CoinsTotal[static_cast<size_t>(PointsFromCoinsTotal)];
}

// The highest level any stage shows at; levels are never raised past it. Known from the start, so a
// source can raise an object before that object's first beat.
void Posession::FindMaxPoints() {
  MaxPoints = 0;
  for (const PossesionSt& s : PossesionStages)
    if (s.Object && s.StartFrom > MaxPoints) MaxPoints = s.StartFrom;
}

void Posession::Start() {
  // Sources search by tag and Name, so the object has to carry that name to be found.
  if (Mode == MdP::Normal) gameObject()->SetName(Name);
  GearBox::ResetFinder();
  FindMaxPoints();
}

void Posession::Update() {
  if (Beat > 0) {
    --Beat;
    return;
  }
  Beat = kBeatFrames;
  switch (Mode) {
    case MdP::Source:
      CheckPoints();
      break;
    case MdP::Normal:
      CheckPoss();
      break;
    case MdP::AnomalityLevell:
      // The counter overwrites the level on every beat, so a raise from a source does not last in
      // this mode.
      AnomalityLevel = Counter();
      CheckPoss();
      break;
  }
}

bool Posession::UpAnimality() {
  // A refusal tells the source to keep its point.
  if (AnomalityLevel >= MaxPoints) return false;
  ++AnomalityLevel;
  return true;
}

void Posession::CheckPoss() {
  LastCheck = 0;
  MaxPoints = 0;
  LastPossCheck = 0;
  // Going from the back, the first stage whose StartFrom is reached wins, so stages must be listed
  // in rising order. With starts 0, 3 and 6, level 4 shows the middle one. At level 0, or when
  // nothing is reached, the first slot is shown.
  for (int i = static_cast<int>(PossesionStages.size()) - 1; i >= 0; --i) {
    const PossesionSt& s = PossesionStages[static_cast<size_t>(i)];
    if (!s.Object) continue;
    if (s.StartFrom > MaxPoints) MaxPoints = s.StartFrom;
    if (AnomalityLevel >= s.StartFrom && LastCheck < AnomalityLevel) {
      LastCheck = AnomalityLevel;
      LastPossCheck = i;
    }
  }
  for (int i = 0; i < static_cast<int>(PossesionStages.size()); ++i)
    if (GameObject* o = PossesionStages[static_cast<size_t>(i)].Object.get()) o->SetActive(i == LastPossCheck);
}

void Posession::CheckPoints() {
  AnomalityLevel = Counter();
  // A changed total refills the whole budget, not just the difference: with StartPoints 2, going
  // from 3 coins to 4 sets it to 6.
  if (AnomalityLevel + StartPoints != LastPointsCheck) PointsToSpend = LastPointsCheck = AnomalityLevel + StartPoints;
  const Vector3 here = transform()->position();
  for (size_t i = 0; i < NearestPosessed.size(); ++i) {
    // Found objects keep their slots. An empty slot is filled only if the one before it is taken,
    // and a repeated answer leaves it empty.
    if (!NearestPosessed[i]) {
      if (i == 0) {
        NearestPosessed[0] = GearBox::FindClosest(gameObject(), kTag, Name);
      } else if (GameObject* prev = NearestPosessed[i - 1].get()) {
        GameObject* next = GearBox::FindNextClosest(gameObject(), kTag, Name);
        if (next && next != prev) NearestPosessed[i] = next;
      }
    }
    GameObject* o = NearestPosessed[i].get();
    if (!o) continue;
    const float d = Math::Distance(here, o->transform()->position());
    // The chance is 50 / (d + 100): one half at distance 0, one quarter at 100.
    if (Random::Range(0.f, d + 100) < kRaiseBelow && PointsToSpend > 0)
      if (auto* p = o->GetComponent<Posession>(); p && p->UpAnimality()) --PointsToSpend;
  }
}
