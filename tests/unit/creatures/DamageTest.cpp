// Areas of harm and breakable scenery.
#include <set>

#include "game/creatures/Damage.h"
#include "tests/unit/creatures/CreaturesFixture.h"

using namespace engine;

namespace {
using Damage = CreaturesTest;

// The "Player" tag makes the box a target for an area of harm, and the probe keeps one entry for
// each hit.
HitProbe* Victim(const char* name, const Vector3& at) {
  GameObject* v = CreaturesTest::Box(name, at, Vector3(0.5f, 1.8f, 0.5f));
  v->SetTag("Player");
  return v->AddComponent<HitProbe>();
}

::Damager* Area(const Vector3& size, int lo, int hi) {
  GameObject* go = GameObject::Create("Trap");
  auto* d = go->AddComponent<::Damager>();
  d->Size = size;
  // The upper bound is not drawn unless the two are equal: {2, 5} gives 2, 3 or 4, while {3, 3}
  // gives 3.
  d->Damage = {lo, hi};
  return d;
}
}  // namespace

TEST_F(Damage, HitsEveryPlayerColliderInsideOnItsHalfSecondRhythm) {
  HitProbe* a = Victim("PlayerA", Vector3(-0.5f, 0, 0));
  HitProbe* b = Victim("PlayerB", Vector3(0.5f, 0, 0));
  Box("Crate", Vector3(0, 0, 0.5f), Vector3(0.3f, 0.3f, 0.3f))->AddComponent<HitProbe>();
  Area(Vector3(2, 2, 2), 3, 3);
  // Eighths of a second add up exactly: the first cool-down of 1 s runs out in 8 frames, each later
  // one of 0.5 s in 4, and the hit comes on the frame after.
  const float dt = 0.125f;
  Frames(8, dt);
  EXPECT_TRUE(a->hits.empty());
  Frames(1, dt);
  EXPECT_EQ(a->hits, std::vector<float>{3});
  EXPECT_EQ(b->hits, std::vector<float>{3}) << "both colliders in the same frame";
  // The first hit came on frame 9. Frames 10 to 13 run out the half second, and frame 14 brings
  // the second.
  Frames(4, dt);
  EXPECT_EQ(a->hits.size(), 1u);
  Frames(1, dt);
  EXPECT_EQ(a->hits.size(), 2u);
  EXPECT_EQ(b->hits.size(), 2u);
}

TEST_F(Damage, DrawsFromTheLowerBoundUpToTheUpperAndStopsWhenDisarmed) {
  HitProbe* p = Victim("Player", Vector3(0, 0, 0));
  ::Damager* d = Area(Vector3(1, 1, 1), 2, 5);
  d->CoolDown = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    // Clearing the cool-down after each frame lets the area strike again on the next. With about
    // 60 draws from three values, one of them staying unseen is next to impossible.
    d->CoolDown = 0;
  }
  std::set<float> seen(p->hits.begin(), p->hits.end());
  EXPECT_EQ(seen, (std::set<float>{2, 3, 4}));
  // The cool-down is still 0 here, so this flag is what holds the area back.
  d->AttackEnebled = false;
  const size_t before = p->hits.size();
  Frames(10);
  EXPECT_EQ(p->hits.size(), before);
}

TEST_F(Damage, BreakableBreaksOnTheThirdHitWhereItStood) {
  GameObject* holder = GameObject::Create("Templates");
  holder->SetActive(false);
  GameObject* broken = GameObject::Create("CrateBroken");
  // Under the switched-off holder the template stays inactive, and since it is not a root object
  // the search below does not count it.
  broken->transform()->SetParent(holder->transform(), false);
  GameObject* crate = Box("Crate", Vector3(2, 0.5f, 3), Vector3(1, 1, 1));
  crate->transform()->SetEulerAngles(Vector3(0, 30, 0));
  auto* d = crate->AddComponent<Destroyable>();
  d->HP = 10;
  d->DestrObject = broken;
  // HP goes 10, 6, 2 and then -2 on the third hit, so reaching exactly 0 is not required.
  crate->SendMessage("TakeDamage", 4);
  crate->SendMessage("TakeDamage", 4.f);  // a weapon's hit, with a fraction
  EXPECT_TRUE(crate->activeSelf());
  EXPECT_EQ(d->HP, 2);
  crate->SendMessage("TakeDamage", 4);
  EXPECT_FALSE(crate->activeSelf());
  std::vector<GameObject*> copies;
  for (GameObject* o : engine::Engine::ActiveScene()->RootObjects())
    if (o->name().rfind("CrateBroken", 0) == 0) copies.push_back(o);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->transform()->position(), Vector3(2, 0.5f, 3));
  EXPECT_NEAR(copies[0]->transform()->eulerAngles().y, 30, 1e-3);
  // This call goes straight to the component; a hit still being counted would leave -6.
  d->TakeDamage(4);
  EXPECT_EQ(d->HP, -2) << "an object already broken takes no more hits";
}
