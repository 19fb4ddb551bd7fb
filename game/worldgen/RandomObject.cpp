/*
 * At start, hides the editor dummy, then gives each listed object its own seeded draw and switches
 * it on or off by the result. Start lays out the ranges first when the mode is OnlyOne, then puts
 * the entry's index in Count, which SetRandom adds to the place seed before it reseeds the shared
 * generator. The outcome therefore hangs on level seed, position and index, not on earlier draws.
 */
#include "game/worldgen/RandomObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/GameStat.h"

using namespace engine;

void AllObj::Reflect(TypeBuilder<AllObj>& t) {
  t.Field("ObjectToShow", &AllObj::ObjectToShow);
  t.Field("ChanceToAppear", &AllObj::ChanceToAppear);
  t.Field("Range", &AllObj::Range);
}
TARNEL_IMPLEMENT(AllObj, "AllObj")

void RandomObject::Reflect(TypeBuilder<RandomObject>& t) {
  RegisterEnum<Md>("Md", {{"OnlyOne", Md::OnlyOne}, {"All", Md::All}});
  t.Field("Mode", &RandomObject::Mode);
  t.Field("AllObjects", &RandomObject::AllObjects);
  t.Field("EditorDummy", &RandomObject::EditorDummy);
}
TARNEL_IMPLEMENT(RandomObject, "RandomObject")

int PlaceSeed(const Vector3& p) {
  // Each coordinate is cut toward zero before the sum: (2.9, 0, -1.5) with level seed 10 gives 2 +
  // 0 - 1 + 10 = 11.
  return static_cast<int>(p.x) + static_cast<int>(p.y) + static_cast<int>(p.z) + GameStat::LevelSeed;
}

void RandomObject::Start() {
  if (EditorDummy) EditorDummy->SetActive(false);
  if (Mode == Md::OnlyOne) {
    int total = 0;
    for (AllObj& o : AllObjects) {
      o.Range = Vector2(static_cast<float>(total + 1), static_cast<float>(total + o.ChanceToAppear));
      total += o.ChanceToAppear;
    }
    // Chances of 30 and 20 add up to 50, yet the draw is still made against 100.
    SummOfChances = total < 100 ? 100 : total;
  }
  for (int i = static_cast<int>(AllObjects.size()) - 1; i >= 0; --i) {
    const AllObj& o = AllObjects[static_cast<size_t>(i)];
    if (!o.ObjectToShow) continue;
    Count = i;
    SetRandom();
    bool show;
    if (Mode == Md::All) {
      RanodmVal = Random::Range(0, 100);
      show = RanodmVal < o.ChanceToAppear;
    } else {
      RanodmVal = Random::Range(0, SummOfChances);
      show = RanodmVal > o.Range.x && RanodmVal < o.Range.y;
    }
    o.ObjectToShow->SetActive(show);
  }
}

void RandomObject::SetRandom() {
  GenValue = PlaceSeed(transform()->position()) + Count;
  Random::InitState(GenValue);
}
