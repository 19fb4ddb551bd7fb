// Random placement: chances, markers, set pieces with run-wide limits, the carousel, duplicates.
#include "WorldgenFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/worldgen/Carousel.h"
#include "game/worldgen/ObjectAtRandPlace.h"
#include "game/worldgen/RandomObject.h"

using namespace worldgentest;
using engine::Vector3;

namespace {
using Placement = WorldgenTest;

// Builds an object at a world position before any frame has run, so components added to it start
// from that position.
GameObject* At(const char* name, const Vector3& p) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(p);
  return go;
}
}  // namespace

// Repeats one weighted draw over 300 seeds. Ranges and the last draw are checked exactly on each
// pass, while the shares are checked only as totals with loose bounds.
TEST_F(Placement, RandomObjectSharesAndPercentages) {
  // OnlyOne with chances 10 and 20: ranges (1, 10) and (11, 30) of a total raised to 100; a draw shows
  // an object only strictly inside its range.
  int shownA = 0, shownB = 0;
  for (int seed = 0; seed < 300; ++seed) {
    GameStat::LevelSeed = seed;
    GameObject* holder = GameObject::Create("Chance");
    // The holder stays off until its list is filled, so the component does not come alive with an
    // empty AllObjects. The other tests here use the same order.
    holder->SetActive(false);
    auto* r = holder->AddComponent<RandomObject>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    r->AllObjects.resize(2);
    r->AllObjects[0] = {a, 10, {}};
    r->AllObjects[1] = {b, 20, {}};
    holder->SetActive(true);
    Frames(1);
    EXPECT_EQ(r->SummOfChances, 100);
    EXPECT_EQ(r->AllObjects[0].Range, engine::Vector2(1, 10));
    EXPECT_EQ(r->AllObjects[1].Range, engine::Vector2(11, 30));
    EXPECT_EQ(r->GenValue, seed + 0);  // the last drawn is object 0, at the origin
    shownA += a->activeSelf();
    shownB += b->activeSelf();
    // RanodmVal keeps just the latest draw, so only object 0 can be compared with it; object 1's
    // draw is already overwritten and is judged by the totals below.
    EXPECT_EQ(a->activeSelf(), r->RanodmVal > 1 && r->RanodmVal < 10) << r->RanodmVal;  // object 0 drew last
    engine::Destroy(holder);
  }
  // The bounds come to more than 15 and less than 42 for A, and more than 36 and less than 78 for
  // B. Strict comparison leaves 8 whole numbers for A (2 to 9) and 18 for B (12 to 29), so the
  // shares fall a little under the nominal 10 and 20 percent.
  EXPECT_GT(shownA, 300 * 5 / 100);
  EXPECT_LT(shownA, 300 * 14 / 100);
  EXPECT_GT(shownB, 300 * 12 / 100);
  EXPECT_LT(shownB, 300 * 26 / 100);

  // All: chance 0 never, 100 always.
  for (int seed = 0; seed < 50; ++seed) {
    GameStat::LevelSeed = seed;
    // A fractional and a negative coordinate show how the position enters GenValue: each part is
    // cut toward zero, not rounded down.
    GameObject* holder = At("Each", Vector3(seed * 1.5f, -2.7f, 3));
    holder->SetActive(false);
    auto* r = holder->AddComponent<RandomObject>();
    r->Mode = Md::All;
    GameObject* never = GameObject::Create("Never");
    GameObject* always = GameObject::Create("Always");
    GameObject* dummy = GameObject::Create("Dummy");
    // The dummy starts active and must be hidden once the component has run.
    r->EditorDummy = dummy;
    r->AllObjects.resize(2);
    r->AllObjects[0] = {never, 0, {}};
    r->AllObjects[1] = {always, 100, {}};
    holder->SetActive(true);
    Frames(1);
    EXPECT_FALSE(never->activeSelf());
    EXPECT_TRUE(always->activeSelf());
    EXPECT_FALSE(dummy->activeSelf());
    // For seed 3 the holder stands at (4.5, -2.7, 3), giving 4 - 2 + 3 + 3 = 8.
    EXPECT_EQ(r->GenValue, static_cast<int>(seed * 1.5f) - 2 + 3 + seed);
  }
}

// Three markers and two real objects around a null entry: the null must be passed over, and the
// objects must land on different markers among the first two.
TEST_F(Placement, ObjectAtRandPlaceNeverUsesTheLastMarker) {
  for (int seed = 0; seed < 40; ++seed) {
    GameStat::LevelSeed = seed;
    GameObject* holder = GameObject::Create("Shuffle");
    holder->SetActive(false);
    auto* s = holder->AddComponent<ObjectAtRandPlace>();
    s->UseRotation = true;
    GameObject* m0 = At("M0", Vector3(10, 0, 0));
    GameObject* m1 = At("M1", Vector3(20, 0, 0));
    GameObject* m2 = At("M2", Vector3(30, 0, 0));
    m1->transform()->SetEulerAngles(Vector3(0, 45, 0));
    s->PossiblePlaces = {m0, m1, m2};
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    s->PossibleObjects = {a, nullptr, b};
    holder->SetActive(true);
    Frames(1);
    const float xa = a->transform()->position().x, xb = b->transform()->position().x;
    EXPECT_TRUE((xa == 10 && xb == 20) || (xa == 20 && xb == 10)) << seed << ": " << xa << " " << xb;
    // Only the marker at x = 20 is turned, so whichever object landed there must have taken over
    // its 45 degrees.
    EXPECT_NEAR((xa == 20 ? a : b)->transform()->eulerAngles().y, 45, 1e-3);
    EXPECT_EQ(s->PlacedOfType[2], 0);
    engine::Destroy(holder);
  }
  // A single marker is marker 0; a budget that runs out leaves the rest where it stood.
  auto* s = GameObject::Create("One")->AddComponent<ObjectAtRandPlace>();
  GameObject* a = GameObject::Create("A");
  GameObject* b = At("B", Vector3(0, 5, 0));
  s->PossiblePlaces = {At("Only", Vector3(1, 2, 3))};
  // The marker goes to a although b is listed first; b finds none free and keeps its position.
  s->PossibleObjects = {b, a};
  Frames(1);
  EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(b->transform()->position(), Vector3(0, 5, 0));
  // A negative counter shows that the search for b ended by using up its budget.
  EXPECT_LT(s->EndlessCicleProtection, 0);
}

// Loads three levels in a row within one run. The counts sit in the static AllGenPlaces, which
// outlives a scene and is emptied in SetUp, so the order of the makeLevel calls matters.
TEST_F(Placement, StrangePlaceCountsCopiesOverTheWholeRun) {
  auto makeLevel = [&](int holders) {
    engine::Engine::InstallScene(new engine::Scene("Level"));
    // The cached holder belongs to the scene just replaced; clearing it makes Holder() create a
    // new one in this scene.
    holder_ = nullptr;
    GameObject* piece = GameObject::Create("Statue");
    piece->transform()->SetParent(Holder()->transform(), false);
    GameObject* never = GameObject::Create("NeverDrawn");
    never->transform()->SetParent(Holder()->transform(), false);
    GameObject* cat = GameObject::Create("Catalogue");
    auto* places = cat->AddComponent<AllPlaces>();
    places->AllStrangePlaces.resize(2);
    places->AllStrangePlaces[0] = {piece, 2, false};
    // The last entry is never drawn, so this filler keeps the statue from being last.
    places->AllStrangePlaces[1] = {never, 0, true};
    for (int i = 0; i < holders; ++i) {
      GameObject* spot = At("Spot", Vector3(float(i) * 4, 0, 7));
      spot->AddComponent<engine::BoxCollider>();
      GameObject* go = GameObject::Create("Strange");
      go->SetActive(false);
      auto* sp = go->AddComponent<StrangePlace>();
      sp->PlaceHolder = spot;
      sp->PlaceCollection = cat;
      go->SetActive(true);
    }
    Frames(1);
    int copies = 0;
    for (GameObject* go : engine::Engine::ActiveScene()->objects()) {
      if (go->name() == "NeverDrawn" && go->activeInHierarchy()) ADD_FAILURE() << "the last entry was drawn";
      // The template is also called "Statue" but sits under the switched-off holder, so the
      // hierarchy check leaves only placed copies in the count.
      if (go->name() != "Statue" || !go->activeInHierarchy()) continue;
      ++copies;
      EXPECT_EQ(go->transform()->parent()->gameObject()->name(), "Spot");
      // A filled spot must have its own collider switched off.
      EXPECT_FALSE(go->transform()->parent()->gameObject()->GetComponent<engine::BoxCollider>()->enabled());
    }
    return copies;
  };
  EXPECT_EQ(makeLevel(1), 1);
  EXPECT_EQ(makeLevel(4), 1);  // the second and last one allowed
  EXPECT_EQ(makeLevel(3), 0);
  EXPECT_EQ(StrangePlace::AllGenPlaces[0].Quantity, 2);
}

// Whatever reseeded the generator last before the level's first frame (there, the clock's hourly reseed
// from the frame number, the same on every load), the spots draw differently on every load.
TEST_F(Placement, StrangePlaceDrawsAnewEachRun) {
  auto fill = [&] {
    engine::Engine::InstallScene(new engine::Scene("Level"));
    holder_ = nullptr;
    GameObject* cat = GameObject::Create("Catalogue");
    auto* places = cat->AddComponent<AllPlaces>();
    places->AllStrangePlaces.resize(5);
    for (auto& entry : places->AllStrangePlaces) {
      GameObject* piece = GameObject::Create("Piece");
      piece->transform()->SetParent(Holder()->transform(), false);
      entry = {piece, 0, true};
    }
    std::vector<StrangePlace*> spots;
    for (int i = 0; i < 6; ++i) {
      GameObject* go = At("Spot", Vector3(float(i) * 4, 0, 7));
      go->SetActive(false);
      auto* sp = go->AddComponent<StrangePlace>();
      sp->PlaceCollection = cat;
      go->SetActive(true);
      spots.push_back(sp);
    }
    // Set after the spots exist and right before their first frame, so draws resting on this
    // generator state alone would repeat in every fill.
    engine::Random::InitState(1);
    Frames(1);
    // Plain numbers are handed back because the spots belong to a scene that the next fill
    // replaces.
    std::vector<int> chosen;
    for (StrangePlace* sp : spots) chosen.push_back(sp->ChosenPosition);
    return chosen;
  };
  const std::vector<int> first = fill();
  bool differs = false;
  // One repeat may match the first by chance, so up to four are tried; once one differs, the short
  // circuit skips the remaining fills.
  for (int run = 0; run < 4; ++run) differs = differs || fill() != first;
  EXPECT_TRUE(differs) << "every run fills the spots alike";
}

// Stand 0 holds the current item, stand 1 the next and stand 2 the previous. The row does not
// wrap: item 0 has no previous and item 2 no next.
TEST_F(Placement, CarouselShowsCurrentNextAndPrevious) {
  GameObject* holder = GameObject::Create("Carousel");
  holder->SetActive(false);
  auto* c = holder->AddComponent<Carousel>();
  c->ShowAtMenState = 4;
  for (int i = 0; i < 3; ++i) c->Places[static_cast<size_t>(i)] = At("Stand", Vector3(float(i) * 10, 0, 0));
  GameObject* items[3];
  for (int i = 0; i < 3; ++i) {
    items[i] = GameObject::Create("Item");
    items[i]->transform()->SetParent(Holder()->transform(), false);
    c->Items[static_cast<size_t>(i)] = items[i];
  }
  GameObject* dep0 = GameObject::Create("Dep0");
  GameObject* dep1 = GameObject::Create("Dep1");
  c->DependentItems[0] = dep0;
  c->DependentItems[1] = dep1;
  holder->SetActive(true);
  GameStat::MenState = 4;
  GameStat::SubMenState = 0;
  Frames(1);
  GameObject* copy0 = c->GeneratedItems[0].get();
  GameObject* copy1 = c->GeneratedItems[1].get();
  GameObject* copy2 = c->GeneratedItems[2].get();
  ASSERT_TRUE(copy0 && copy1 && copy2);
  EXPECT_EQ(copy0->transform()->parent(), holder->transform());
  EXPECT_TRUE(copy0->activeSelf());
  EXPECT_EQ(copy0->transform()->position(), Vector3(0, 0, 0));
  EXPECT_TRUE(copy1->activeSelf());
  EXPECT_EQ(copy1->transform()->position(), Vector3(10, 0, 0));
  EXPECT_FALSE(copy2->activeSelf());  // nothing at the "previous" stand
  EXPECT_TRUE(dep0->activeSelf());
  EXPECT_FALSE(dep1->activeSelf());
  // From 0 this moves the selection to 2, so item 2 takes stand 0, item 1 moves to stand 2 at x =
  // 20, and item 0 is hidden.
  holder->SendMessage("Change", engine::MessageArg(2));
  Frames(1);
  EXPECT_EQ(GameStat::SubMenState, 2);
  EXPECT_FALSE(copy0->activeSelf());
  EXPECT_EQ(copy1->transform()->position(), Vector3(20, 0, 0));
  EXPECT_EQ(copy2->transform()->position(), Vector3(0, 0, 0));
  // Any state other than ShowAtMenState must hide the copies and the dependent items alike.
  GameStat::MenState = 0;
  Frames(1);
  EXPECT_FALSE(copy1->activeSelf() || copy2->activeSelf() || dep0->activeSelf() || dep1->activeSelf());
}

// Twins 0.5 apart clash and twins 1.0 apart do not. The later one decides on its eleventh frame.
TEST_F(Placement, NoSameObjectDropsTheLaterOfTwoCloseTwins) {
  struct Case {
    float apart;
    bool laterStays;
  };
  for (const Case& c : {Case{0.5f, false}, Case{1.0f, true}}) {
    // The list is static and SetUp clears it only once per test, so entries of the first case
    // would otherwise reach the second.
    NoSameObject::AlllObjects.clear();
    GameObject* first = At("Lantern", Vector3(0, 0, 0));
    first->AddComponent<NoSameObject>();
    GameObject* other = At("Other", Vector3(0.1f, 0, 0));  // another name never counts
    other->AddComponent<NoSameObject>();
    // The head start makes first the older twin. It reaches its own eleventh frame while later is
    // already present, and must still survive.
    Frames(5);
    GameObject* later = At("Lantern", Vector3(c.apart, 0, 0));
    auto* twin = later->AddComponent<NoSameObject>();
    Frames(10);
    EXPECT_TRUE(later->activeSelf());  // still waiting
    Frames(1);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    EXPECT_EQ(later->activeSelf(), c.laterStays) << c.apart;
    // The flag ends at 3 for a twin that stays and at 1 for one that is dropped.
    EXPECT_EQ(twin->DisableFlag, c.laterStays ? 3 : 1);
    engine::Destroy(first);
    engine::Destroy(other);
    engine::Destroy(later);
    Frames(1);
  }
}
